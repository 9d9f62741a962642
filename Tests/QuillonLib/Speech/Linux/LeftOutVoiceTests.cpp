#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Speech/KanteloProblem.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <sys/stat.h>

namespace Quillon {
namespace {

using namespace Zorlin;
using testing::HasSubstr;
using testing::StartsWith;

using LeftOutVoices = Testing::SpeechTest;

// A voice file that the speech program cannot use, such as a pipe, is named to the user as the program starts, and
// the other voices stay.
TEST_F(LeftOutVoices, AVoiceFileThatCannotBeUsedIsNamedAndTheOthersStay)
{
    const Path pipe = Testing::GetVoicesFolder() / "pipe.htsvoice";
    FileSystem::CreateDirectories(pipe.GetParent());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    KanteloController controller;
    controller.StartKantelo();
    EXPECT_EQ(controller.GetState(), KanteloState::Running);
    ASSERT_FALSE(controller.GetNarrators().IsEmpty());
    EXPECT_EQ(controller.GetNarrators().back().Name, Testing::FallbackNarrator);
    const String told = DescribeLeftOutVoices(controller.GetLeftOutVoices());
    EXPECT_THAT(told, StartsWith("次のボイスファイルはKANTELOで使えないため、読み込みませんでした。"));
    EXPECT_THAT(told, HasSubstr(pipe.ToString() + " (it is not a regular file)"));
    controller.EndKantelo();
}

}
}
