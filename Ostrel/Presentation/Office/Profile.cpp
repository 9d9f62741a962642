#include "Ostrel/Presentation/Office/Profile.h"

#include "Ostrel/Presentation/Office/Uno.h"
#include "Ostrel/Presentation/Ooxml/Package.h"
#include "Ostrel/Presentation/TransparentPng.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <rtl/digest.h>
#include <unistd.h>
#include <zip.h>

namespace Ostrel::Office {

using namespace Zorlin;

namespace {

struct Setting {
    StringRef group;
    StringRef name;
    StringRef value;
};

constexpr Setting Settings[] = {
    // A version that is new to the profile would first spend seconds testing its own graphics.
    {"Setup/Product", "ooSetupLastVersion", "999.0"},
    // No dialog or second window may cover the show.
    {"Setup/Office", "ooSetupInstCompleted", "true"},
    {"Office.Common/Misc", "FirstRun", "false"},
    {"Office.Common/Misc", "ShowTipOfTheDay", "false"},
    {"Office.Impress/Misc/Start", "EnablePresenterScreen", "false"},
    {"Office.Recovery/AutoSave", "Enabled", "false"},
    // A presentation must not run code or fetch anything.
    {"Office.Common/Security/Scripting", "DisableMacrosExecution", "true"},
    {"Office.Common/Security/Scripting", "BlockUntrustedRefererLinks", "true"},
    // Text that names no language gets the Japanese forms of its characters.
    {"Office.Linguistic/General", "DefaultLocale_CJK", "ja-JP"},
    {"Office.Linguistic/SpellChecking", "IsSpellAuto", "false"},
    // Drawing the editor's thumbnails would only take time from the show.
    {"Office.Impress/MultiPaneGUI/SlideSorterBar/Visible", "ImpressView", "false"},
    // See writeIconTheme.
    {"Office.Paths/Paths/org.openoffice.Office.Paths:NamedPath['Iconset']", "UserPaths", "$(userurl)"},
    {"Office.Common/Misc", "SymbolStyle", "sprevik"},
};

String formatSettings()
{
    String text = "<?xml version=\"1.0\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n";
    for (const Setting& setting : Settings) {
        text += String::Format(
            R"(<item oor:path="/org.openoffice.{}"><prop oor:name="{}"><value>{}</value></prop></item>)", setting.group,
            setting.name, setting.value);
    }
    return text + "</oor:items>\n";
}

// Stand-ins for the fonts of decks that are not installed, by a part of their names. The system's last resort is so
// wide that lines would overflow, and it knows no Mincho font for what it is.
String formatFontRules()
{
    static constexpr std::pair<StringRef, StringRef> standIns[]
        = {{"Calibri", "Carlito"}, {"Aptos", "Carlito"}, {"Gill Sans", "Carlito"}, {"Garamond", "Liberation Serif"},
            {"Georgia", "Liberation Serif"}, {"明朝", "Noto Serif CJK JP"}, {"Mincho", "Noto Serif CJK JP"}};
    String text = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const auto& [name, standIn] : standIns) {
        text += String::Format(R"(<match><test name="family" compare="contains"><string>{}</string></test>
            <edit name="family" mode="append" binding="same"><string>{}</string></edit></match>)",
            name, standIn);
    }
    return text + R"(<include>fonts.conf</include>
        <match><test name="family"><string>DejaVu Sans</string></test>
          <edit name="family" mode="prepend"><string>Liberation Sans</string></edit></match></fontconfig>)";
}

// While the show prepares its next slide it puts a symbol into the corner, which would flash up in the video. In this
// theme that symbol is invisible, and every other icon falls back to the usual one.
void writeIconTheme(const Path& file)
{
    Ooxml::ZipHandle archive(zip_open(file.c_str(), ZIP_CREATE, nullptr));
    if (archive) {
        zip_source_t* const icon = zip_source_buffer(archive.get(), TransparentPng.data(), TransparentPng.size(), 0);
        if (zip_file_add(archive.get(), "sd/res/waiticon.png", icon, 0) < 0)
            zip_source_free(icon);
    }
    if (!archive || zip_close(archive.get()) != 0)
        ZORLIN_THROW(IOException(String::Format("failed to write {}", file)));
    std::ignore = archive.release();
}

// The pipe through which a second start with the same profile would find the first, named as LibreOffice names it.
String getSingleInstancePipeName(const String& profileUrl)
{
    const rtl::OUString url = ToUno(profileUrl);
    sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
    rtl_digest_MD5(url.getStr(), url.getLength() * sizeof(sal_Unicode), digest, sizeof digest);
    return String::Format("SingleOfficeIPC_{:x}", fmt::join(digest, ""));
}

}

Profile::Profile()
{
    FileSystem::CreateDirectories(GetTemporaryFolder());
    FileSystem::CreateDirectories(m_folder / "user");
    FileSystem::WriteAtomically(m_folder / "user/registrymodifications.xcu", formatSettings());
    FileSystem::WriteAtomically(GetFontRulesFile(), formatFontRules());
    writeIconTheme(m_folder / "user/images_sprevik.zip");
}

String Profile::GetUrl() const
{
    return ToFileUrl(m_folder.GetPath());
}

void Profile::RemoveSockets() const
{
    // LibreOffice puts them here whatever its temporary folder is, and leaves them when it is killed.
    for (const String& pipe : {GetPipeName(), getSingleInstancePipeName(GetUrl())})
        unlink(String::Format("/tmp/OSL_PIPE_{}_{}", getuid(), pipe).c_str());
}

}
