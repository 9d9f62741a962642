#include "QuillonLib/Model/PathInfo.h"

#include "QuillonLib/Base/FileNotFoundException.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

using namespace Zorlin;

namespace {

Path expand(StringRef storedPath)
{
    return ModelEnvironment::Get().ExpandPath(storedPath);
}

// Empty for a path that climbs above the root.
Path normalize(Path path)
{
    try {
        path.Normalize();
        return path;
    } catch (const InvalidFormatException&) {
        return {};
    }
}

}

Path PathInfo::Resolve(const Path& projectFolder) const
{
    const Path absolute = expand(Absolute);
    const Path movedAlong = Relative.IsEmpty() ? Path() : normalize(projectFolder / expand(Relative));
    // A device or a pipe is no presentation, and reading it would never end.
    for (const Path& candidate : {absolute, movedAlong, projectFolder / absolute.GetFileName()}) {
        if (FileSystem::IsRegularFile(candidate))
            return candidate;
    }
    // Not logged here: the presentation is looked for every second.
    throw FileNotFoundException(Absolute);
}

bool PathInfo::AbsoluteExists() const
{
    return FileSystem::IsRegularFile(expand(Absolute));
}

void PathInfo::UpdateRelative(const Path& projectFolder)
{
    if (AbsoluteExists() || Relative.IsEmpty())
        Relative = projectFolder.GetRelativePath(expand(Absolute));
}

void PathInfo::describeMembers(Serialization::MemberList& members)
{
    members.Add("Absolute", Absolute);
    members.Add("Relative", Relative);
}

}
