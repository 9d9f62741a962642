#include "QuillonLib/App/Content/InstalledResourceFiles.h"

#include "QuillonLib/Base/Folders.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon {

using namespace Zorlin;
using Property::Value;

void LoadInstalledResourceFiles(std::set<String>& paths)
{
    try {
        const Path file = GetInstalledResourcesFilePath();
        if (!FileSystem::IsFile(file))
            return;
        const Value record = Value::ParseJson(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
        for (const Value& path : record.AsArray()) {
            if (path.IsString())
                paths.insert(path.AsString());
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

bool SaveInstalledResourceFiles(const std::set<String>& paths)
{
    try {
        const Value record = List<String>(paths.begin(), paths.end());
        FileSystem::WriteAtomically(GetInstalledResourcesFilePath(), record.ToJsonString());
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

}
