#include "Quillon/QuillonGuiTesterClient.h"

#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;

bool QuillonGuiTesterClient::Execute(const Property::Value& arguments, Property::Value&, String& error)
{
    const bool setsFocus = arguments.HasMember("setFocus");
    if (!setsFocus && !arguments.HasMember("setText")) {
        error = "Unknow command";
        return false;
    }

    const String path = arguments.GetString(setsFocus ? "setFocus" : "setText", "");
    const auto widgets = GUI::FindWidgetsByPath(path);
    if (widgets.IsEmpty()) {
        error = String::Format("widget not found: {}", path);
        return false;
    }

    if (setsFocus)
        widgets.front()->Focus();
    else
        widgets.front()->SetText(arguments.GetString("text", ""));
    return true;
}

}
