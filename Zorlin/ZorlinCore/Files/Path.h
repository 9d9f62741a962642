#pragma once

#include "ZorlinCore/Text/String.h"

#include <compare>
#include <iosfwd>

namespace Zorlin {

/// The name of a file or folder, with "/" between its components. It is kept as given (up to a 0 byte) and never
/// checked against the file system. Where "/" is the native separator, a backslash is an ordinary character.
class Path {
public:
    static constexpr char Separator = '/';
    static constexpr char NativeSeparator = '/';

    Path() = default;

    template <TextLike Text>
    Path(const Text& text)
        : m_text(StringRef(text).UpToNul())
    {
        NormalizeSeparators();
    }
    explicit Path(std::u16string_view text)
        : Path(String::FromWString(text))
    {
    }

    const String& ToString() const { return m_text; }
    explicit operator String() const { return m_text; }

    /// The form for the operating system and for texts that the user reads.
    String ToNativeString() const;
    const char* c_str() const { return m_text.c_str(); }

    bool IsEmpty() const { return m_text.empty(); }
    bool IsAbsolute() const { return m_text.starts_with(Separator); }

    /// Adds a separator and the component, even to an empty path or one that already ends in a separator.
    void Append(StringRef component);
    Path operator/(StringRef component) const;
    Path operator/(const std::same_as<Path> auto& relative) const { return *this / relative.m_text; }

    /// Without the last component; empty for a single name and for the root.
    Path GetParent() const;

    /// The text after the last separator.
    String GetFileName() const;
    String GetFileNameWithoutExtension() const;

    /// The text after the file name's last ".", in lower case.
    String GetExtension() const;

    /// Replaces the native separators by "/".
    void NormalizeSeparators();

    /// Resolves "." and "..". Throws InvalidFormatException, and changes nothing, for a ".." above the first component.
    void Normalize();

    /// `target` as seen from this path, which is taken as a folder.
    String GetRelativePath(const Path& target) const;

    bool operator==(const Path&) const = default;
    std::strong_ordering operator<=>(const Path&) const = default;

private:
    String m_text;
};

std::ostream& operator<<(std::ostream& stream, const Path& path);

}

template <>
struct std::hash<Zorlin::Path> {
    std::size_t operator()(const Zorlin::Path& path) const noexcept
    {
        return std::hash<Zorlin::String>()(path.ToString());
    }
};

template <>
struct fmt::formatter<Zorlin::Path> : fmt::formatter<fmt::string_view> {
    auto format(const Zorlin::Path& path, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(path.c_str(), context);
    }
};
