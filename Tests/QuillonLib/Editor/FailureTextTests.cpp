/*
 * Checks the text that ExplainFailure makes of an exception: a Japanese sentence for the user,
 * then CR LF and the exception's own what() as the detail. The outcome depends on the exception's
 * type and error code, and on an optional path and an optional opening sentence. A text already
 * meant for the user comes back without a detail. Two tests provoke their failure on the real file
 * system, and the others build the exception directly.
 */
#include "Ostrel/Presentation/DamagedPresentationException.h"
#include "Ostrel/Presentation/EncryptedPresentationException.h"
#include "Ostrel/Presentation/MissingPresentationProgramException.h"
#include "Ostrel/Sound/SoundServerException.h"
#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Utility/ComException.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <cerrno>
#include <gmock/gmock.h>

namespace Quillon {
namespace {

using namespace Zorlin;
using testing::StartsWith;

// The program makes such a folder for itself, so the user chose no file that the sentence could name: the detail
// names the folder.
TEST(FailureText, NamesTheFolderThatCouldNotBeMade)
{
    const Testing::TemporaryFolder folder;
    // An empty file under the wanted name makes the creation fail whatever rights the test runs
    // with, even as root.
    const Path taken = folder.Write("ProjectData", "");
    try {
        FileSystem::CreateDirectories(taken);
        FAIL() << "a file took the folder's place";
    } catch (const FileSystemException& exception) {
        EXPECT_EQ(ExplainFailure(exception),
            "ファイルを読み書きできませんでした。場所と書き込みの権限を確かめてから、もう一度お試しください。\r\n"
            "failed to create directory "
                + taken.ToString());
    }
}

TEST(FailureText, SaysWhatHappenedBeforeTheDetail)
{
    // Pointers to the base class keep the dynamic type, so one table holds unrelated types and
    // ExplainFailure can still tell them apart. EMFILE and ENFILE each appear in an IOException
    // and in a FileSystemException, and all four rows expect the same sentence: the code decides
    // there, not the class.
    const std::pair<std::shared_ptr<std::exception>, std::string> cases[] = {
        {std::make_shared<IOException>("WriteFile: No space left on device", ENOSPC),
            "ディスクの空き容量が足りないため、「Talk.qln」を書き込めませんでした。"},
        {std::make_shared<IOException>("open: Permission denied", EACCES), "「Talk.qln」を読み書きできませんでした。"},
        {std::make_shared<FileSystemException>("failed to open Talk.qln to lock it", EMFILE),
            "開いているファイルが多すぎるため、「Talk.qln」を開けませんでした。"},
        {std::make_shared<IOException>("open: Too many open files in system", ENFILE),
            "開いているファイルが多すぎるため、「Talk.qln」を開けませんでした。"},
        {std::make_shared<IOException>("open: Read-only file system", EROFS),
            "「Talk.qln」は読み取り専用の場所にあるため、書き込めませんでした。"},
        {std::make_shared<IOException>("open: Too many open files", EMFILE),
            "開いているファイルが多すぎるため、「Talk.qln」を開けませんでした。"},
        {std::make_shared<FileSystemException>("open: Too many open files in system", ENFILE),
            "開いているファイルが多すぎるため、「Talk.qln」を開けませんでした。"},
        {std::make_shared<Ostrel::EncryptedPresentationException>(), "「Talk.qln」はパスワードで保護されている"},
        {std::make_shared<Ostrel::DamagedPresentationException>("it is not a readable zip file"),
            "「Talk.qln」を読み込めません。ファイルが壊れているか、プレゼンテーションではありません。"
            "別のファイルを選ぶか、作成したプログラムで保存し直してから、もう一度お試しください。"},
        {std::make_shared<InvalidFormatException>("failed to load Talk.qln"),
            "「Talk.qln」の内容を読み取れません。ファイルが壊れているか、形式が正しくありません。"},
        {std::make_shared<Ostrel::MissingPresentationProgramException>(), "LibreOffice Impressが見つかりません。"},
        {std::make_shared<Ostrel::ComException>("Load", "LibreOffice did not answer in time"),
            "LibreOfficeが応答しないか、途中で終了しました。"},
        {std::make_shared<Ostrel::SoundServerException>(ECONNREFUSED, "ConnectSoundServer", "Connection refused"),
            "サウンドサーバーが応答しません。"},
        {std::make_shared<Ostrel::Kantelo::StartKanteloFailedException>("kantelo does not answer"),
            "音声合成プログラムKANTELOが応答しません。"},
        {std::make_shared<Ostrel::Kantelo::KanteloRequestException>("the speech connection timed out"),
            "音声合成プログラムKANTELOが応答しません。"},
    };
    for (const auto& [exception, sentence] : cases) {
        // Sentences that name the file quote only the last part of the path: /somewhere/Talk.qln
        // becomes 「Talk.qln」.
        const String text = ExplainFailure(*exception, "/somewhere/Talk.qln");
        // Beginning and end are checked apart, so a row may leave out the advice that stands
        // between its sentence and the detail.
        EXPECT_THAT(text, StartsWith(sentence)) << exception->what();
        EXPECT_TRUE(text.ends_with(String("\r\n") + exception->what())) << text;
    }
}

// The file layer names the cause, a pipe or a device where a file was meant, and the sentence is this program's.
TEST(FailureText, SaysThatAPipeIsNoFile)
{
    const Testing::TemporaryFolder folder;
    const Path pipe = folder / "Talk.qln";
    Process::Run({.arguments = {"mkfifo", pipe.ToString()}});
    try {
        // With no writer on the pipe, a blocking open for reading would wait here for ever, so the
        // pipe has to be refused by its kind.
        FileSystem::RequireRegularFile(pipe);
        FAIL() << "a pipe passed for a file";
    } catch (const IOException& exception) {
        EXPECT_EQ(exception.GetCode(), ENODEV);
        // The sentence is compared whole, while the detail is taken from the caught exception and
        // so may be reworded freely.
        EXPECT_EQ(ExplainFailure(exception, pipe),
            "「Talk.qln」を開けません。通常のファイルではなく、デバイスやパイプです。\r\n" + String(exception.what()));
    }
}

// No call here passes a path or an error code, so the type alone picks the text.
TEST(FailureText, LeavesTheUsersOwnTextsAloneAndPutsTheUnforeseenInWords)
{
    EXPECT_EQ(ExplainFailure(EmptySlideException(QM_SyncPPT_ERR_EmptySlide)), QM_SyncPPT_ERR_EmptySlide);
    EXPECT_EQ(ExplainFailure(std::runtime_error("something else")),
        "予期しないエラーが発生しました。もう一度お試しください。\r\nsomething else");
    // Only a deck is said to be no presentation.
    EXPECT_EQ(ExplainFailure(InvalidFormatException("broken")),
        "ファイルの内容を読み取れません。ファイルが壊れているか、形式が正しくありません。"
        "ファイルを確かめてから、もう一度お試しください。\r\nbroken");
}

TEST(FailureText, WhatCouldNotBeDoneOpensTheText)
{
    constexpr char Failure[] = "「Talk.pptx」と同期できませんでした。";
    // With a path, the disk sentence ends by saying that the file could not be written. Here the
    // opening has said what failed, so only the cause and the advice follow it.
    EXPECT_EQ(ExplainFailure(IOException("write: No space left on device", ENOSPC), {}, Failure),
        String(Failure) + "ディスクの空き容量が足りません。空き容量を増やしてから、もう一度お試しください。\r\n"
            + "write: No space left on device");
    // The opening replaces the general sentence about an unexpected error, and the detail comes
    // straight after it.
    EXPECT_EQ(
        ExplainFailure(std::runtime_error("something else"), {}, Failure), String(Failure) + "\r\nsomething else");
    // A text meant for the user joins the opening without a line break, and still gets no detail.
    EXPECT_EQ(ExplainFailure(EmptySlideException(QM_SyncPPT_ERR_EmptySlide), {}, Failure),
        String(Failure) + QM_SyncPPT_ERR_EmptySlide);
}

}
}
