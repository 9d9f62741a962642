#pragma once

#include "QuillonLib/Editor/EditorHost.h"

namespace Quillon {

class ProjectEditor;
class QlnSeBase;

/// The user's sound effects, music and favourites, and the binding of a project's effects to them.
class SoundLibraries {
public:
    explicit SoundLibraries(ProjectEditor& editor);

    /// The results of a scan that is still running are dropped.
    void StartLoad();

    const AudioItemList& GetSeItems() const { return m_seItems; }
    const AudioItemList& GetBgmItems() const { return m_bgmItems; }
    AudioItemList GetUsedSeItems() const;
    AudioItemList GetUsedBgmItems() const;

    std::shared_ptr<AudioItem> FindSeItem(Zorlin::StringRef key) const;
    std::shared_ptr<AudioItem> FindBgmItem(Zorlin::StringRef key) const;
    /// By the effect's key as a path or, failing that, as a file name.
    std::shared_ptr<AudioItem> FindAudioItem(const QlnSeBase& effect) const;

    void LoadAudioSE(const std::shared_ptr<QlnSeBase>& effect) const;
    void LoadAllAudioSE() const;
    void ResetSEDurations() const;

    bool IsFavorite(const std::shared_ptr<AudioItem>& item) const { return m_favorites.Contains(item); }
    void AddFavorite(const std::shared_ptr<AudioItem>& item);
    void RemoveFavorite(const std::shared_ptr<AudioItem>& item);

private:
    void resolveFavorites();

    ProjectEditor& m_editor;
    int m_scanNumber = 0;
    AudioItemList m_seItems;
    AudioItemList m_bgmItems;
    AudioItemList m_favorites;
};

}
