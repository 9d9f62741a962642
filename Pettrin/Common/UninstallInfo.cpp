#include "Pettrin/Common/UninstallInfo.h"

#include "Pettrin/Common/Names.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon::Setup {

using namespace Zorlin;
using Property::Value;

namespace {

struct StoredValue {
    StringRef name;
    String UninstallInfo::*field;
    bool isReadBack = true;
};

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

std::optional<Value> readValues(StringRef keyName, Scope scope)
{
    try {
        if (const Path file = GetUninstallInfoPath(keyName, scope); FileSystem::IsFile(file))
            return Value::ParseToml(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
    } catch (const std::exception& exception) {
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

bool WriteUninstallInfo(const UninstallInfo& info, Scope scope)
{
    Value values = readValues(info.KeyName, scope).value_or(Value());
    for (const StoredValue& stored : StoredValues) {
        if (const String& text = info.*stored.field; !text.IsEmpty())
            values[stored.name] = text;
    }

    try {
        const Path file = GetUninstallInfoPath(info.KeyName, scope);
        FileSystem::CreateDirectories(file.GetParent());
        FileSystem::WriteAtomically(file, values.ToTomlString());
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

std::optional<UninstallInfo> ReadUninstallInfo(StringRef keyName, Scope scope)
{
    const auto values = readValues(keyName, scope);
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
    for (const Scope scope : {Scope::ThisUser, Scope::AllUsers}) {
        if (IsSameFolder(wizardFolder, readInstallLocation(scope))
            || IsSameFolder(wizardFolder, GetInstallFolder(scope)))
            return scope;
    }
    return ReadUninstallInfo(ProductKeyName, Scope::AllUsers) ? Scope::AllUsers : Scope::ThisUser;
}

std::optional<Scope> FindInstallation(const Path& wizardFolder)
{
    const Scope scope = ChooseScope(wizardFolder);
    return readInstallLocation(scope).IsEmpty() ? std::nullopt : std::optional(scope);
}

}
