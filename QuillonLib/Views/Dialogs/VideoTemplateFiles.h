#pragma once

#include "QuillonLib/Views/Dialogs/VideoTemplate.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The built-in templates ship with the program; the user's are in the settings folder.

namespace Quillon {

/// The arrays "templates" of the two files.
struct VideoTemplateArrays {
    Zorlin::Property::Value BuiltIn;
    Zorlin::Property::Value Custom; ///< Empty when the user has no such file.
};

/// For any thread. Throws when either file is unreadable or malformed.
VideoTemplateArrays LoadVideoTemplateFiles();

/// The user's templates as a dialog loaded them, against which its changes are told from those that another program
/// saved meanwhile.
class LoadedVideoTemplates {
public:
    LoadedVideoTemplates() = default;
    explicit LoadedVideoTemplates(const VideoTemplates& templates);

    /// The stored "templates" with the change from these to `templates` made in it: those taken out go, those edited
    /// take the place of what they were, and those added come at the end. What another program changed stays so.
    Zorlin::Property::Value Merge(const Zorlin::Property::Value& stored, const VideoTemplates& templates) const;

private:
    /// Each template with the value that it was loaded with.
    std::vector<std::pair<Zorlin::Ptr<VideoTemplate>, Zorlin::Property::Value>> m_loaded;
};

/// Makes the dialog's change in the user's file, with what another program saved there meanwhile, under the lock that
/// every program takes for it; or tells the user why it cannot.
void SaveCustomVideoTemplates(const VideoTemplates& templates, const LoadedVideoTemplates& loaded);

/// Reads both files in the background for a dialog, which may end before the answer comes.
class VideoTemplateLoader {
public:
    using Callback = std::function<void(const VideoTemplates& builtIn, const VideoTemplates& custom)>;

    /// Calls back on the GUI thread or, when any template cannot be read, shows an error box instead. Neither happens
    /// once the loader has ended or was started again.
    void Start(Callback onLoaded);

private:
    std::shared_ptr<Callback> m_onLoaded;
};

}
