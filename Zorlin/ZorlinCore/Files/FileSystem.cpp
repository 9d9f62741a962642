#include "ZorlinCore/Files/FileSystem.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Text/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace Zorlin::FileSystem {

namespace {

namespace fs = std::filesystem;

/// What a bounded read takes at a time past the length that a file tells.
constexpr std::uint64_t ReadBlockBytes = 1 << 20;

/// Reads on from the end of `bytes` to the file's end, and tells whether it came within maxBytes. Once the file goes
/// past them, the string makes room for the whole limit at once and is read into: one that grew as it went would hold
/// its old bytes beside the new as it moved, and blocks joined at the end would be held twice. Room that is never
/// written takes no memory, and a string that ends far short of it is given back the rest.
bool readToEnd(FileStream& file, String& bytes, std::uint64_t maxBytes)
{
    String first(std::min(ReadBlockBytes, maxBytes + 1 - bytes.size()), '\0');
    first.resize(file.Read(first.data(), first.size()));
    if (first.empty())
        return true;
    bytes.reserve(maxBytes + 1);
    bytes += std::exchange(first, {});

    while (bytes.size() <= maxBytes) {
        const std::size_t start = bytes.size();
        bytes.resize(start + std::min(ReadBlockBytes, maxBytes + 1 - start));
        bytes.resize(start + file.Read(bytes.data() + start, bytes.size() - start));
        if (bytes.size() == start) {
            if (bytes.capacity() / 2 > bytes.size())
                bytes.shrink_to_fit();
            return true;
        }
    }
    return false;
}

List<Path> listSorted(const Path& directory)
{
    List<Path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(directory.c_str(), error), end; entry != end; entry.increment(error))
        entries.Add(directory / entry->path().filename().native());
    std::ranges::sort(entries);
    return entries;
}

bool isLink(const Path& path)
{
    std::error_code ignored;
    return fs::is_symlink(path.c_str(), ignored);
}

Path withoutTrailingSeparator(const fs::path& path)
{
    return path.has_filename() ? path.native() : path.parent_path().native();
}

/// The message names the path, since a folder that could not be made is often not the one that the user chose.
void throwIfFailed(std::error_code error, StringRef message, const Path& path)
{
    if (error)
        throw FileSystemException(String::Format("{} {}", message, path), error.value());
}

[[noreturn]] void throwNotRegular(const Path& path)
{
    ZORLIN_THROW(IOException(String::Format("not a regular file (a device or a pipe): {}", path), ENODEV));
}

}

bool Exists(const Path& path)
{
    std::error_code ignored;
    return fs::exists(path.c_str(), ignored);
}

bool IsFile(const Path& path)
{
    return Exists(path) && !IsDirectory(path);
}

bool IsRegularFile(const Path& path)
{
    std::error_code ignored;
    return fs::is_regular_file(path.c_str(), ignored);
}

bool IsDirectory(const Path& path)
{
    std::error_code ignored;
    return fs::is_directory(path.c_str(), ignored);
}

std::optional<std::chrono::system_clock::time_point> GetModificationTime(const Path& path)
{
    std::error_code error;
    const auto time = fs::last_write_time(path.c_str(), error);
    return error ? std::nullopt : std::optional(std::chrono::file_clock::to_sys(time));
}

void GetFiles(const Path& directory, List<Path>& files, bool recursive)
{
    for (Path& entry : listSorted(directory)) {
        if (IsFile(entry))
            files.Add(std::move(entry));
        else if (recursive && !isLink(entry))
            GetFiles(entry, files, recursive);
    }
}

List<Path> GetFiles(const Path& directory, bool recursive)
{
    List<Path> files;
    GetFiles(directory, files, recursive);
    return files;
}

List<Path> GetDirectories(const Path& directory)
{
    auto entries = listSorted(directory);
    entries.RemoveIf(std::not_fn(IsDirectory));
    return entries;
}

Path GetAbsolutePath(const Path& path)
{
    std::error_code ignored;
    return withoutTrailingSeparator(fs::absolute(path.c_str(), ignored).lexically_normal());
}

Path GetCanonicalPath(const Path& path)
{
    std::error_code error;
    const auto canonical = fs::weakly_canonical(fs::absolute(path.c_str(), error), error);
    return error ? GetAbsolutePath(path) : withoutTrailingSeparator(canonical);
}

bool CreateDirectories(const Path& path)
{
    if (path.IsEmpty() || IsDirectory(path))
        return false;

    std::error_code error;
    const bool created = fs::create_directories(path.c_str(), error);
    throwIfFailed(error, "failed to create directory", path);
    // The last component of "a/" is the empty one, which existed as soon as "a" did.
    return created && !path.GetFileName().empty();
}

bool RemoveFile(const Path& path)
{
    if (path.IsEmpty())
        return false;

    std::error_code error;
    if (IsDirectory(path) && !isLink(path))
        error = std::make_error_code(std::errc::is_a_directory);
    else if (!fs::remove(path.c_str(), error) && !error)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    throwIfFailed(error, "failed to remove", path);
    return true;
}

bool RemoveAll(const Path& path)
{
    if (path.IsEmpty())
        return false;

    std::error_code error;
    const auto count = fs::remove_all(path.c_str(), error);
    throwIfFailed(error, "failed to remove", path);
    return count > 0;
}

void RequireRegularFile(const FileStream& file, const Path& path)
{
    if (!file.IsRegularFile())
        throwNotRegular(path);
}

void RequireRegularFile(const Path& path)
{
    if (Exists(path) && !IsRegularFile(path) && !IsDirectory(path))
        throwNotRegular(path);
}

String ReadAllBytes(const Path& path)
{
    return FileStream(path, FileMode::Read).ReadToEnd();
}

String ReadAllBytes(const Path& path, std::uint64_t maxBytes)
{
    FileStream stream(path, FileMode::Read);
    return ReadAllBytes(stream, path.ToString(), maxBytes);
}

String ReadAllBytes(FileStream& file, StringRef name, std::uint64_t maxBytes)
{
    // The length refuses a long file before any read. What it does not tell of, as for a file that grows or one of
    // the kernel's that tells no length and may never end, is read on up to the limit.
    if (const std::uint64_t length = file.GetLength(); length <= maxBytes) {
        String bytes = file.ReadString(length);
        if (readToEnd(file, bytes, maxBytes))
            return bytes;
    }
    ZORLIN_THROW(IOException(String::Format("{} is longer than {} bytes", name, maxBytes), EFBIG));
}

void WriteAtomically(const Path& path, const std::function<void(Stream&)>& write)
{
    ReplaceAtomically(path, [&](const Path& temporary) {
        FileStream stream(temporary, FileMode::Write);
        write(stream);
        stream.Close();
    });
}

void WriteAtomically(const Path& path, StringRef content)
{
    WriteAtomically(path, [&](Stream& stream) { stream.WriteString(content); });
}

String ToSafeFileName(StringRef name)
{
    constexpr StringRef Forbidden = R"("*/:<>?\|)";

    String result = name;
    int bytesLeftOfCharacter = 0;
    for (char& byte : result) {
        if (byte == '\0')
            break;
        if (bytesLeftOfCharacter == 0)
            bytesLeftOfCharacter = GetUtf8SequenceLength(byte);
        if (bytesLeftOfCharacter-- == 0)
            ZORLIN_THROW(InvalidOperationException("src contains a invalid char"));
        // Also inside a broken sequence, where a lead byte could otherwise smuggle a "/" through.
        if (Forbidden.find(byte) != StringRef::npos)
            byte = '_';
    }
    return result;
}

}
