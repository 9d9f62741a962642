#pragma once

#include "QuillonLib/Views/Common/EventConnections.h"

#include <functional>

namespace Quillon {

class ProjectEditor;

/// Calls back whenever the total length of the editor's project may have changed: a voice or a sound got its length,
/// a line or a sound came or went, or the slides' times were worked out again. The connections end the calls.
void ListenToTotalDuration(EventConnections& connections, ProjectEditor& editor, const std::function<void()>& callback);

}
