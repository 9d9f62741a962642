/*
 * Converts text, property lists and paths into the forms that UNO takes, and UNO text back into
 * UTF-8.
 */
#include "Ostrel/Presentation/Office/Uno.h"

#include "ZorlinCore/Files/FileSystem.h"

namespace Ostrel::Office {

using namespace Zorlin;

rtl::OUString ToUno(StringRef text)
{
    return {text.data(), static_cast<sal_Int32>(text.size()), RTL_TEXTENCODING_UTF8};
}

String FromUno(const rtl::OUString& text)
{
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

Properties MakeProperties(std::initializer_list<css::beans::PropertyValue> properties)
{
    return {properties.begin(), static_cast<sal_Int32>(properties.size())};
}

String ToFileUrl(const Path& path)
{
    // Encoding also turns the slashes into %2F, so they are put back to keep the path's parts
    // apart.
    return "file://" + String::UrlEncode(FileSystem::GetCanonicalPath(path).ToString()).Replace("%2F", "/");
}

}
