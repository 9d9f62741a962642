#include "QuillonLib/Base/InstalledResourceFiles.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/PathMutex.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon {

using namespace Zorlin;
using Property::Value;

void LoadInstalledResourceFiles(std::set<String>& paths)
{
    try {
        const Path file = GetInstalledResourcesFilePath();
        if (!FileSystem::IsFile(file))
            return;
        const Value record = Value::ParseJson(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
        for (const Value& path : record.AsArray()) {
            if (path.IsString())
                paths.insert(path.AsString());
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

bool SaveInstalledResourceFiles(const std::set<String>& paths)
{
    try {
        const Value record = List<String>(paths.begin(), paths.end());
        FileSystem::WriteAtomically(GetInstalledResourcesFilePath(), record.ToJsonString());
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

namespace {

using KeySaver = std::function<bool(StringRef key)>;

StagedInstall::Recorder makeRecorder(const KeySaver& saveKey)
{
    return [saveKey](const List<String>& record) {
        // Another program may add to the record at the same time, as the shipped sounds do.
        const PathMutex recordLock(GetInstalledResourcesFilePath());
        std::set<String> installed;
        LoadInstalledResourceFiles(installed);
        List<String> keys;
        for (const String& entry : record) {
            if (entry.starts_with(InstalledKeyMark))
                keys.Add(String(StringRef(entry).substr(InstalledKeyMark.size())));
            else
                installed.insert(entry);
        }
        // The install's note goes once this returns, so paths or a key that are not on the disk keep it for the next
        // start.
        if (!SaveInstalledResourceFiles(installed))
            ZORLIN_THROW(IOException("インストールしたファイルの記録を保存できませんでした", EIO));
        for (const String& key : saveKey ? keys : List<String>()) {
            if (!saveKey(key))
                ZORLIN_THROW(IOException("インストールしたコンテンツのキーを保存できませんでした", EIO));
        }
    };
}

}

StagedInstall::Recorder MakeInstalledContentRecorder(Preferences* preferences)
{
    if (!preferences)
        return makeRecorder({});
    return makeRecorder([preferences](StringRef key) { return preferences->AddInstalledResourceKey(key); });
}

void RecoverInterruptedContentInstalls(Preferences* preferences)
{
    StagedInstall::Recover(GetDocumentsFolder(), MakeInstalledContentRecorder(preferences));
}

void RecoverInterruptedContentInstallsIntoSettingsFile()
{
    StagedInstall::Recover(GetDocumentsFolder(), makeRecorder(&Preferences::AddInstalledResourceKeyToFile));
}

}
