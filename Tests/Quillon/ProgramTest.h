/*
 * Gives tests of the whole program a private home, the settings as they are on disk, and a file
 * manager that logs what it is told to open.
 */
#pragma once

#include "QuillonLib/Base/Folders.h"
#include "Tests/QuillonLib/Base/PrivateHome.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>

class ProgramTest : public PrivateHome {
protected:
    static Zorlin::Property::Value readSettings()
    {
        return Zorlin::Property::Value::ParseToml(Zorlin::FileSystem::ReadAllBytes(Quillon::GetSettingFilePath()));
    }

    // Makes the desktop's program for folders one that writes its arguments to a file, and returns that file.
    std::string installFileManager() const
    {
        // Angle brackets around each argument show where it begins and ends, so a path with spaces
        // is seen to arrive whole.
        const std::string script = Home.Write("files", "#!/bin/sh\nprintf '<%s>' \"$@\" >> \"$0.log\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        Home.Write(".local/share/applications/files.desktop",
            "[Desktop Entry]\nType=Application\nName=Files\nMimeType=inode/directory;\nExec=" + script + " %f\n");
        Home.Write(".config/mimeapps.list", "[Default Applications]\ninode/directory=files.desktop\n");
        return script + ".log";
    }
};
