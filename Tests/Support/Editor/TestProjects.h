#pragma once

// Editors for tests. These need an EditorHost, a ModelEnvironment, the global thread pool and a GUI thread: those of an
// EditorEnvironment, or the application's own.

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Testing {

struct MadeSlide {
    std::vector<std::string> Lines;
    int Clicks = 0; // Of its animation.
    bool IsHidden = false;
};

using EditorPtr = std::shared_ptr<Quillon::ProjectEditor>;

// Slides of one line of letters each, none of them more than a slide may hold, that hold so many bytes together.
std::vector<MadeSlide> MakeSlidesOfScript(std::size_t bytes);

// A project of 960 x 540 points whose first slide is current. Its presentation file does not exist, so it takes no
// time to make, but it has no pictures and cannot be recorded.
Quillon::ProjectPtr MakeProject(const std::vector<MadeSlide>& slides);

// Grey pictures in the project's data folder, in place of those that an import would have drawn of its slides.
void WriteSlideImages(const Quillon::QlnProject& project);

// An editor that has opened the project as if from `file`.
EditorPtr OpenEditor(const Quillon::ProjectPtr& project, const Zorlin::Path& file,
    std::shared_ptr<Quillon::KanteloController> controller = nullptr);

// An editor that has imported the presentation with the default settings, which takes some seconds. The predictions,
// the sound libraries and the thumbnails are on their way.
EditorPtr ImportEditor(const Zorlin::Path& deck, std::shared_ptr<Quillon::KanteloController> controller = nullptr);

std::vector<std::string> GetLines(const Quillon::QlnSlide& slide);

// Leaves one spoken line on each slide, so that a long deck is recorded in minutes.
void MuteAllButFirstLines(const Quillon::QlnProject& project);

}
