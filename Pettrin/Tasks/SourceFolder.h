#pragma once

#include "Pettrin/Common/Scope.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

#include <cstdint>
#include <optional>

namespace Quillon::Setup {

/// A file of the installation source, opened once. Whatever takes its name's place afterwards is not what is copied.
class SourceFile {
public:
    /// Replaces the target atomically, executable for all when the source is executable for its owner and readable for
    /// all otherwise, with the source's modification time. Throws IOException.
    void CopyTo(const Zorlin::Path& target) const;

    /// Throws IOException, also for a file longer than `maxBytes`, before it has read more.
    Zorlin::String ReadAll(std::uint64_t maxBytes) const;

    /// Whether the target has exactly the bytes of this file. Throws IOException when either cannot be read.
    bool IsCopiedTo(const Zorlin::Path& target) const;

private:
    friend class SourceFolder;
    SourceFile(Zorlin::FileDescriptor file, Zorlin::String name);

    Zorlin::FileDescriptor m_file;
    Zorlin::String m_name; ///< Its path below the source folder, for failures.
};

/// The installation source, held open: each of its files is opened below it, through no link, so that a list line or
/// a link that someone puts in place of a listed file while an administrator installs cannot reach any other file.
/// For all users it takes only what the folder's owner owns and stays on the folder's own mount, so that neither a
/// hard link to another user's file nor a volume mounted into the folder is copied for all to read.
class SourceFolder {
public:
    /// Throws IOException, and std::runtime_error with a text for the user when the path to a folder for all users has
    /// a link.
    SourceFolder(const Zorlin::Path& folder, Scope scope);

    /// Throws std::runtime_error with a text for the user when the path is not a regular file below the folder, or
    /// not one that the scope may take.
    SourceFile Open(Zorlin::StringRef relativePath) const;

    /// What lies below the folder that the path names, relative to this folder, in sorted order, found as Open finds
    /// a file, so that no link takes the listing elsewhere: every entry but a folder, which is listed in its turn.
    /// Links and volumes mounted on the way are entries, for Open to refuse. Nothing when the path names no folder or
    /// one that Open would refuse, and no entry when it names nothing. Throws IOException.
    std::optional<Zorlin::List<Zorlin::String>> ListFiles(Zorlin::StringRef relativeFolder) const;

    const Zorlin::Path& GetPath() const { return m_path; }

private:
    static Zorlin::FileDescriptor openFolder(const Zorlin::Path& folder, Scope scope);
    /// The result is invalid, with errno set, when the path could not be opened.
    Zorlin::FileDescriptor openBelow(int folder, const Zorlin::String& path, int flags) const;
    void listBelow(
        Zorlin::FileDescriptor folder, const Zorlin::String& prefix, Zorlin::List<Zorlin::String>& files) const;

    Zorlin::FileDescriptor m_folder;
    Zorlin::Path m_path;
    Scope m_scope;
};

}
