#pragma once

#include "QuillonLib/Base/EventListener.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Property/Value.h"

#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace Quillon {

/// For a file of the settings folder that several programs change, as the favourites and the user's templates: under
/// the file's Zorlin::PathMutex, which every program of the user takes, gives `change` what the file holds now (nothing
/// when it is missing or damaged) and writes what that answers. So a change made meanwhile by another program reaches
/// `change` to be kept. A file that is there but cannot be read throws, and stays as it was; so does a failed write.
void ChangeSharedSettingsFile(const Zorlin::Path& file,
    const std::function<Zorlin::Property::Value(std::optional<Zorlin::Property::Value>)>& change);

/// The user's settings and recently used items. There is no lock: one thread uses the store at a time, but for
/// AddInstalledResourceKey.
///
/// A getter answers the default for a key that is not stored, and throws Zorlin::InvalidFormatException for a value of
/// another kind. A setting of seconds is read within WaitSecondsRange, as a project reads its waits: a negative one as
/// 0, and one without end or no number as its default. A setter does nothing for the value that the getter answers; any
/// other is stored in memory until the next Save, unless it says that it saves, and raises SettingsChanged unless it
/// says otherwise. File operations log their failures and never throw; those of Load and Save are also kept for the
/// user.
class Preferences {
public:
    static constexpr int MaxRecentProjects = 10;

    /// Reads nothing from the disk.
    Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Replaces Settings and the recent items by what their files hold. A missing file changes nothing, and a damaged
    /// one neither: it is set aside with ".broken" appended, so that the next save does not take its place unseen.
    /// One that is there but could not be read, as without a descriptor to spare or the right to read it, stays where
    /// it is, and nothing of this run writes over it. The files of the favourite sounds and of the keys, which others
    /// read later, are only checked here, so that a damaged or unreadable one is dealt with and told in the same way
    /// before anything reads it.
    void Load();
    /// What Load found damaged or could not read, and why, for the user, once.
    Zorlin::List<Zorlin::String> TakeLoadProblems();
    /// Whether Load could not read the file, which this run then leaves as it is.
    bool IsHeldBack(const Zorlin::Path& file) const;
    /// Throws Zorlin::IOException, which says why, for a file that this run must not write over. Any thread may ask.
    void RequireWritable(const Zorlin::Path& file) const;

    /// A file that could not be written, and why. The file is empty when its folder could not be found or made.
    struct SaveFailure {
        Zorlin::Path File;
        std::exception_ptr Error;
    };
    /// Answers each file that could not be written, for the user; each stays as it was.
    Zorlin::List<SaveFailure> Save() const;
    /// Saves, and raises SaveFailed when a file could not be written.
    void SaveAndTell() const;
    /// Whether the next start would find other settings or recent items than these, for a save that failed.
    bool HasUnsavedChanges() const;

    /// Newest first. The list lives only in its file, which all running programs share.
    Zorlin::List<Zorlin::Path> RecentProjects() const;
    void AddRecentProject(const Zorlin::Path& path);

    /// Puts the key of a sound item first in its list and saves both lists, with what other programs have put first
    /// in them since. Raises RecentSeItemsChanged when the sounds' list changed, and always for a sound.
    void AddRecentSeItems(Zorlin::StringRef key);
    void AddRecentBgmItems(Zorlin::StringRef key);

    /// Cuts and saves the lists; raises RecentSeItemsChanged when that list changed, and nothing else.
    void SetRecentAudioItemMaxCount(int count);
    int GetRecentAudioItemMaxCount() const { return static_cast<int>(get(RecentAudioItemMaxCount)); }

    /// Saves at once, and tells whether the key is on the disk. A worker may call it: it then writes what was last
    /// saved with the key, and the key joins Settings later, on the GUI thread, while every save in between keeps it.
    bool AddInstalledResourceKey(Zorlin::StringRef key);
    Zorlin::List<Zorlin::String> GetInstalledResourceKeys() const;
    /// For a program that keeps no store of its own, such as the uninstaller: adds the key to those in the settings
    /// file and changes nothing else there, under the lock that saves take. A damaged file is left for the program
    /// to set aside. Tells whether the key is on the disk.
    static bool AddInstalledResourceKeyToFile(Zorlin::StringRef key);

    /// For the program's start: sets any key and saves at once, answering the files that could not be written, as Save
    /// does. Null takes the key out of the file.
    Zorlin::List<SaveFailure> SetAtStart(Zorlin::StringRef key, const Zorlin::Property::Value& value);
    /// The settings as Load and SetAtStart left them. Nothing else changes these, so a worker may read them.
    const Zorlin::Property::Value& GetStartSettings() const { return m_startSettings; }

