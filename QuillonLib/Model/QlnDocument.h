#pragma once

#include "QuillonLib/Model/QlnProject.h"

// The two documents made of model objects; their JSON text is the project file and the clipboard's script data.
// A damaged one throws Zorlin::InvalidFormatException or Zorlin::InvalidOperationException.
namespace Quillon {

Zorlin::Property::Value SerializeProject(const std::shared_ptr<QlnProject>& project);

/// Empty when the document holds something else.
std::shared_ptr<QlnProject> DeserializeProject(
    const Zorlin::Property::Value& document, std::shared_ptr<Zorlin::NotifyReceiver> receiver);

/// For blocks of no slide (QlnScript::CreateSubScript): an Owner would bring its whole project along.
Zorlin::Property::Value SerializeScripts(const QlnScriptList& scripts);

/// Empty when the document holds something else.
QlnScriptList DeserializeScripts(
    const Zorlin::Property::Value& document, std::shared_ptr<Zorlin::NotifyReceiver> receiver);

}
