/*
 * Moves shortcut keys between the GUI manager and TOML files. The preferences supply the bindings
 * to write, while reading takes whatever bindings the file names. A bad member is reported through
 * the callback and reading goes on, whereas a bad file ends in an exception, which
 * ExplainKeyFileFailure() puts into words for the user.
 */
#include "QuillonLib/Views/Dialogs/KeySettingsFile.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/FailureText.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;

Path GetDefaultKeyFilePath()
{
    return GetAppSettingsFolder() / "default_key_settings.qks";
}

void WriteKeyFile(const Path& file)
{
    Value document;
    for (const auto& [binding, command] : QuillonApplication::GetInstance().GetPreferences().ShortcutCommands) {
        const KeySequence* keys = GUIManager::GetInstance().GetShortcutKeys(binding);
        // A binding without keys is written with an empty text, not left out, so the file names
        // every binding of the preferences.
        document[binding] = keys ? ShortcutKey::ListToString(*keys) : String();
    }
    FileSystem::WriteAtomically(file, document.ToTomlString());
}

void ReadKeyFile(const Path& file, const std::function<void(const std::exception&, StringRef binding)>& onBadMember)
{
    Property::ParseResult result;
    // What is no TOML reads as null, which throws when it is walked.
    const Value document = Value::ParseToml(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes), result);
    for (const auto [binding, keyText] : document) {
        // The try block is inside the loop so that one bad member does not stop the ones after it.
        try {
            GUIManager::GetInstance().SetShortcutKeys(binding, {ShortcutKey::Parse(keyText->AsString())});
        } catch (const std::exception& exception) {
            onBadMember(exception, binding);
        }
    }
}

String ExplainKeyFileFailure(const std::exception& exception, const Path& file)
{
    // A file that could not be opened or read says nothing of what it holds.
    if (dynamic_cast<const SystemCallException*>(&exception))
        return ExplainFailure(exception, file, KeyFileLoadFailure);
    // Reached when the file itself could be read, so the fault lies in its content.
    return String::Format("{}「{}」はキー設定のファイルとして読めません。"
                          "ファイルの中身を確かめるか、別のファイルを選んでください。\r\n{}",
        KeyFileLoadFailure, file.GetFileName(), exception.what());
}

}
