/*
 * Checks what reaches the log, the console and the log file when exceptions are thrown, messages
 * are written and several threads write at once. Log lines are read back through a LogCapture,
 * console text through gtest's stdout capture, and file text from a temporary folder. The output
 * mask and log directory are set through static calls on Logger, so they outlast a test, and the
 * one that narrows the mask puts the default back.
 */
#include "Tests/Support/Log/LogCapture.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/MessageList.h"
#include "ZorlinCore/Diagnostics/SystemError.h"

#include <gmock/gmock.h>
#include <thread>

using namespace Zorlin;
using namespace testing;

TEST(Exceptions, ThrowAndCatchSitesLogTheirPosition)
{
    const Testing::LogCapture log;
    // The expected positions count from here: the throw is 3 lines down, the logging in the catch
    // 5 and the warning 8, so adding or removing a line between them breaks the test.
    const int line = __LINE__;
    [] {
        try {
            ZORLIN_THROW(AlreadyContainException("{child}"));
        } catch (const std::invalid_argument& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }();
    ZORLIN_WARNING("{misuse}");

    EXPECT_THAT(log.GetLines(),
        ElementsAre(String::Format("Throw AlreadyContainException(\"{{child}}\") [LoggerTest.cpp({})]", line + 3),
            String::Format("既に含まれています: {{child}}:operator ()[LoggerTest.cpp({})]", line + 5),
            String::Format("{{misuse}}: TestBody[LoggerTest.cpp({})]", line + 8)));
}

TEST(Exceptions, ForeignOnesAreNamedByTypeAndNotImplementedIsSilent)
{
    const Testing::LogCapture log;
    EXPECT_EQ(FormatException(std::out_of_range("far")), "std::out_of_range: far");
    // NOLINTNEXTLINE(bugprone-lambda-function-name): that name is what is tested.
    EXPECT_THAT([] { ZORLIN_NOT_IMPLEMENTED(); },
        ThrowsMessage<NotImplementedException>(StartsWith("operator ()[LoggerTest.cpp(")));
    EXPECT_THAT(log.GetLines(), IsEmpty());
}

TEST(SystemError, TextsEndInALineBreak)
{
    EXPECT_EQ(GetSystemErrorMessage(ENOENT), "No such file or directory\n");
    // An unknown code gives an empty text, without even the line break.
    EXPECT_EQ(GetSystemErrorMessage(123456), "");
}

TEST(Logger, ColoursTheConsoleByLevelAndObeysTheMask)
{
    internal::CaptureStdout();
    for (const int level : {0, 1, 2, 3, 5})
        Logger::Write(static_cast<LogLevel>(level), std::to_string(level));
    Logger::SetOutputMask(Logger::FileOutput);
    Logger::Error("masked");
    Logger::SetOutputMask(Logger::DefaultOutputMask);
    // Level 0 stays uncoloured, 5 prints nothing, and each colour is reset only after the line
    // break.
    EXPECT_EQ(internal::GetCapturedStdout(), "0\n\x1b[94m1\n\x1b[0m\x1b[93m2\n\x1b[0m\x1b[91m3\n\x1b[0m");
}

TEST(Logger, WritesStampedLinesStraightToADatedFile)
{
    const Testing::TemporaryFolder folder;
    Logger::SetLogDirectory(folder / "new/logs");
    Logger::WriteFormat("a{}c", "b");

    const auto files = FileSystem::GetFiles(Logger::GetLogDirectory());
    ASSERT_THAT(files, SizeIs(1));
    EXPECT_THAT(files[0].GetFileName(), MatchesRegex("log_[0-9]{8}_[0-9]{6}\\.txt"));
    // No flush or close is asked for before this read, so the line must already be in the file.
    const String content = FileSystem::ReadAllBytes(files[0]);
    EXPECT_THAT(content, MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9:]{8}\\.[0-9]{3}\tabc\n"));

    EXPECT_THROW(Logger::SetLogDirectory(files[0] / "below"), FileSystemException);
    Logger::Error("after the old file was closed");
    EXPECT_EQ(FileSystem::ReadAllBytes(files[0]), content);
}

TEST(MessageList, KeepsAndLogsWholeLinesFromManyThreads)
{
    const Testing::LogCapture log;
    const String text(300, 'x');
    MessageList messages;
    {
        // Leaving this block joins the threads, so the checks below see all 4 * 100 = 400 entries.
        std::vector<std::jthread> threads;
        for (int index = 0; index < 4; ++index) {
            threads.emplace_back([&] {
                for (int count = 0; count < 100; ++count)
                    messages.AddError(text);
            });
        }
    }
    EXPECT_THAT(messages.GetEntries(), AllOf(SizeIs(400), Each(MessageList::Entry{LogLevel::Error, text})));
    EXPECT_THAT(log.GetLines(), AllOf(SizeIs(400), Each(text)));
}
