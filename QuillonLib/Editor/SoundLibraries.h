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

    /// The favourites are the host's stored keys, and an item is one when its key is. A key whose file is missing
    /// stays, so that its sound is a favourite again once a scan finds the file.
    bool IsFavorite(const std::shared_ptr<AudioItem>& item) const;
    void AddFavorite(const std::shared_ptr<AudioItem>& item);
    void RemoveFavorite(const std::shared_ptr<AudioItem>& item);

private:
    ProjectEditor& m_editor;
    int m_scanNumber = 0;
    AudioItemList m_seItems;
    AudioItemList m_bgmItems;
};

}
