#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/Serialization/Serializable.h"

namespace Quillon::PptObjects {

class PptShape;
using PptShapeList = Zorlin::List<std::shared_ptr<PptShape>>;

/// The presentation program's numbers. Others occur, such as -128 for a shape that is no placeholder.
enum class PptPlaceholderType : std::int64_t {
    None = 0,
    Title = 1,
    SlideNumber = 13,
    Header = 14,
    Footer = 15,
    Date = 16
};

/// The presentation program's entry effects, of which only none has a name here: any other number is an effect.
enum class PptEntryEffect : std::int64_t { None = 0 };

/// The text of a shape.
class PptTextFrame final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptTextFrame";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    Zorlin::List<Zorlin::String> Paragraphs; ///< Each may end in "\r", and has "\v" for a line break within it.

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

/// The table of a shape.
class PptTable final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptTable";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    std::int64_t RowCount = 0;
    std::int64_t ColumnCount = 0;
    Zorlin::List<PptShapeList> Rows;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

/// A shape of a slide, an item of a group or a cell of a table.
class PptShape final : public Zorlin::Serialization::Serializable {
public:
    static constexpr Zorlin::StringRef TypeName = "PptShape";
    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    /// The paragraphs, or the texts of a group's items, with nothing between them. A table's cells are not included.
    Zorlin::String GetText() const;

    bool IsMedia() const { return IsAudio || IsVideo; }

    Zorlin::String Name;
    std::int64_t ShapeId = 0;
    Zorlin::RectF Bounds; ///< In points.
    bool IsGroupe = false;
    PptShapeList GroupeItems;
    bool HasTable = false;
    std::shared_ptr<PptTable> Table; ///< May be empty.
    std::shared_ptr<PptTextFrame> TextFrame; ///< May be empty.
    PptEntryEffect AnimationEntryEffectType = PptEntryEffect::None;
    PptPlaceholderType PlaceholderType = PptPlaceholderType::None;
    bool HasEntryEffect = false;
    bool HasTextEffect = false; ///< The text is animated paragraph by paragraph.
    bool IsAudio = false;
    bool IsVideo = false;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
