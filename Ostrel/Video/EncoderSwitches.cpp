/*
 * Locates and reads the user's encoder settings, with every switch off when the file is absent or
 * reading it throws.
 */
#include "Ostrel/Video/EncoderSwitches.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Property/Value.h"

namespace Ostrel {

using namespace Zorlin;

Path EncoderSwitches::GetUserFile()
{
    return FileSystem::GetUserDirectory(FileSystem::UserDirectory::Desktop) / "sprevik_video.txt";
}

EncoderSwitches EncoderSwitches::Load(const Path& file)
{
    if (!FileSystem::IsFile(file))
        return {};
    try {
        const auto values
            = Property::Value::ParseToml(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
        // A key that is left out counts as false. An exception at any of the three drops them all,
        // so a file is never half applied.
        return {.Hardware = values.GetBool("hardware", false),
            .LowLatency = values.GetBool("low_latency", false),
            .DisableThrottling = values.GetBool("disable_throttling", false)};
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {};
    }
}

}
