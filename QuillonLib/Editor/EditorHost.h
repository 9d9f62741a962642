#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Ostrel {
class SoundOut;
}

namespace Quillon {

class AudioItem;
class Preferences;

using AudioItemList = Zorlin::List<std::shared_ptr<AudioItem>>;

/// What the editors need of the application. It is installed for as long as the one instance lives.
class EditorHost {
public:
    using ItemsCallback = std::function<void(const AudioItemList&)>;
    using DoneCallback = std::function<void()>;

    EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;
    virtual ~EditorHost();

    /// Throws std::logic_error while there is none.
    static EditorHost& Get();

    // These three are also called on the worker that imports.
    virtual Zorlin::String GetAppName() const = 0;
    virtual std::int64_t GetPackedVersion() const = 0;
    /// An output of the editor's own for its preview: by default the real one. Throws when there is none.
    virtual std::shared_ptr<Ostrel::SoundOut> CreateSoundOut();

    virtual Preferences& GetPreferences() = 0;

    /// The stored paths of the user's favourite sound effects, in the user's order, also those whose files are missing.
    virtual Zorlin::List<Zorlin::String> GetFavoriteKeys() const = 0;
    virtual void SetFavoriteKeys(const Zorlin::List<Zorlin::String>& keys) = 0;

    /// Each starts a scan and returns. Later, on the GUI thread, come the items (if the folder exists), then the end.
    virtual void LoadSeLibrary(ItemsCallback onItems, DoneCallback onDone) = 0;
    virtual void LoadBgmLibrary(ItemsCallback onItems, DoneCallback onDone) = 0;

    /// Shows the application's error box, without an owner.
    virtual void ShowError(Zorlin::StringRef text) = 0;
};

}
