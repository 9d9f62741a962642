#include "QuillonLib/Base/Preferences.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/WaitSeconds.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/PathMutex.h"
#include "ZorlinCore/Threads/GuiThread.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

constexpr StringRef InstalledResourceKeys = "InstalledResourceKeys";

std::map<String, String> createShortcutCommands()
{
    std::map<String, String> commands{{"PlayPause2", "PlayPause"}};
    for (const char* command :
        {"ImportPPTFile", "OpenProject", "SaveProject", "SaveProjectAs", "CapturePptSlide", "ExportByFullCapture",
            "ExportEmbPPTX", "OpenPPTX", "SyncPPTX", "PreviewPanelCollapseExpand", "PreviousSlide", "NextSlide",
            "BulkOperations", "PlaySlide", "PlayPause", "TextSearch", "TextReplace", "Help", "StartGuide", "Contact",
            "Version", "Preferences", "KeyShortcuts", "Undo", "Redo", "Copy", "Paste", "Cut", "Mute", "SelectAll"})
        commands.emplace(command, command);
    return commands;
}

/// Throws InvalidFormatException for a file that was read and is damaged: no table, or longer than any settings file,
/// as one that never ends. Any other exception means that it could not be read.
Value readToml(const Path& file)
{
    String text;
    try {
        text = FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes);
    } catch (const IOException& exception) {
        if (exception.GetCode() != EFBIG)
            throw;
        ZORLIN_THROW(InvalidFormatException(exception.what()));
    }
    Property::ParseResult result;
    Value content = Value::ParseToml(text, result);
    if (!content.IsObject())
        ZORLIN_THROW(InvalidFormatException("failed to load " + file.GetFileName()));
    return content;
}

void writeToml(const Path& file, const Value& content)
{
    FileSystem::WriteAtomically(file, content.ToTomlString());
}

// Leaves the list as it is unless the value is an array of texts.
void readTexts(const Value& array, List<String>& texts)
{
    if (!array.IsArray())
        return;
    List<String> read;
    for (const Value& element : array.AsArray())
        read.Add(element.AsString());
    texts = std::move(read);
}

/// The settings with the keys among the installed ones.
Value withKeys(Value settings, const std::set<String>& keys)
{
    if (keys.empty())
        return settings;
    List<String> installed;
    readTexts(settings[InstalledResourceKeys], installed);
    for (const String& key : keys) {
        if (!installed.Contains(key))
            installed.Add(key);
    }
    settings[InstalledResourceKeys] = installed;
    return settings;
}

/// What the file holds now; nothing when it is missing or damaged, which a save replaces. A file that is there but
/// cannot be read, as without a descriptor to spare, throws, so that the save fails and leaves it as it is.
std::optional<Value> readCurrent(const Path& file)
{
    if (!FileSystem::Exists(file))
        return std::nullopt;
    try {
        return readToml(file);
    } catch (const InvalidFormatException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return std::nullopt;
    }
}

/// What another program saved since this one last read or saved the file, with this one's changes put in: those that
/// it set or took out since. The installed keys of both are kept.
Value mergeChanges(Value current, const Value& ownSaved, const Value& own)
{
    List<String> keys;
    // Read without adding the member, which reading it through a value that may change would do.
    readTexts(std::as_const(current)[InstalledResourceKeys], keys);
    for (const auto& [key, value] : own.AsObject()) {
        if (!ownSaved.HasMember(key) || ownSaved[key] != value)
            current[key] = value;
    }
    for (const auto& [key, value] : ownSaved.AsObject()) {
        if (!own.HasMember(key))
            current.RemoveMember(key);
    }
    List<String> ownKeys;
    readTexts(own[InstalledResourceKeys], ownKeys);
    for (const String& key : ownKeys) {
        if (!keys.Contains(key))
            keys.Add(key);
    }
    if (!keys.IsEmpty())
        current[InstalledResourceKeys] = keys;
    return current;
}

void readProjects(const Value& content, List<Path>& projects)
{
    if (const Value& stored = content["project"]; stored.IsArray()) {
        for (const Value& element : stored.AsArray()) {
            if (element.IsString())
                projects.Add(element.AsString());
        }
    }
}

template <typename T>
bool cutTo(List<T>& list, int count)
{
    if (list.Count() <= count)
        return false;
    list.resize(std::max(count, 0));
    return true;
}

