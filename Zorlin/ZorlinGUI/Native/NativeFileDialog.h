#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinCore/Text/String.h"

namespace Zorlin::GUI {

class Frame;

/// The desktop's file chooser. Set the fields, call Show, then read the results.
class NativeFileDialog : public ReferenceCountableObject {
public:
    struct Filter {
        /// `patternsText` lists extensions without their dot, separated by "|", as in "ppt|pptx".
        Filter(StringRef descriptionText, StringRef patternsText);

        String description;
        List<String> patterns;
    };

    void AddFilter(const Filter& filter) { filters.push_back(filter); }

    /// Returns when the user has answered: true, with the choice appended to `results`, when it was confirmed.
    /// `owner` may be null.
    virtual bool Show(const Frame* owner) = 0;

    /// The first result, or an empty path.
    Path GetPath() const { return results.empty() ? Path() : results.front(); }

    List<Path> results;
    List<Filter> filters;
    Path initialFolder;
    String title;
    String defaultFileName;
    bool multiSelect = false;
};

/// Accepts only files that exist.
class NativeOpenFileDialog final : public NativeFileDialog {
public:
    bool Show(const Frame* owner) override;
};

/// Adds the first filter's first extension to a name that lacks one of the filters', and asks before overwriting.
class NativeSaveFileDialog final : public NativeFileDialog {
public:
    bool Show(const Frame* owner) override;
};

}
