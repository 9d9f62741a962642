#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

#include <optional>

namespace Quillon {

/// Sprevik [FILE] [--set-param KEY JSON]... [--test-port PORT]
struct CommandLine {
    struct Setting {
        Zorlin::String Key;
        Zorlin::String Json;

        bool operator==(const Setting&) const = default;
    };

    /// `arguments` are those after the program's path. What is not understood is ignored.
    static CommandLine Parse(const Zorlin::List<Zorlin::String>& arguments);

    /// The first argument, whatever it holds.
    Zorlin::Path StartFile;
    /// With any of these, the program stores them and ends without a window.
    Zorlin::List<Setting> Settings;
    std::optional<int> TestPort;
};

}
