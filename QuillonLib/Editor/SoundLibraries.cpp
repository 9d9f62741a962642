#include "QuillonLib/Editor/SoundLibraries.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon {

using namespace Zorlin;
using ItemPtr = std::shared_ptr<AudioItem>;

namespace {

ItemPtr FindFirst(const AudioItemList& items, const auto& isWanted)
{
    const auto found = std::ranges::find_if(items, [&](const ItemPtr& item) { return isWanted(*item); });
    return found == items.end() ? nullptr : *found;
}

bool IsNamedBy(const AudioItem& item, const QlnSeBase& effect)
{
    return item.GetPath() == effect.AudioItem || item.GetName() == effect.AudioItem;
}

bool KnowsDuration(const AudioItem& item)
{
    return item.GetInfoState() == AudioItem::LoadState::Loaded;
}

void AddOnce(AudioItemList& items, const ItemPtr& item)
{
    if (item && !items.Contains(item))
        items.Add(item);
}

void CopyDurationWhenKnown(AudioItem& item, const std::shared_ptr<QlnSeBase>& effect)
{
    if (KnowsDuration(item))
        return effect->SetDuration(item.GetPlayedDuration());
    item.LoadAudioInfo([effect, key = effect->AudioItem](const ItemPtr& loaded) {
        // The user may have chosen another sound meanwhile.
        if (effect->AudioItem == key)
            effect->SetDuration(loaded->GetPlayedDuration());
    });
}

}

SoundLibraries::SoundLibraries(ProjectEditor& editor)
    : m_editor(editor)
{
}

void SoundLibraries::StartLoad()
{
    m_seItems.clear();
    m_bgmItems.clear();

    const auto forThisScan = [this, scan = ++m_scanNumber](auto receive) {
        return WhileAlive(m_editor, [this, scan, receive](const auto&... results) {
            if (scan == m_scanNumber)
                receive(results...);
        });
    };
    const auto addEffects = [this](const AudioItemList& items) {
        m_seItems.insert(m_seItems.end(), items.begin(), items.end());
        LoadAllAudioSE();
    };
    const auto addMusic
        = [this](const AudioItemList& items) { m_bgmItems.insert(m_bgmItems.end(), items.begin(), items.end()); };

    EditorHost& host = EditorHost::Get();
    host.LoadSeLibrary(forThisScan(addEffects), forThisScan([this] { m_editor.FavoriteItemsChanged.Fire(); }));
    host.LoadBgmLibrary(forThisScan(addMusic), forThisScan([this] { m_editor.BgmLibraryLoaded.Fire(); }));
}

AudioItemList SoundLibraries::GetUsedSeItems() const
{
    AudioItemList used;
    for (const auto& effect : ListSoundEffects(m_editor.GetProject()))
        AddOnce(used, FindAudioItem(*effect));
    return used;
}

AudioItemList SoundLibraries::GetUsedBgmItems() const
{
    AudioItemList used;
    for (const SlidePtr& slide : ListSlides(m_editor.GetProject()))
        AddOnce(used, FindBgmItem(slide->BgmItem));
    return used;
}

ItemPtr SoundLibraries::FindSeItem(StringRef key) const
{
    return FindFirst(m_seItems, [&](const AudioItem& item) { return item.GetPath() == key; });
}

ItemPtr SoundLibraries::FindBgmItem(StringRef key) const
{
    return FindFirst(m_bgmItems, [&](const AudioItem& item) { return item.GetPath() == key; });
}

ItemPtr SoundLibraries::FindAudioItem(const QlnSeBase& effect) const
{
    if (effect.GetState() == QlnSeState::NoSound)
        return nullptr;
    if (ItemPtr item = FindSeItem(effect.AudioItem))
        return item;
    return FindFirst(m_seItems, [&](const AudioItem& item) { return item.GetName() == effect.AudioItem; });
}

void SoundLibraries::LoadAudioSE(const std::shared_ptr<QlnSeBase>& effect) const
{
    if (!effect || effect->GetState() == QlnSeState::NoSound)
        return;
    const ItemPtr item
        = FindFirst(m_seItems, [&](const AudioItem& candidate) { return IsNamedBy(candidate, *effect); });
    if (!item)
        return;

    // A device or a pipe is not played: the decoder refuses what would never end.
    effect->IsFileFound = FileSystem::IsRegularFile(item->GetExpandedPath());
    effect->Notify<AudioPathChangedNotifier>();
    // Only the headers are read here; the samples are decoded where the effect plays or is mixed.
    CopyDurationWhenKnown(*item, effect);
}

void SoundLibraries::LoadAllAudioSE() const
{
    for (const auto& effect : ListSoundEffects(m_editor.GetProject()))
        LoadAudioSE(effect);
}

void SoundLibraries::ResetSEDurations() const
{
    try {
        for (const auto& effect : ListSoundEffects(m_editor.GetProject())) {
            for (const ItemPtr& item : m_seItems) {
                if (IsNamedBy(*item, *effect) && KnowsDuration(*item))
                    effect->SetDuration(item->GetPlayedDuration());
            }
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        Logger::Error("Unknown Error: ResetSEDurations");
    }
}

bool SoundLibraries::IsFavorite(const ItemPtr& item) const
{
    return item && EditorHost::Get().GetFavoriteKeys().Contains(item->GetPath());
}

void SoundLibraries::AddFavorite(const ItemPtr& item)
{
    if (!item || IsFavorite(item))
        return;
    EditorHost& host = EditorHost::Get();
    List<String> keys = host.GetFavoriteKeys();
    keys.Add(item->GetPath());
    host.SetFavoriteKeys(keys);
}

void SoundLibraries::RemoveFavorite(const ItemPtr& item)
{
    if (!item)
        return;
    EditorHost& host = EditorHost::Get();
    if (List<String> keys = host.GetFavoriteKeys(); keys.Remove(item->GetPath()))
        host.SetFavoriteKeys(keys);
}

}