    float GetDefaultBgmDelay() const { return get(DefaultBgmDelay); }
    void SetDefaultBgmDelay(float seconds) { set(DefaultBgmDelay, seconds); }
    float GetDefaultBlankWaitTime() const { return get(DefaultBlankWaitTime); }
    void SetDefaultBlankWaitTime(float seconds) { set(DefaultBlankWaitTime, seconds); }
    float GetDefaultInsertWaitTime() const { return get(DefaultInsertWaitTime); }
    void SetDefaultInsertWaitTime(float seconds) { set(DefaultInsertWaitTime, seconds); }
    float GetDefaultSlideStartMaring() const { return get(DefaultSlideStartMaring); }
    void SetDefaultSlideStartMaring(float seconds) { set(DefaultSlideStartMaring, seconds); }
    float GetDefaultSlideEndMargin() const { return get(DefaultSlideEndMargin); }
    void SetDefaultSlideEndMargin(float seconds) { set(DefaultSlideEndMargin, seconds); }
    float GetPreviewCaptureMinInterval() const { return get(PreviewCaptureMinInterval); }
    void SetPreviewCaptureMinInterval(float seconds) { set(PreviewCaptureMinInterval, seconds); }
    float GetEditorFontSize() const { return get(EditorFontSize); }
    void SetEditorFontSize(float points) { set(EditorFontSize, points); }
    Zorlin::String GetLastCaptureDirPath() const { return get(LastCaptureDirPath); }
    void SetLastCaptureDirPath(Zorlin::StringRef path) { set(LastCaptureDirPath, path); }
    Zorlin::String GetLastEmbExportDirPath() const { return get(LastEmbExportDirPath); }
    void SetLastEmbExportDirPath(Zorlin::StringRef path) { set(LastEmbExportDirPath, path); }
    Zorlin::String GetLastPptOpenDirPath() const { return get(LastPptOpenDirPath); }
    void SetLastPptOpenDirPath(Zorlin::StringRef path) { set(LastPptOpenDirPath, path); }
    Zorlin::String GetLastQlnOpenDirPath() const { return get(LastQlnOpenDirPath); }
    void SetLastQlnOpenDirPath(Zorlin::StringRef path) { set(LastQlnOpenDirPath, path); }
    bool GetIsSlideListImageUsePreviewVideo() const { return get(IsSlideListImageUsePreviewVideo); }
    void SetIsSlideListImageUsePreviewVideo(bool value) { set(IsSlideListImageUsePreviewVideo, value); }
    bool GetIsShowGuideAtStart() const { return get(IsShowGuideAtStart); }
    /// Saves at once, as the user's answer to a prompt of the start is kept also when the program does not end well.
    void SetIsShowGuideAtStart(bool value)
    {
        if (set(IsShowGuideAtStart, value))
            SaveAndTell();
    }

    /// Also raises EstimatedCaptureClickTimeChanged.
    void SetEstimatedCaptureClickTime(float seconds);
    float GetEstimatedCaptureClickTime() const { return get(EstimatedCaptureClickTime); }

    /// Raises only PreviewCollapsedChanged.
    void SetIsPreviewCollapsed(bool value);
    bool GetIsPreviewCollapsed() const { return get(IsPreviewCollapsed); }

    // These raise nothing.
    Zorlin::String GetCaptureVideoTemplateName() const { return get(CaptureVideoTemplateName); }
    void SetCaptureVideoTemplateName(Zorlin::StringRef name) { store(CaptureVideoTemplateName, name); }
    Zorlin::String GetSeLibInitialPath() const { return get(SeLibInitialPath); }
    void SetSeLibInitialPath(Zorlin::StringRef path) { store(SeLibInitialPath, path); }
    bool GetIsDontShowKanteloWarning() const { return get(IsDontShowKanteloWarning); }
    /// Saves at once, as SetIsShowGuideAtStart does.
    void SetIsDontShowKanteloWarning(bool value)
    {
        if (store(IsDontShowKanteloWarning, value))
            SaveAndTell();
    }

    EventListener<> SettingsChanged;
    EventListener<> RecentSeItemsChanged;
    EventListener<> PreviewCollapsedChanged;
    EventListener<> RecentProjectsChanged;
    EventListener<> EstimatedCaptureClickTimeChanged;
    /// For the saves that no caller waits for, so that the user hears of a failure when it happens.
    EventListener<const Zorlin::List<SaveFailure>&> SaveFailed;

    /// Always an object. Keys without an accessor are read and written here, with their users' defaults.
    Zorlin::Property::Value Settings;

    /// The name of each key binding, and the command that it runs.
    const std::map<Zorlin::String, Zorlin::String> ShortcutCommands;

    /// The keys of sound items, newest first.
    Zorlin::List<Zorlin::String> RecentSeItems;
    Zorlin::List<Zorlin::String> RecentBgmItems;

private:
    std::optional<Zorlin::Property::Value> readOrSetAside(const Zorlin::Path& file);
    /// Saves the changes of these settings, or none when null, into what the file holds, with the keys that are on
    /// their way. The file is read and written under a lock that other programs take too.
    std::optional<SaveFailure> saveSettings(const Zorlin::Property::Value* settings) const;
    /// Writes the recent items under the lock of their file, unless they are unchanged and the file holds lists.
    std::optional<SaveFailure> saveRecentItems() const;
    /// Under the lock of their file: takes in what another program has saved there since, makes the change and
    /// saves. The change is made also when the file cannot be read or written. True when the sounds' list changed.
    bool changeRecentItems(const std::function<void()>& change);
    void takeInRecentItems(const Zorlin::Path& file);
    void takeInKey(const Zorlin::String& key);
    Zorlin::Property::Value recentItems() const;

