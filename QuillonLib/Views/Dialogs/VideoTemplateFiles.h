#pragma once

#include "QuillonLib/Views/Dialogs/VideoTemplate.h"

#include <functional>
#include <memory>

// The built-in templates ship with the program; the user's are in the settings folder.

namespace Quillon {

/// The arrays "templates" of the two files.
struct VideoTemplateArrays {
    Zorlin::Property::Value BuiltIn;
    Zorlin::Property::Value Custom; ///< Empty when the user has no such file.
};

/// For any thread. Throws when either file is unreadable or malformed.
VideoTemplateArrays LoadVideoTemplateFiles();

/// Replaces the user's file, or tells the user why it cannot.
void SaveCustomVideoTemplates(const VideoTemplates& templates);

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
