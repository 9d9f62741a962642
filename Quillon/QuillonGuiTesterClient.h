#pragma once

#include "ZorlinGUI/TestClient/GuiTesterClient.h"

namespace Quillon {

/// Adds the commands {"setFocus": PATH} and {"setText": PATH, "text": TEXT} to the GUI test protocol.
class QuillonGuiTesterClient final : public Zorlin::GuiTester::GuiTesterClient {
protected:
    bool Execute(
        const Zorlin::Property::Value& arguments, Zorlin::Property::Value& result, Zorlin::String& error) override;
};

}
