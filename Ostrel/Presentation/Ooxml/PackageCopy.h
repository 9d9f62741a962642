#pragma once

#include "Ostrel/Presentation/Ooxml/Package.h"

#include <functional>
#include <map>

namespace Ostrel::Ooxml {

/// Changes to a package that are saved as a new file. The parts that it does not touch are copied byte for byte.
/// New parts are named by a pattern whose "{}" takes the first free number.
class PackageCopy {
public:
    explicit PackageCopy(const Package& original);

    const Package& GetOriginal() const { return m_original; }

    /// The root element of a part, whose changes will be saved.
    Node Edit(const Zorlin::String& part, Zorlin::StringRef rootName);
    /// Each answers the new part's name.
    Zorlin::String AddXml(Zorlin::StringRef pattern, Zorlin::StringRef contentType, Zorlin::StringRef xml);
    Zorlin::String AddBytes(Zorlin::StringRef pattern, Zorlin::StringRef contentType, Zorlin::StringRef bytes);
    /// Saves other bytes in a part of the original, which keeps its name and type.
    void ReplaceBytes(const Zorlin::String& part, Zorlin::String bytes) { m_bytes[part] = std::move(bytes); }
    /// Saves the bytes of `file` in a part of the original, which keeps its name and type. The file is read when
    /// the copy is saved.
    void ReplaceWithFile(const Zorlin::String& part, const Zorlin::Path& file) { m_files[part] = file; }
    /// The file is read when the copy is saved.
    Zorlin::String AddFile(Zorlin::StringRef pattern, Zorlin::StringRef contentType, const Zorlin::Path& file);
    /// Answers the relationship's id. `type` is a whole URI, or the last word of one of the standard's own.
    Zorlin::String AddRelationship(const Zorlin::String& source, Zorlin::StringRef type, const Zorlin::String& target);

    /// Replaces the file only when all went well. Throws Zorlin::IOException. `checkpoint`, when given, is called as
    /// the parts are written, some kibibytes apart; what it throws ends the save, with the file as it was, and passes
    /// through.
    void SaveAs(const Zorlin::Path& file, const std::function<void()>& checkpoint = {}) const;

private:
    Zorlin::String declarePart(Zorlin::StringRef pattern, Zorlin::StringRef contentType);
    void writeEntries(const Zorlin::Path& file, const std::map<Zorlin::String, Zorlin::String>& contents,
        const std::function<void()>& checkpoint) const;

    const Package& m_original;
    std::map<Zorlin::String, pugi::xml_document> m_documents;
    std::map<Zorlin::String, Zorlin::String> m_bytes;
    std::map<Zorlin::String, Zorlin::Path> m_files;
};

}