template <typename T>
void putFirst(List<T>& list, T element, int maxCount)
{
    list.Remove(element);
    list.Insert(0, std::move(element));
    cutTo(list, maxCount);
}

}

void ChangeSharedSettingsFile(const Path& file, const std::function<Value(std::optional<Value>)>& change)
{
    const PathMutex fileLock(file);
    writeToml(file, change(readCurrent(file)));
}

Preferences::Preferences()
    : ShortcutCommands(createShortcutCommands())
{
    Settings["FullCaptureSettings"] = Value::CreateObject({
        {"VideoSize", Value::CreateArray({1920.0f, 1080.0f})},
        {"VideoBitrate", 6'000'000},
        {"AudioBitrate", 192'000},
        {"SaveDir", ""},
    });
    m_stored = {Settings, recentItems()};
    m_ownSaved = Settings;
}

void Preferences::Load()
{
    // A save that was killed left its temporary file beside the settings, and the next save might be long in coming.
    try {
        FileSystem::RemoveUnfinishedReplacements(GetUserSettingsFolder());
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    for (const auto load : {&Preferences::loadSettings, &Preferences::loadRecentItems, &Preferences::checkOtherFiles}) {
        try {
            (this->*load)();
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            ZORLIN_LOG_UNKNOWN_EXCEPTION();
        }
    }
}

List<String> Preferences::TakeLoadProblems()
{
    return std::exchange(m_loadProblems, {});
}

void Preferences::loadSettings()
{
    if (const Path file = GetSettingFilePath(); FileSystem::Exists(file)) {
        if (auto content = readOrSetAside(file)) {
            const std::lock_guard lock(m_savingSettings);
            Settings = m_startSettings = m_stored.Settings = m_ownSaved = *std::move(content);
            SettingsChanged.Fire();
        }
    }
}

void Preferences::loadRecentItems()
{
    if (const Path file = GetRecentItemFilePath(); FileSystem::Exists(file)) {
        if (const auto content = readOrSetAside(file)) {
            readTexts((*content)["SE"], RecentSeItems);
            readTexts((*content)["BGM"], RecentBgmItems);
            m_stored.RecentItems = recentItems();
        }
    }
}

void Preferences::checkOtherFiles()
{
    for (const Path& file : {GetFavoriteFilePath(), GetKeySettingFilePath()}) {
        if (FileSystem::Exists(file))
            readOrSetAside(file);
    }
}

/// Nothing when the file cannot be read or is no table.
std::optional<Value> Preferences::readOrSetAside(const Path& file)
{
    try {
        return readToml(file);
    } catch (const InvalidFormatException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (const std::exception& exception) {
        // Not read, so nothing tells that it is damaged: it stays, and this run writes nothing over it.
        ZORLIN_LOG_EXCEPTION(exception);
        {
            const std::lock_guard lock(m_savingSettings);
            m_heldBack[file] = exception.what();
        }
        m_loadProblems.Add(String::Format("{} を読み込めませんでした（{}）。初期設定で起動します。"
                                          "元のファイルはそのまま残し、今回は書き換えません。",
            file.GetFileName(), exception.what()));
        return std::nullopt;
    }
    const Path kept = file.ToString() + ".broken";
    try {
        std::filesystem::rename(file.c_str(), kept.c_str());
        m_loadProblems.Add(String::Format(
            "{} を読み込めなかったため、初期設定で起動しました。元のファイルは {} として残してあります。",
            file.GetFileName(), kept.GetFileName()));
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        m_loadProblems.Add(String::Format("{} を読み込めなかったため、初期設定で起動しました。", file.GetFileName()));
    }
    return std::nullopt;
}

bool Preferences::IsHeldBack(const Path& file) const
{
    const std::lock_guard lock(m_savingSettings);
    return m_heldBack.contains(file);
}

void Preferences::RequireWritable(const Path& file) const
{
    const std::lock_guard lock(m_savingSettings);
    throwIfHeldBack(file);
}

void Preferences::throwIfHeldBack(const Path& file) const
{
    if (const auto heldBack = m_heldBack.find(file); heldBack != m_heldBack.end()) {
        ZORLIN_THROW(IOException(
            String::Format("{} は起動時に読み込めなかった（{}）ため、元の内容を守るために書き換えませんでした。",
                file.GetFileName(), heldBack->second)));
    }
}

List<Preferences::SaveFailure> Preferences::SetAtStart(StringRef key, const Value& value)
{
    Settings[key] = m_startSettings[key] = value;
    return Save();
}

List<Preferences::SaveFailure> Preferences::Save() const
{
    List<SaveFailure> failures;
    for (auto& failure : {saveSettings(&Settings), saveRecentItems()}) {
        if (failure)
            failures.Add(*failure);
    }
    return failures;
}

std::optional<Preferences::SaveFailure> Preferences::saveSettings(const Value* settings) const
{
    const std::lock_guard lock(m_savingSettings);
    Path file;
    try {
        file = GetSettingFilePath();
        // A file that could not be read at the start is left to itself, and only changes of this run fail to save.
        if (m_heldBack.contains(file) && (!settings || *settings == m_ownSaved) && m_keysOnTheirWay.empty())
            return std::nullopt;
        throwIfHeldBack(file);
        const PathMutex fileLock(file);
        const std::optional<Value> current = readCurrent(file);
        Value content = current ? *current : m_stored.Settings;
        if (settings)
            content = current ? mergeChanges(*current, m_ownSaved, *settings) : *settings;
        content = withKeys(std::move(content), m_keysOnTheirWay);
        writeToml(file, content);
        m_stored.Settings = std::move(content);
        if (settings)
            m_ownSaved = *settings;
        return std::nullopt;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return SaveFailure{file, std::current_exception()};
    }
}

void Preferences::SaveAndTell() const
{
    if (const auto failures = Save(); !failures.IsEmpty())
        SaveFailed.Fire(failures);
}

bool Preferences::HasUnsavedChanges() const
{
    const std::lock_guard lock(m_savingSettings);
    return Settings != m_ownSaved || recentItems() != m_stored.RecentItems;
}

Value Preferences::recentItems() const
{
    return Value::CreateObject({{"SE", RecentSeItems}, {"BGM", RecentBgmItems}});
}

std::optional<Preferences::SaveFailure> Preferences::saveRecentItems() const
{
    Path file;
    try {
        file = GetRecentItemFilePath();
        // Unchanged lists are on the disk already, or what another program has put first there since, which stays.
        Value content = recentItems();
        if (content == m_stored.RecentItems && IsHeldBack(file))
            return std::nullopt;
        RequireWritable(file);
        const PathMutex fileLock(file);
        if (content == m_stored.RecentItems && readCurrent(file))
            return std::nullopt;
        writeToml(file, content);
        m_stored.RecentItems = std::move(content);
        return std::nullopt;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return SaveFailure{file, std::current_exception()};
    }
}

bool Preferences::changeRecentItems(const std::function<void()>& change)
{
    const List<String> seItems = RecentSeItems;
    Path file;
    try {
        file = GetRecentItemFilePath();
        RequireWritable(file);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        file = {};
    }
    // Other programs put their items first in the same lists.
    std::optional<PathMutex> fileLock;
    if (!file.IsEmpty()) {
        fileLock.emplace(file);
        try {
            takeInRecentItems(file);
        } catch (const std::exception& exception) {
            // What the file holds could not be read, so it is not written over either.
            ZORLIN_LOG_EXCEPTION(exception);
            file = {};
        }
    }
    change();
    if (!file.IsEmpty()) {
        try {
            Value content = recentItems();
            writeToml(file, content);
            m_stored.RecentItems = std::move(content);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    return RecentSeItems != seItems;
}

void Preferences::takeInRecentItems(const Path& file)
{
    // Changes that this program could not save yet go over the file's.
    if (recentItems() != m_stored.RecentItems)
        return;
    const std::optional<Value> current = readCurrent(file);
    if (!current)
        return;
    List<String> seItems = RecentSeItems;
    List<String> bgmItems = RecentBgmItems;
    try {
        readTexts((*current)["SE"], seItems);
        readTexts((*current)["BGM"], bgmItems);
    } catch (const std::exception& exception) {
        // A list that holds other than texts is replaced by this program's.
        ZORLIN_LOG_EXCEPTION(exception);
        return;
    }
    RecentSeItems = std::move(seItems);
    RecentBgmItems = std::move(bgmItems);
    cutTo(RecentSeItems, GetRecentAudioItemMaxCount());
    cutTo(RecentBgmItems, GetRecentAudioItemMaxCount());
    m_stored.RecentItems = recentItems();
}

List<Path> Preferences::RecentProjects() const
{
    List<Path> projects;
    try {
        readProjects(readToml(GetRecentProjectFilePath()), projects);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    return projects;
}

void Preferences::AddRecentProject(const Path& path)
{
    if (path.IsEmpty())
        return;
    try {
        // Other programs add theirs to the same list.
        const PathMutex listLock(GetRecentProjectFilePath());
        // A list that is there but cannot be read is not replaced by this one path.
        List<Path> projects;
        if (const std::optional<Value> current = readCurrent(GetRecentProjectFilePath()))
            readProjects(*current, projects);
        putFirst(projects, path, MaxRecentProjects);
        writeToml(GetRecentProjectFilePath(), Value::CreateObject({{"project", projects}}));
        RecentProjectsChanged.Fire();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void Preferences::AddRecentSeItems(StringRef key)
{
    changeRecentItems([&] { putFirst(RecentSeItems, String(key), GetRecentAudioItemMaxCount()); });
    RecentSeItemsChanged.Fire();
}

void Preferences::AddRecentBgmItems(StringRef key)
{
    if (changeRecentItems([&] { putFirst(RecentBgmItems, String(key), GetRecentAudioItemMaxCount()); }))
        RecentSeItemsChanged.Fire();
}

void Preferences::SetRecentAudioItemMaxCount(int count)
{
    if (!store(RecentAudioItemMaxCount, count))
        return;
    if (changeRecentItems([&] {
            cutTo(RecentSeItems, count);
            cutTo(RecentBgmItems, count);
        }))
        RecentSeItemsChanged.Fire();
}

List<String> Preferences::GetInstalledResourceKeys() const
{
    List<String> keys;
    readTexts(Settings[InstalledResourceKeys], keys);
    return keys;
}

bool Preferences::AddInstalledResourceKey(StringRef key)
{
    // The GUI thread goes on reading and writing the settings while content is installed, so a worker writes what
    // was last saved, with the key, and leaves the key to the saves of the GUI thread until it has taken it in.
    if (GuiThread::IsAttached() && !GuiThread::IsCurrent()) {
        {
            const std::lock_guard lock(m_savingSettings);
            m_keysOnTheirWay.insert(String(key));
        }
        const bool isSaved = !saveSettings(nullptr);
        GuiThread::Post([weakSelf = std::weak_ptr(m_self), key = String(key)] {
            if (const auto self = weakSelf.lock())
                (*self)->takeInKey(key);
        });
        return isSaved;
    }

    List<String> keys = GetInstalledResourceKeys();
    if (!keys.Contains(key))
        keys.Add(key);
    Settings[InstalledResourceKeys] = keys;
    const auto settingsFailure = saveSettings(&Settings);
    List<SaveFailure> failures;
    for (auto failure : {settingsFailure, saveRecentItems()}) {
        if (failure)
            failures.Add(*failure);
    }
    if (!failures.IsEmpty())
        SaveFailed.Fire(failures);
    SettingsChanged.Fire();
    return !settingsFailure;
}

bool Preferences::AddInstalledResourceKeyToFile(StringRef key)
{
    try {
        const Path file = GetSettingFilePath();
        const PathMutex fileLock(file);
        const std::optional<Value> current = readCurrent(file);
        if (!current && FileSystem::Exists(file))
            return false;
        writeToml(file, withKeys(current ? *current : Preferences().Settings, {String(key)}));
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

void Preferences::takeInKey(const String& key)
{
    {
        const std::lock_guard lock(m_savingSettings);
        m_keysOnTheirWay.erase(key);
    }
    AddInstalledResourceKey(key);
}

float Preferences::get(const SecondsSetting& setting) const
{
    const float seconds = get(static_cast<const Setting<float>&>(setting));
    if (!std::isfinite(seconds))
        return setting.Default;
    return std::clamp(seconds, WaitSecondsRange.Minimum, WaitSecondsRange.Maximum);
}

void Preferences::SetEstimatedCaptureClickTime(float seconds)
{
    if (set(EstimatedCaptureClickTime, seconds))
        EstimatedCaptureClickTimeChanged.Fire();
}

void Preferences::SetIsPreviewCollapsed(bool value)
{
    if (store(IsPreviewCollapsed, value))
        PreviewCollapsedChanged.Fire();
}

}
