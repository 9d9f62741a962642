/*
 * Makes saving a project fail, first into a missing folder and then at a file size limit, and
 * checks that nothing of the earlier save is lost.
 */
#include "Tests/QuillonLib/Editor/EditorTest.h"
#include "ZorlinCore/ScopeGuard.h"

#include <csignal>
#include <sys/resource.h>

namespace Quillon {
namespace {

using FailedSaveTest = EditorTest;

TEST_F(FailedSaveTest, TheOldFileAndTheUnsavedStateStay)
{
    const std::string file = env.Folder / "saved.qln";
    open({{{"a"}}});
    editor->SaveProject(file);
    const std::string saved = ReadFile(file);
    editor->InsertScriptText(slide(), {}, "x", {});

    EXPECT_THROW(editor->SaveProject(env.Folder / "missing/saved.qln"), IOException);
    {
        // The disk is full halfway through the file.
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        const ScopeGuard restore([&] { setrlimit(RLIMIT_FSIZE, &unlimited); });
        // Only the soft limit drops; keeping the hard one lets the guard raise it again without
        // privileges.
        const rlimit half{saved.size() / 2, unlimited.rlim_max};
        // Passing the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
        // the write fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &half);
        EXPECT_THROW(editor->SaveProject(file), IOException);
    }

    EXPECT_EQ(ReadFile(file), saved);
    EXPECT_EQ(project().FilePath, Path(file));
    EXPECT_TRUE(editor->HasUnsavedChanges());
}

}
}
