#include "Ostrel/Presentation/Office/Profile.h"

#include "Ostrel/Presentation/Office/Uno.h"

#include <rtl/digest.h>
#include <unistd.h>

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
