/*
 * Checks the streams over memory and files, and the line reader on top of them, by what they
 * return and by the bytes left behind. The file tests work in temporary folders, apart from one
 * that writes to /dev/full. The random test runs a FileStream beside a plain string and position
 * that serve as its model, and compares the two after each step.
 */
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/StreamReader.h"

#include <gmock/gmock.h>
#include <random>

using namespace Zorlin;
using namespace testing;

TEST(MemoryStream, EndsWhereTheLastWriteEndedAndZeroesGaps)
{
    MemoryStream stream;
    stream.WriteString("0123456789");
    stream.Seek(2, SeekOrigin::Begin);
    // Writing in the middle cuts off what followed: one byte at position 2 leaves a length of 3,
    // not 10.
    stream.WriteByte('x');
    EXPECT_EQ(stream.GetView(), "01x");

    // Two past the end of 3 is position 5, so "y" makes the length 6 and bytes 3 and 4 become
    // zero. Seeking alone adds nothing, as the empty read shows.
    stream.Seek(2, SeekOrigin::End);
    stream.WriteByte('y');
    stream.Seek(100'000, SeekOrigin::Current);
    EXPECT_EQ(stream.ReadToEnd(), "");
    stream.WriteByte('z');
    EXPECT_EQ(stream.GetView(), String("01x\0\0y", 6) + String(100'000, '\0') + "z");

    // A seek before the beginning is accepted here, and it is the next write that throws.
    stream.Seek(-1, SeekOrigin::Begin);
    EXPECT_THROW(stream.WriteString("ab"), OutOfRangeException);
}

TEST(MemoryStream, NeverWritesBeyondAFixedBlockNorIntoAConstantOne)
{
    String block = "abcdefgh";
    MemoryStream fixed(block.data(), 6);
    fixed.Seek(4, SeekOrigin::Begin);
    // From position 4 only two of the four bytes fit into the 6, and the "gh" behind them must
    // survive.
    EXPECT_EQ(fixed.Write("1234", 4), 2U);
    EXPECT_EQ(MemoryStream(block.c_str(), 6).Write("1234", 4), 0U);
    EXPECT_EQ(block, "abcd12gh");
}

TEST(FileStream, OpensByMode)
{
    const Testing::TemporaryFolder folder;
    const auto afterWriting = [&](FileMode mode) {
        const auto path = folder.Write("file", "0123");
        // The temporary stream is destroyed at the end of this statement, so its buffered byte is
        // in the file before it is read back.
        FileStream(path, mode).WriteString("x");
        return Testing::ReadFile(path);
    };
    EXPECT_EQ(afterWriting(FileMode::Write), "x");
    EXPECT_EQ(afterWriting(FileMode::ReadWrite), "x123");
    EXPECT_THROW(afterWriting(FileMode::Read), IOException);
    EXPECT_EQ(afterWriting(FileMode::Append), "0123x");

    FileStream appending(folder / "file", FileMode::Append);
    appending.WriteByte('y');
    // The last call above left the five bytes "0123x". The position already counts the new byte,
    // but the length does not yet.
    EXPECT_EQ(appending.GetLength(), 5U);
    EXPECT_EQ(appending.GetPosition(), 6U);
}

TEST(FileStream, ReportsFailures)
{
    const Testing::TemporaryFolder folder;
    EXPECT_THAT([&] { FileStream(folder / "missing", FileMode::Read); },
        Throws<IOException>(testing::Property(&IOException::GetCode, ENOENT)));
    EXPECT_THROW(FileStream(folder.GetPath(), FileMode::Read), IOException);

    FileStream full("/dev/full", FileMode::Write);
    EXPECT_THROW(full.Seek(-1, SeekOrigin::Begin), IOException);
    // The device refuses data only when it is really written, so the buffered byte is accepted and
    // the error appears in Close, after which the stream counts as closed.
    full.WriteByte(1);
    EXPECT_FAILURE(full.Close(), IOException, "No space left on device\n");
    EXPECT_FAILURE(full.WriteByte(1), InvalidOperationException, "ストリームが開かれていません");
}

TEST(FileStream, BufferingIsInvisibleUnderRandomUse)
{
    const Testing::TemporaryFolder folder;
    FileStream stream(folder / "file", FileMode::ReadWrite);
    std::mt19937 random(1);
    std::string model;
    std::size_t position = 0;

    for (int step = 0; step < 2000; ++step) {
        // Every tenth step may move up to 79,999 bytes and the others at most 299, which mixes
        // small buffered transfers with large ones.
        const std::size_t count = random() % (step % 10 == 0 ? 80'000 : 300);
        if (const auto action = random() % 3; action == 0) {
            const String data(count, static_cast<char>(step));
            stream.WriteString(data);
            // The position never passes the model's end, so replace overwrites what is there and
            // appends the rest.
            model.replace(position, count, data);
            position += count;
        } else if (action == 1) {
            String data(count, '\0');
            data.resize(stream.Read(data.data(), count));
            ASSERT_TRUE(data == model.substr(position, count)) << "step " << step;
            position += data.size();
        } else {
            // The + 1 lets the seek reach the very beginning and avoids a division by zero while
            // the model is empty.
            const auto back = static_cast<std::int64_t>(random() % (model.size() + 1));
            stream.Seek(-back, SeekOrigin::End);
            position = model.size() - back;
        }
        ASSERT_EQ(stream.GetPosition(), position);
    }
    stream.Close();
    EXPECT_TRUE(Testing::ReadFile(folder / "file") == model);
}

TEST(StreamReader, ReadsLines)
{
    const String longLine(5000, 'x');
    // Fifteen bytes put the CR at offset 15 and the LF at 16, so a pair split at a 16-byte
    // boundary must still end just one line.
    const String fillsFirstChunkUpToCr(15, 'y');
    const std::pair<String, List<String>> cases[] = {
        {"\xEF\xBB\xBFx\r\n\nb\r", {"x", "", "b"}},
        {"\xEF\xBB", {"\xEF\xBB"}},
        {longLine + "\n日本語\n", {longLine, "日本語"}},
        {fillsFirstChunkUpToCr + "\r\nz", {fillsFirstChunkUpToCr, "z"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        MemoryStream stream(text.c_str(), text.size());
        StreamReader reader(stream);
        List<String> lines;
        while (reader.Peek() != -1)
            lines.Add(reader.ReadLine());
        EXPECT_EQ(lines, expected);
        // At the end Read gives 0, whereas Peek gives -1.
        EXPECT_EQ(reader.Read(), 0);
    }
}
