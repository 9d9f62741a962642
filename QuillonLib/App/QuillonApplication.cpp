/*
 * Holds the single application object and runs the program from start to end. Init sets up the
 * services and then the object, Prepare does the slow loading under progress messages, and Exit
 * saves the settings and takes everything down again. The object keeps the current project editor
 * and fires events around its exchange. Imports run on a pool thread and hand their outcome to the
 * GUI thread.
 */
#include "QuillonLib/App/QuillonApplication.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Sound/SoundOut.h"
#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Utility/ComException.h"
#include "QuillonLib/App/Content/UserLibrary.h"
#include "QuillonLib/App/LogFolder.h"
#include "QuillonLib/App/StartupExceptions.h"
#include "QuillonLib/App/SystemInfo.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Editor/Export/NarratedCopyExport.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/ThreadPool.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// Set by the last step of Init and reset by Exit after the pool and the GUI have stopped. Outside
// that span GetInstance throws.
std::shared_ptr<QuillonApplication> instance;

/// What only grows unless it is pruned: the folders of decks that projects have drawn or recorded, of projects that no
/// program opens again too, and the sounds' folder of earlier versions.
void startRemovingWhatOnlyGrows()
{
    // Runs in the background, so that the start does not wait for the deletion.
    ThreadPool::Spawn([] {
        RemoveUnusedDeckFoldersOfAllProjects(FindUserDataFolders().ProjectData);
        try {
            RemoveEarlierSharedSoundFolder(GetWorkingFolder());
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    });
}

// Asking for the version is the test itself. A standard exception on the way goes on as
// FailedToConnectPPTException with the same text.
void checkPresentationProgram()
{
    try {
        Logger::WriteFormat("PowerPoint {}", Ostrel::PowerPointManager::Create()->GetVersion());
    } catch (const std::exception& ex) {
        ZORLIN_THROW(FailedToConnectPPTException(ex.what()));
    }
}

}

// The first file's reason follows on the first line; those of the others have lines of their own. Changes are lost
// only at the end, and only when a start would not find them.
String ExplainSaveFailures(const List<Preferences::SaveFailure>& failures, bool areChangesLost)
{
    String text
        = areChangesLost ? "設定を保存できませんでした。今回の変更は失われます。" : "設定を保存できませんでした。";
    StringRef separator;
    for (const auto& [file, error] : failures) {
        try {
            // The failure is stored as an exception pointer, and rethrowing it is the way to get
            // at its type and text.
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            text += separator + ExplainFailure(exception, file);
        }
        separator = "\r\n";
    }
    return text;
}

// The order matters. The log folder is set first, so that the later steps log into it. The
// application object comes last, because its constructor registers a clipboard format with the
// GUI, and Prepare expects the image resources to exist.
void Init(const InitParams& params)
{
    Logger::SetLogDirectory(GetLogFolder(params.Name));
    Logger::SetOutputMask(Logger::FileOutput);
    ThreadPool::StartGlobal();
    GUI::Application::Initialize();
    ImageResources::CreateInstance();
    instance = std::make_shared<QuillonApplication>(params);
}

void Exit(const std::function<void(StringRef)>& tellSaveFailure)
{
    auto& application = QuillonApplication::GetInstance();
    Preferences& preferences = application.GetPreferences();
    // The handler goes before the save, so that a failure here is told once, by the code below,
    // and not by the handler's message box as well.
    preferences.SaveFailed.Remove(&application);
    if (const auto failures = preferences.Save(); !failures.IsEmpty()) {
        // Asked after the save, so the text speaks of lost changes only if some are still unsaved.
        const String explanation = ExplainSaveFailures(failures, preferences.HasUnsavedChanges());
        if (tellSaveFailure)
            tellSaveFailure(explanation);
        else
            ShowErrorMessageBox(nullptr, explanation);
    }

    // The editor, the workers and the queued calls all use the application object, so they go before it.
    application.m_currentProjectEditor.reset();
    ThreadPool::StopGlobal();
    GUI::Application::Finalize();
    instance.reset();

    ImageResources::DestroyInstance();
    TrimLogFolder(Logger::GetLogDirectory());
}

QuillonApplication& QuillonApplication::GetInstance()
{
    if (!instance)
        ThrowNotInitialized();
    return *instance;
}

// For code that may run before Init or after Exit and must not run into the exception of
// GetInstance.
bool QuillonApplication::HasInstance()
{
    return instance != nullptr;
}

// The failure handler is registered under `this`, the key by which Exit removes it.
QuillonApplication::QuillonApplication(InitParams params)
    : AudioItemClipboardFormat(GUI::DataFormats::Register("Quillon Audio Item Key"))
    , m_params(std::move(params))
{
    // The settings stay in memory, and the end tries to save them again.
    m_preferences.SaveFailed.Add(this, [](const List<Preferences::SaveFailure>& failures) {
        ShowErrorMessageBox(nullptr, ExplainSaveFailures(failures, false));
    });
}

