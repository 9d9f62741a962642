#include "ZorlinCore/Files/StagedInstall.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cerrno>
#include <filesystem>

namespace Zorlin {

namespace {

constexpr StringRef StagingPrefix = ".installing-";
/// In the staging folder, each file that an entry replaced waits at its own path below the root, so that an install
/// that is killed before it has made every move leaves the next one what to put back, and where.
constexpr StringRef ReplacedFolder = "replaced";
/// Where the replaced files go in one step once every move has been made, since none of them is to be put back then.
constexpr StringRef DiscardedFolder = "discarded";

/// Gives the file the target's name, replacing whatever file had it, in one step.
void moveOnto(const Path& from, const Path& to)
{
    std::error_code error;
    std::filesystem::rename(from.c_str(), to.c_str(), error);
    if (error)
        ZORLIN_THROW(FileSystemException(String::Format("{} に置けません", to), error.value()));
}

/// A file in the place of one of the target's folders below the root, or a folder in the place of the target itself.
/// The root and the folders above it are the user's to arrange, with links too.
void requirePlace(const Path& root, const Path& target, bool isFolder)
{
    namespace fs = std::filesystem;
    if (!isFolder && fs::is_directory(fs::symlink_status(target.c_str())))
        ZORLIN_THROW(FileSystemException(String::Format("{} はフォルダーです", target), EISDIR));
    for (Path folder = isFolder ? target : target.GetParent(); folder != root; folder = folder.GetParent()) {
        if (folder == folder.GetParent())
            ZORLIN_THROW(InvalidArgumentException(String::Format("{} は {} の中にありません", target, root)));
        const auto status = fs::symlink_status(folder.c_str());
        if (fs::exists(status) && !fs::is_directory(status))
            ZORLIN_THROW(FileSystemException(String::Format("{} はフォルダーではありません", folder), ENOTDIR));
    }
}

}

StagedInstall::StagedInstall(const Path& root)
    : m_root(root)
{
}

StagedInstall::~StagedInstall()
{
    m_staging.reset();
    for (auto folder = m_createdFolders.rbegin(); folder != m_createdFolders.rend(); ++folder) {
        std::error_code ignored;
        std::filesystem::remove(folder->c_str(), ignored);
    }
}

void StagedInstall::AddFile(const Path& target, const std::function<void(Stream&)>& write)
{
    requirePlace(m_root, target, false);
    const Path staged = stagingFolder() / std::to_string(m_count++);
    FileStream output(staged, FileMode::Write);
    write(output);
    output.Close();
    m_items.Add({target, staged});
}

void StagedInstall::AddFolder(const Path& target)
{
    requirePlace(m_root, target, true);
    m_items.Add({target, {}});
}

void StagedInstall::Commit()
{
    try {
        for (const Item& item : m_items)
            moveIntoPlace(item);
        discardReplaced();
    } catch (...) {
        undo();
        throw;
    }
    // What was replaced goes with the staging folder.
    m_done.clear();
    m_createdFolders.clear();
}

Path StagedInstall::stagingFolder()
{
    if (!m_staging) {
        createFolders(m_root);
        restoreLeftovers();
        m_staging.emplace(StagingPrefix, m_root);
    }
    return m_staging->GetPath();
}

void StagedInstall::moveIntoPlace(const Item& item)
{
    if (item.Staged.IsEmpty()) {
        createFolders(item.Target);
        return;
    }
    createFolders(item.Target.GetParent());
    Done done{item.Target, item.Staged, {}};
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(item.Target.c_str()))) {
        done.Replaced = m_staging->GetPath() / ReplacedFolder / m_root.GetRelativePath(item.Target);
        FileSystem::CreateDirectories(done.Replaced.GetParent());
        moveOnto(item.Target, done.Replaced);
    }
    try {
        moveOnto(item.Staged, item.Target);
    } catch (...) {
        if (!done.Replaced.IsEmpty())
            moveOnto(done.Replaced, item.Target);
        throw;
    }
    m_done.Add(done);
}

void StagedInstall::discardReplaced()
{
    const Path replaced = m_staging ? m_staging->GetPath() / ReplacedFolder : Path();
    if (!replaced.IsEmpty() && FileSystem::Exists(replaced))
        moveOnto(replaced, m_staging->GetPath() / DiscardedFolder);
}

void StagedInstall::restoreLeftovers() const
{
    namespace fs = std::filesystem;
    for (const Path& leftover : FileSystem::FindLeftovers(m_root, StagingPrefix)) {
        // Listed first, since moving files out of a folder while reading it may skip some.
        const Path replaced = leftover / ReplacedFolder;
        List<Path> files;
        std::error_code error;
        for (fs::recursive_directory_iterator entry(replaced.c_str(), error), end; !error && entry != end;
             entry.increment(error)) {
            if (fs::is_regular_file(entry->symlink_status(error)))
                files.Add(entry->path().native());
        }
        for (const Path& file : files) {
            const Path target = m_root / replaced.GetRelativePath(file);
            try {
                requirePlace(m_root, target, false);
                FileSystem::CreateDirectories(target.GetParent());
                moveOnto(file, target);
            } catch (const std::exception& exception) {
                ZORLIN_LOG_EXCEPTION(exception);
            }
        }
    }
}

void StagedInstall::createFolders(const Path& folder)
{
    List<Path> missing;
    for (Path path = folder; !FileSystem::Exists(path) && path != path.GetParent(); path = path.GetParent())
        missing.Insert(0, path);
    for (const Path& path : missing) {
        FileSystem::CreateDirectories(path);
        m_createdFolders.Add(path);
    }
}

void StagedInstall::undo() noexcept
{
    for (auto done = m_done.rbegin(); done != m_done.rend(); ++done) {
        try {
            // Moving the replaced file back takes the new one away with it, so that even when the new one could not
            // be moved, the user's own file is not left in the staging folder, which goes.
            if (done->Replaced.IsEmpty())
                moveOnto(done->Target, done->Staged);
            else
                moveOnto(done->Replaced, done->Target);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    m_done.clear();
}

}
