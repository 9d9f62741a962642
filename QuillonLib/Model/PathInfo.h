#pragma once

#include "QuillonLib/Model/QlnObject.h"
#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// The path of a file that a project needs, kept in two forms so that it is found again after things have moved.
class PathInfo final : public QlnObject {
public:
    static constexpr Zorlin::StringRef TypeName = "PathInfo";

    PathInfo() = default;
    explicit PathInfo(Zorlin::String absolute)
        : Absolute(std::move(absolute))
    {
    }

    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    /// The file where it was, else where it lay relative to the project, else beside the project.
    /// Throws FileNotFoundException.
    Zorlin::Path Resolve(const Zorlin::Path& projectFolder) const;

    bool AbsoluteExists() const;

    /// Recomputes Relative, unless that is the only form that may still find the file.
    void UpdateRelative(const Zorlin::Path& projectFolder);

    Zorlin::String Absolute; ///< May hold library aliases.
    Zorlin::String Relative; ///< To the folder of the project file; empty until that is saved.

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
