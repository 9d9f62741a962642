/*
 * Takes paths apart and builds them purely as text, by splitting at the separator, working on the
 * list of components and joining it again. An absolute path starts with an empty component, which
 * keeps its leading separator through a split and join.
 */
#include "ZorlinCore/Files/Path.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <ostream>
#include <span>

namespace Zorlin {

namespace {
constexpr StringRef SeparatorText(&Path::Separator, 1);
}

String Path::ToNativeString() const
{
    String text = m_text;
    std::ranges::replace(text, Separator, NativeSeparator);
    return text;
}

void Path::NormalizeSeparators()
{
    std::ranges::replace(m_text, NativeSeparator, Separator);
}

void Path::Append(StringRef component)
{
    m_text += SeparatorText + Path(component).m_text;
}

Path Path::operator/(StringRef component) const
{
    Path result = *this;
    result.Append(component);
    return result;
}

Path Path::GetParent() const
{
    auto components = StringRef(m_text).Split(SeparatorText);
    components.pop_back();
    // For "/a" only the empty component before the separator is left, which would join to an empty
    // path instead of the root.
    const bool isRoot = components.size() == 1 && components.front().empty();
    return isRoot ? Path(SeparatorText) : Path(String::Join(components, SeparatorText));
}

String Path::GetFileName() const
{
    const auto separator = m_text.rfind(Separator);
    return m_text.substr(separator == String::npos ? 0 : separator + 1);
}

String Path::GetFileNameWithoutExtension() const
{
    const String name = GetFileName();
    // Without a dot, rfind gives npos and the whole name is kept; "a.tar.gz" gives "a.tar".
    return name.substr(0, name.rfind('.'));
}

String Path::GetExtension() const
{
    const String name = GetFileName();
    const auto dot = name.rfind('.');
    return dot == String::npos ? String() : String(name.substr(dot + 1)).ToLower();
}

void Path::Normalize()
{
    // Built apart from m_text, so that a throw leaves the path as it was; "a/./b/../c" becomes
    // "a/c".
    List<String> kept;
    for (String& component : m_text.Split(SeparatorText)) {
        if (component == "..") {
            if (kept.empty())
                ZORLIN_THROW(InvalidFormatException(".. is too match"));
            kept.pop_back();
        } else if (component != ".") {
            kept.Add(std::move(component));
        }
    }
    m_text = String::Join(kept, SeparatorText);
}

String Path::GetRelativePath(const Path& target) const
{
    const auto from = m_text.Split(SeparatorText);
    const auto to = target.m_text.Split(SeparatorText);
    // Components are compared as text, without resolving "." or "..". From "/a/b/c" to "/a/d", "b"
    // and "c" remain on this side and "d" on the other, which gives "../../d".
    const auto [fromRest, toRest] = std::ranges::mismatch(from, to);

    String result;
    for (auto component = fromRest; component != from.end(); ++component)
        result += "../";
    return result + String::Join(std::span(toRest, to.end()), SeparatorText);
}

std::ostream& operator<<(std::ostream& stream, const Path& path)
{
    return stream << path.ToString();
}

}
