/*
 * Keeps the paths that content installs unpacked as one JSON array, and builds the recorder
 * through which a staged install adds to it. A recorder reads the array, merges the install's
 * paths and writes it back under one path mutex, then hands the keys to the saver it was made
 * with: a Preferences object, the settings file directly, or none. Recovery of killed installs
 * runs the same kind of recorder, so an entry may arrive twice, which the set of paths absorbs.
 * Refusals and failed saves turn into exceptions with a sentence for the user.
 */
#include "QuillonLib/Base/InstalledResourceFiles.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/PathMutex.h"
#include "ZorlinCore/Property/Value.h"

#include <cerrno>

namespace Quillon {

using namespace Zorlin;
using Property::Value;

// Inserts into the caller's set without clearing it and skips entries that are not strings.
// Failures are only logged, so the caller cannot tell a damaged record from an empty one.
void LoadInstalledResourceFiles(std::set<String>& paths)
{
    try {
        const Path file = GetInstalledResourcesFilePath();
        if (!FileSystem::IsFile(file))
            return;
        // A file over the size limit makes the read throw, which ends in the catch below.
        const Value record = Value::ParseJson(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
        for (const Value& path : record.AsArray()) {
            if (path.IsString())
                paths.insert(path.AsString());
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

namespace {

// Takes no lock, so a caller that merges must hold the path mutex from its read to this write, as
// the recorder does. A failed write throws.
void saveRecord(const std::set<String>& paths)
{
    const Value record = List<String>(paths.begin(), paths.end());
    FileSystem::WriteAtomically(GetInstalledResourcesFilePath(), record.ToJsonString());
}

/// What is missing is written at the next start, as this message says.
[[noreturn]] void throwUnrecorded(StringRef what, int error)
{
    const String library = GetDocumentsFolder().ToNativeString();
    // For any error but ENOSPC the cause is empty and its placeholder vanishes from the sentence.
    const String cause = error == ENOSPC ? String("ディスクの空き容量が足りないため、") : String();
    const String remedy = error == ENOSPC ? "空き容量を増やしてから Sprevik を起動し直すと、記録されます。"
                                          : "Sprevik を次に起動したときに、もう一度記録します。";
    ZORLIN_THROW(UnrecordedContentException(
        String::Format(
            "コンテンツは「{}」にインストールしましたが、{}{}を保存できませんでした。{}", library, cause, what, remedy),
        error));
}

using KeySaver = std::function<bool(StringRef key)>;

StagedInstall::Recorder makeRecorder(const KeySaver& saveKey)
{
    return [saveKey](const List<String>& record) {
        // Another program may add to the record at the same time, as the shipped sounds do.
        const PathMutex recordLock(GetInstalledResourcesFilePath());
        // Read under the lock, because the whole array is rewritten below. A record of "/a/b.wav"
        // and "key:x" adds the path here and passes "x" to the saver.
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
        try {
            saveRecord(installed);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            throwUnrecorded("インストールしたファイルの記録", GetErrorNumber(exception));
        }
        // Without a saver there is nothing to loop over. The first key that fails ends the loop,
        // and since the saver returns only a bool, EIO stands in for the reason.
        for (const String& key : saveKey ? keys : List<String>()) {
            if (!saveKey(key))
                throwUnrecorded("インストールしたコンテンツのキー", EIO);
        }
    };
}

}

namespace {

/// The user's sentence comes first, since a message that begins otherwise is shown after a general one.
const char* getRefusalSentence(StagedInstallRefusedException::Cause cause)
{
    using Cause = StagedInstallRefusedException::Cause;
    // Each sentence has exactly one placeholder, which ThrowForTheUser fills with the refusal's
    // root.
    switch (cause) {
    case Cause::Busy:
        return "ほかの Sprevik が「{}」にインストールしているか、アンインストーラーが使っています。"
               "終わってから、もう一度お試しください。";
    case Cause::Installing:
        return "ほかの Sprevik が「{}」にインストールしています。終わってから、もう一度お試しください。";
    case Cause::Unfinished:
        return "終わっていないインストールが「{}」に残っています。"
               "ほかの Sprevik をすべて終了してから、もう一度お試しください。";
    case Cause::UnfinishedInReadOnlyRoot:
        return "終わっていないインストールが「{}"
               "」に残っていますが、このフォルダーは読み取り専用のため、元に戻せません。"
               "書き込めるようにしてから、もう一度お試しください。";
    case Cause::ReadOnlyRoot:
        break;
    }
    return "「{}」は読み取り専用のため、書き込めません。書き込めるようにしてから、もう一度お試しください。";
}

}

void ThrowForTheUser(const StagedInstallRefusedException& refusal)
{
    ZORLIN_THROW(
        IOException(String::Format(getRefusalSentence(refusal.GetCause()), refusal.GetRoot()), refusal.GetCode()));
}

bool SaveInstalledResourceFiles(const std::set<String>& paths)
{
    try {
        saveRecord(paths);
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

namespace {

void recover(const StagedInstall::Recorder& recorder, const EntryLock* libraryLock)
{
    if (libraryLock)
        StagedInstall::Recover(GetDocumentsFolder(), recorder, *libraryLock);
    else
        StagedInstall::Recover(GetDocumentsFolder(), recorder);
}

}

StagedInstall::Recorder MakeInstalledContentRecorder(Preferences* preferences)
{
    if (!preferences)
        return makeRecorder({});
    // The recorder keeps the bare pointer, so the preferences must outlive it.
    return makeRecorder([preferences](StringRef key) { return preferences->AddInstalledResourceKey(key); });
}

void RecoverInterruptedContentInstalls(Preferences* preferences, const EntryLock* libraryLock)
{
    recover(MakeInstalledContentRecorder(preferences), libraryLock);
}

void RecoverInterruptedContentInstallsIntoSettingsFile(const EntryLock* libraryLock)
{
    // This saver locks and rewrites the settings file itself for each key.
    recover(makeRecorder(&Preferences::AddInstalledResourceKeyToFile), libraryLock);
}

}
