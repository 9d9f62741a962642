#pragma once

#include "QuillonLib/App/ContentTypes.h"
#include "QuillonLib/App/InitParams.h"
#include "QuillonLib/Base/EventListener.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/EditorHost.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "ZorlinGUI/Native/DataFormat.h"

#include <functional>

namespace Zorlin {
class ProgressInfo;
class Stream;
}

namespace Quillon {

class KanteloController;
class ProjectEditor;

inline constexpr Zorlin::StringRef UnknownImportErrorText
    = "プレゼンテーションファイルの読み込み中に不明なエラーが発生しました";

/// Starts the log, the thread pool and the GUI thread's services, and creates the application object and the empty
/// icon set. The GUI manager must exist.
void Init(const InitParams& params);

/// Saves the preferences, takes down what Init made and trims the log folder. A save that fails is told in a box, or
/// to `tellSaveFailure` where one is given, as for a run without a window. Throws std::logic_error without an
/// application object.
void Exit(const std::function<void(Zorlin::StringRef)>& tellSaveFailure = {});

/// For the user: why these files could not be saved, the first one's reason on the first line.
Zorlin::String ExplainSaveFailures(const Zorlin::List<Preferences::SaveFailure>& failures, bool areChangesLost);

/// The one application object. It belongs to the GUI thread, but for the operations that are marked for a worker.
class QuillonApplication final : public EditorHost, public std::enable_shared_from_this<QuillonApplication> {
public:
    using DownloadResourceInfo = Quillon::DownloadResourceInfo;
    using ResourceList = Zorlin::List<DownloadResourceInfo>;
    using EditorPtr = std::shared_ptr<ProjectEditor>;

    /// Throws std::logic_error before Init and after Exit.
    static QuillonApplication& GetInstance();
    static bool HasInstance();

    /// Use Init.
    explicit QuillonApplication(InitParams params);
    ~QuillonApplication() override;

    /// For a worker: the start-up sequence, which names each stage in the progress record. Throws
    /// Ostrel::SoundOutException, FailedToConnectPPTException or any other failure that the program cannot run after.
    /// A failure of the speech program is only recorded, in the state of SpeechController.
    void Prepare(Zorlin::ProgressInfo& progress);

    Zorlin::String GetAppName() const override { return m_params.Name; }
    std::int64_t GetPackedVersion() const override { return m_params.Version; }
    Preferences& GetPreferences() override { return m_preferences; }
    void ShowError(Zorlin::StringRef text) override;

    // The open project.
    /// Empty while no project is open.
    EditorPtr CurrentProjectEditor() const { return m_currentProjectEditor; }
    /// Replaces the editor between ProjectChanging and ProjectChanged, unless it is the current one. It may be empty.
    void SetProjectEditor(EditorPtr editor);
    struct ImportFailure {
        Zorlin::String text; ///< For the user.
        bool isProgramFailure = false; ///< LibreOffice died or stopped answering, so another try may succeed.
    };
    /// Imports a presentation into a new editor on the thread pool, then calls one of the callbacks on the GUI thread.
    /// The progress record must live until then. The editor is not made current.
    static void CreateProjectFromPPT(const Zorlin::Path& file, Zorlin::ProgressInfo& progress,
        std::function<void(EditorPtr)> onSuccess, std::function<void(const ImportFailure&)> onError);

    // The sound libraries.
    void LoadSeLibrary(ItemsCallback onItems, DoneCallback onDone) override;
    void LoadBgmLibrary(ItemsCallback onItems, DoneCallback onDone) override;
    /// Both log their failures and never throw.
    void LoadFavoriteSeItemPaths();
    void SaveFavoriteSeItems(const Zorlin::List<Zorlin::String>& keys);
    Zorlin::List<Zorlin::String> GetFavoriteKeys() const override { return FavoriteSeItems; }
    void SetFavoriteKeys(const Zorlin::List<Zorlin::String>& keys) override { SaveFavoriteSeItems(keys); }

    // Content. Only one installation may run at a time.
    /// For a worker: copies the shipped sounds into the user's library, unless an earlier start has. Never throws.
    void InstallEmbeddedResource();
    /// Asks the content service on the thread pool, and calls back on the GUI thread only when content is missing.
    void CheckDownloadResource(std::function<void(const ResourceList&)> onMissing);
    /// For a worker: what the service offers, but for the installed keys. Throws Zorlin::InvalidOperationException.
    ResourceList GetResourceList(const Zorlin::List<Zorlin::String>& installedKeys) const;
    /// For a worker: downloads and installs the items. Whatever becomes of one, its key is recorded, so that the user
    /// is not asked about it at every start. Adds a text for the user about each item that failed to `failures`.
    DownloadResult DownloadResource(
        Zorlin::ProgressInfo& progress, const ResourceList& items, Zorlin::List<Zorlin::String>* failures = nullptr);
    /// For a worker: unpacks a content package into the user's library and records its key. With a `key`, which the
    /// caller records, the package's own is not used. Answers false when cancelled. Throws when the package is damaged
    /// or one of its files could not be written.
    bool InstallQlnaFile(
        Zorlin::Stream& package, Zorlin::ProgressInfo& progress, Zorlin::StringRef progressText, Zorlin::StringRef key);

    // Updates and help.
    /// Asks the content service on the thread pool, and calls back on the GUI thread only for a newer version.
    void CheckUpdate(std::function<void(const UpdateInfo&)> onNewer);
    /// For a worker. Throws Zorlin::InvalidOperationException or Zorlin::InvalidFormatException.
    UpdateInfo GetUpdateInfo() const;
    /// Whether there is a content service to download from and to check for updates.
    bool HasContentsHost() const { return !m_params.ContentsHost.IsEmpty(); }
    /// For OpenWithShell: pages of the content service or, without one, shipped pages.
    Zorlin::String GetManualAddress() const;
    Zorlin::String GetSupportAddress() const;

    EventListener<> ProjectChanging;
    EventListener<> ProjectChanged;

    /// Both are empty until Prepare makes them.
    std::shared_ptr<KanteloController> SpeechController;
    std::shared_ptr<Ostrel::SoundOut> SoundOutput;

    /// The keys of the favourite sound effects, in the user's order.
    Zorlin::List<Zorlin::String> FavoriteSeItems;

    /// That of a sound item's key, on the clipboard or in a drag.
    const Zorlin::GUI::DataFormat AudioItemClipboardFormat;

private:
    friend void Exit(const std::function<void(Zorlin::StringRef)>& tellSaveFailure);

    void startSoundOutput();
    void connectToKantelo();
    /// `count` is the item's place, as in "[1/3]".
    DownloadResult downloadItem(const DownloadResourceInfo& item, Zorlin::StringRef count,
        Zorlin::ProgressInfo& progress, Zorlin::List<Zorlin::String>& failures);

    const InitParams m_params;
    Preferences m_preferences;
    const ModelEnvironment m_modelEnvironment{m_preferences};
    EditorPtr m_currentProjectEditor;
};

}
