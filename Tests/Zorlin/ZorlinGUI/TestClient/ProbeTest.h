/*
 * Gives each test a freshly started probe program and sends it commands as arrays of a name and an
 * argument, which is null when none is given.
 */
#pragma once

#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Gui/ProgramDriver.h"

#include <gtest/gtest.h>

namespace Testing {

inline Zorlin::Property::Value MakeProbeCommand(Zorlin::StringRef name, const Zorlin::Property::Value& argument)
{
    return Zorlin::Property::Value::CreateArray({name, argument});
}

// Runs Tests/Drivers/GuiProbe.
class ProbeTest : public testing::Test {
protected:
    void Run(Zorlin::StringRef command, const Zorlin::Property::Value& argument = nullptr)
    {
        probe.Execute(MakeProbeCommand(command, argument));
    }

    // Of the dialog that the last command opened.
    Zorlin::String WaitForResult()
    {
        // A Result widget whose text is still empty does not end the wait, so a command must
        // produce some text.
        const auto hasText = [](const auto& widget) { return !widget["Text"].AsString().IsEmpty(); };
        return probe.WaitForWidget("Result", hasText)["Text"].AsString();
    }

    ProgramDriver probe{{.arguments = {GetBuiltPath("GuiProbe")}}};
};

}
