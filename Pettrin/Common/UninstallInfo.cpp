/*
 * Keeps uninstall entries as TOML files and tells from them, and from the wizard's folder, which
 * scope is meant. One table of keys and fields drives both writing and reading. Writing merges
 * into the values that the file already has, so it starts by reading them.
 */
#include "Pettrin/Common/UninstallInfo.h"

#include "Pettrin/Common/Names.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon::Setup {

using namespace Zorlin;
using Property::Value;

namespace {

// Ties a key in the file to a field. Where two keys store the same field, isReadBack is false for
// one, so that a single key decides what is read.
struct StoredValue {
    StringRef name;
    String UninstallInfo::*field;
    bool isReadBack = true;
};

// HelpLink is written but not read back: an entry that was read has it empty, and writing that
// entry again leaves the stored link alone.
constexpr StoredValue StoredValues[] = {
    {"DisplayIcon", &UninstallInfo::DisplayIcon},
    {"DisplayName", &UninstallInfo::DisplayName},
    {"UninstallString", &UninstallInfo::UninstallString},
    {"InstallLocation", &UninstallInfo::InstallLocation, false},
    {"Publisher", &UninstallInfo::Publisher},
    {"Version", &UninstallInfo::Version},
    {"DisplayVersion", &UninstallInfo::Version, false},
    {"URLInfoAbout", &UninstallInfo::URLInfoAbout},
    {"HelpLink", &UninstallInfo::HelpLink, false},
    {"URLUpdateInfo", &UninstallInfo::URLUpdateInfo},
    {"InstallDirectory", &UninstallInfo::InstallLocation},
};

std::optional<Value> readValues(StringRef keyName, Scope scope, Unreadable unreadable)
{
    try {
        // A missing file is no failure and gives nothing even with Throws. An unknown data folder
        // is one, since GetDataFolder throws inside this block.
        if (const Path file = GetUninstallInfoPath(keyName, scope); FileSystem::IsFile(file))
            return Value::ParseToml(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
    } catch (const std::exception& exception) {
        if (unreadable == Unreadable::Throws)
            throw;
        ZORLIN_LOG_EXCEPTION(exception);
    }
    return std::nullopt;
}

Path readInstallLocation(Scope scope)
{
    return ReadUninstallInfo(ProductKeyName, scope).value_or(UninstallInfo()).InstallLocation;
}

}

Path GetUninstallInfoPath(StringRef keyName, Scope scope)
{
    return GetDataFolder(scope) / "uninstall" / (keyName + ".toml");
}

void WriteUninstallInfo(const UninstallInfo& info, Scope scope)
{
    Value values;
    try {
        // Asking for exceptions tells a missing entry from one that failed to load. With no values
        // to start from, the write below would replace the whole file.
        values = readValues(info.KeyName, scope, Unreadable::Throws).value_or(Value());
    } catch (const SystemCallException&) {
        // The older values would be lost.
        throw;
    } catch (const std::exception& exception) {
        // A damaged entry is written anew.
        ZORLIN_LOG_EXCEPTION(exception);
    }
    // If the file has a Publisher and only Version is set here, "Version" and "DisplayVersion"
    // change and "Publisher" stays.
    for (const StoredValue& stored : StoredValues) {
        if (const String& text = info.*stored.field; !text.IsEmpty())
            values[stored.name] = text;
    }
    const Path file = GetUninstallInfoPath(info.KeyName, scope);
    FileSystem::CreateDirectories(file.GetParent());
    FileSystem::WriteAtomically(file, values.ToTomlString());
}

std::optional<UninstallInfo> ReadUninstallInfo(StringRef keyName, Scope scope, Unreadable unreadable)
{
    const auto values = readValues(keyName, scope, unreadable);
    if (!values)
        return std::nullopt;

    UninstallInfo info{.KeyName = keyName};
    for (const StoredValue& stored : StoredValues) {
        if (const Value& value = (*values)[stored.name]; stored.isReadBack && value.IsString())
            info.*stored.field = value.AsString();
    }
    return info;
}

Scope ChooseScope(const Path& wizardFolder)
{
    // The recorded folder and the default one both count, so a wizard in the default folder finds
    // its scope without an entry. A missing entry gives an empty path, which IsSameFolder never
    // matches.
    for (const Scope scope : {Scope::ThisUser, Scope::AllUsers}) {
        if (IsSameFolder(wizardFolder, readInstallLocation(scope))
            || IsSameFolder(wizardFolder, GetInstallFolder(scope)))
            return scope;
    }
    // Reached when the wizard runs from elsewhere. An entry for all users that cannot be read
    // counts as none here, which leaves this user.
    return ReadUninstallInfo(ProductKeyName, Scope::AllUsers) ? Scope::AllUsers : Scope::ThisUser;
}

std::optional<Scope> FindInstallation(const Path& wizardFolder)
{
    const Scope scope = ChooseScope(wizardFolder);
    // ChooseScope always names a scope, even with nothing installed, so the entry has to confirm
    // it.
    return readInstallLocation(scope).IsEmpty() ? std::nullopt : std::optional(scope);
}

}