QuillonApplication::~QuillonApplication()
{
    // Null when Prepare did not get as far as the sound output, or when creating it failed.
    if (SoundOutput)
        SoundOutput->Stop();
}

// Needs Init to have run. Failures in recovering installs, in removing unfinished copies and in
// the known Kantelo cases are logged, and the start goes on. A failure of the sound output or of
// PowerPoint is thrown, and the steps after it do not run.
void QuillonApplication::Prepare(ProgressInfo& progress)
{
    progress.SetMessage("設定のロード中...");
    LoadFavoriteSeItemPaths();
    UserLibrary::RecoverInterruptedInstalls(m_preferences);
    InstallEmbeddedResource();
    // A deck of many gigabytes leaves as much behind when a copy of it is killed.
    try {
        RemoveUnfinishedWorkingCopies();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    startRemovingWhatOnlyGrows();

    progress.SetMessage("リソースのロード中...");
    ImageResources::GetInstance().Load();

    progress.SetMessage("音声出力の初期化中...");
    startSoundOutput();

    progress.SetMessage("KANTELO に接続中...");
    connectToKantelo();

    progress.SetMessage(FailedToConnectPPTException::CheckingText);
    checkPresentationProgram();

    progress.SetMessage("起動準備中...");
    // The result is not used here. The call fills the static that later calls return at once.
    CollectSystemInfo();
}

void QuillonApplication::startSoundOutput()
{
    try {
        SoundOutput = Ostrel::SoundOut::Create();
        // SoundOutput is already assigned here, so if opening or starting it fails, the destructor
        // still stops it.
        SoundOutput->Open();
        SoundOutput->Start();
    } catch (const std::exception& ex) {
        ZORLIN_THROW(Ostrel::SoundOutException(ex.what()));
    }
}

void QuillonApplication::connectToKantelo()
{
    using namespace Ostrel::Kantelo;

    // The controller exists whatever happens below, and imports are given it even when Kantelo did
    // not start, has an unfit version or has no voice. Exceptions of other types pass on to the
    // caller of Prepare.
    SpeechController = std::make_shared<KanteloController>();
    try {
        SpeechController->StartKantelo();
        Logger::WriteFormat("Kantelo {}", SpeechController->GetClient()->GetVersion());
    } catch (const StartKanteloFailedException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (const InvalidKanteloVersionException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (const KanteloNoVoiceException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void QuillonApplication::ShowError(StringRef text)
{
    ShowErrorMessageBox(nullptr, text);
}

// Setting the present editor again fires nothing. Otherwise ProjectChanging fires while the old
// editor is still in place, and ProjectChanged once the new one is, so listeners can let go of the
// one and take up the other. Exit resets the editor directly, so neither event fires then.
void QuillonApplication::SetProjectEditor(EditorPtr editor)
{
    if (editor == m_currentProjectEditor)
        return;
    ProjectChanging.Fire();
    m_currentProjectEditor = std::move(editor);
    ProjectChanged.Fire();
}

// Returns at once, and one of the two callbacks is called later on the GUI thread. `progress` is
// captured by reference, so it must outlive the import.
void QuillonApplication::CreateProjectFromPPT(const Path& file, ProgressInfo& progress,
    std::function<void(EditorPtr)> onSuccess, std::function<void(const ImportFailure&)> onError)
{
    // The callbacks may hold widgets, which only the GUI thread may copy or release. So both are moved back to it.
    ThreadPool::Spawn([file, &progress, onSuccess = std::move(onSuccess), onError = std::move(onError)]() mutable {
        EditorPtr editor;
        std::optional<ImportFailure> error;
        try {
            editor = std::make_shared<ProjectEditor>(GetInstance().SpeechController);
            editor->ImportPPTFile(file, progress);
        } catch (const std::exception& exception) {
            // The second field tells whether a COM call failed. It is read from the exception's
            // dynamic type here, because only the text goes on to the GUI thread.
            error = {ExplainFailure(exception, file), dynamic_cast<const Ostrel::ComException*>(&exception) != nullptr};
        } catch (...) {
            // Catches what does not derive from std::exception, which would otherwise leave the
            // task before either callback was posted.
            error = {String(UnknownImportErrorText)};
        }
        GuiThread::Post(
            [editor = std::move(editor), error, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
                // The error decides, not the editor: the editor is created before the import, so
                // it is usually set after a failed import too.
                if (error)
                    onError(*error);
                else
                    onSuccess(editor);
            });
    });
}

}