    Zorlin::List<Zorlin::String> m_loadProblems;
    /// With m_savingSettings held.
    void throwIfHeldBack(const Zorlin::Path& file) const;
    /// The files that Load could not read, with the system's reason.
    std::map<Zorlin::Path, Zorlin::String> m_heldBack;

    template <typename T>
    struct Setting {
        Zorlin::StringRef Key;
        T Default;
    };
    struct SecondsSetting : Setting<float> { };

    static constexpr Setting<Zorlin::StringRef> CaptureVideoTemplateName{"CaptureVideoTemplateName", "HD  (720p)"};
    static constexpr SecondsSetting DefaultBgmDelay{"DefaultBgmDelay", 1};
    static constexpr SecondsSetting DefaultBlankWaitTime{"DefaultBlankWaitTime", 0.5f};
    static constexpr SecondsSetting DefaultInsertWaitTime{"DefaultInsertWaitTime", 1};
    static constexpr SecondsSetting DefaultSlideEndMargin{"DefaultSlideEndMargin", 1};
    static constexpr SecondsSetting DefaultSlideStartMaring{"DefaultSlideStartMaring", 1};
    static constexpr Setting<float> EditorFontSize{"EditorFontSize", 11};
    static constexpr SecondsSetting EstimatedCaptureClickTime{"EstimatedCaptureClickTime", 0.03f};
    static constexpr Setting<bool> IsDontShowKanteloWarning{"IsDontShowKanteloWarning", false};
    static constexpr Setting<bool> IsPreviewCollapsed{"IsPreviewCollapsed", false};
    static constexpr Setting<bool> IsShowGuideAtStart{"IsShowGuideAtStart", true};
    static constexpr Setting<bool> IsSlideListImageUsePreviewVideo{"IsSlideListImageUsePreviewVideo", false};
    static constexpr Setting<Zorlin::StringRef> LastCaptureDirPath{"LastCaptureDirPath", ""};
    static constexpr Setting<Zorlin::StringRef> LastEmbExportDirPath{"LastEmbExportDirPath", ""};
    static constexpr Setting<Zorlin::StringRef> LastPptOpenDirPath{"LastPptOpenDirPath", ""};
    static constexpr Setting<Zorlin::StringRef> LastQlnOpenDirPath{"LastQlnOpenDirPath", ""};
    static constexpr SecondsSetting PreviewCaptureMinInterval{"PreviewCaptureMinInterval", 0.1f};
    static constexpr Setting<int> RecentAudioItemMaxCount{"RecentAudioItemMaxCount", 15};
    static constexpr Setting<Zorlin::StringRef> SeLibInitialPath{"SeLibInitialPath", ""};

    bool get(const Setting<bool>& setting) const { return Settings.GetBool(setting.Key, setting.Default); }
    std::int64_t get(const Setting<int>& setting) const { return Settings.GetInt(setting.Key, setting.Default); }
    float get(const Setting<float>& setting) const { return Settings.GetFloat(setting.Key, setting.Default); }
    float get(const SecondsSetting& setting) const;
    Zorlin::String get(const Setting<Zorlin::StringRef>& setting) const
    {
        return Settings.GetString(setting.Key, setting.Default);
    }

    /// Tells whether the value was new.
    template <typename T>
    bool store(const T& setting, decltype(T::Default) value)
    {
        if (get(setting) == value)
            return false;
        Settings[setting.Key] = value;
        return true;
    }

    template <typename T>
    bool set(const T& setting, decltype(T::Default) value)
    {
        const bool isNew = store(setting, value);
        if (isNew)
            SettingsChanged.Fire();
        return isNew;
    }

    void loadSettings();
    void loadRecentItems();
    void checkOtherFiles();

    Zorlin::Property::Value m_startSettings = Zorlin::Property::Value::CreateObject();

    /// What the next start would read: the defaults, or what was last read or written.
    struct Stored {
        Zorlin::Property::Value Settings;
        Zorlin::Property::Value RecentItems;
    };
    mutable Stored m_stored;
    /// Settings as this program last read or saved them, against which its own changes are told from those that
    /// another program has saved since, which a save keeps.
    mutable Zorlin::Property::Value m_ownSaved;
    /// Guards the stored settings, the held-back files and the keys that workers have saved but Settings does not hold
    /// yet.
    mutable std::mutex m_savingSettings;
    std::set<Zorlin::String> m_keysOnTheirWay;

    /// Lets a call that was posted to the GUI thread find out whether the store still exists.
    const std::shared_ptr<Preferences*> m_self = std::make_shared<Preferences*>(this);
};

}
