#pragma once

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "Tests/QuillonLib/Base/PrivateHome.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/ThreadPool.h"
#include "ZorlinGUI/Native/Application.h"

#include <cstdlib>
#include <filesystem>

// The application object in an empty home folder, without windows.
class AppTest : public PrivateHome {
protected:
    ~AppTest() override
    {
        if (Quillon::QuillonApplication::HasInstance())
            Quillon::Exit();
    }

    void SetUp() override { Quillon::Init({.Version = 10002110, .Name = "Sprevik", .ContentsHost = getHost()}); }
    virtual Zorlin::String getHost() const { return {}; }

    static Quillon::QuillonApplication& app() { return Quillon::QuillonApplication::GetInstance(); }
    static Zorlin::List<Zorlin::String> installedKeys() { return app().GetPreferences().GetInstalledResourceKeys(); }
    static std::string inLibrary(Zorlin::StringRef name) { return (Quillon::GetDocumentsFolder() / name).ToString(); }

    static void writeFile(const Zorlin::Path& file, Zorlin::StringRef content)
    {
        Zorlin::FileSystem::CreateDirectories(file.GetParent());
        Zorlin::FileSystem::WriteAtomically(file, content);
    }

    // As users arrange their own folders: the documents folder on another disk, reached through a link, and then the
    // home folder itself reached through one, as on systems where /home is a link. Answers where the library lies.
    Zorlin::Path linkDocumentsElsewhere() const
    {
        const Zorlin::Path elsewhere = Home / "other disk/文書";
        Zorlin::FileSystem::CreateDirectories(elsewhere);
        std::filesystem::create_directory_symlink(elsewhere.c_str(), (Home / "Documents").c_str());
        writeFile(
            Zorlin::FileSystem::GetConfigDirectory() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
        return elsewhere / "Sprevik";
    }
    void linkHome() const
    {
        const std::string linked = Home / "linked home";
        std::filesystem::create_directory_symlink(Home.GetPath().c_str(), linked.c_str());
        setenv("HOME", linked.c_str(), true);
    }

    // Returns when the pool's tasks, and the calls that they have posted, are done.
    static void finishBackgroundWork()
    {
        Zorlin::ThreadPool::StopGlobal();
        Zorlin::ThreadPool::StartGlobal();
        Zorlin::GUI::Application::ProcessAsyncCalls();
    }

    Zorlin::ProgressInfo progress;
};
