/*
 * Builds a small archive with libzip and reads it back through ZipReader from a MemoryStream.
 * makeArchive fixes the order of the seven entries, and the tests rely on it, since they pick
 * entries by index. One test reads the intact archive and entries with false sizes, one gives
 * bytes that are no archive, and one damages each byte in turn.
 */
#include "ZorlinCore/Files/ZipReader.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <zip.h>

using namespace Zorlin;
using namespace testing;

namespace {

const String Stored = "stored content";
// The long run of one letter makes the compressed size surely smaller than the real one.
const String Deflated = String(100'000, 'd') + "end";

String makeArchive()
{
    const Testing::TemporaryFolder folder;
    zip_t* archive = zip_open((folder / "a.zip").c_str(), ZIP_CREATE, nullptr);
    const auto add = [&](const char* name, StringRef content, int method) {
        // The source only points to the content, as its last argument is 0, so the content must
        // outlive zip_close, which is what reads it.
        const auto index
            = zip_file_add(archive, name, zip_source_buffer(archive, content.data(), content.size(), 0), 0);
        zip_set_file_compression(archive, index, method, 0);
    };
    add("音/stored", Stored, ZIP_CM_STORE);
    add("deflated", Deflated, ZIP_CM_DEFLATE);
    add("empty", "", ZIP_CM_STORE);
    // A folder by its name, then by the attributes of Unix and of MS-DOS alone.
    zip_dir_add(archive, "folder", 0);
    add("unix folder", "", ZIP_CM_STORE);
    // The number is the entry's place in the order of adding: the four before it have 0 to 3. The
    // Unix mode sits in the upper 16 bits, hence the shift.
    zip_file_set_external_attributes(archive, 4, 0, ZIP_OPSYS_UNIX, 0040755U << 16);
    add("dos folder", "", ZIP_CM_STORE);
    zip_file_set_external_attributes(archive, 5, 0, ZIP_OPSYS_DOS, 0x10);
    add("unix file", "", ZIP_CM_STORE);
    zip_file_set_external_attributes(archive, 6, 0, ZIP_OPSYS_UNIX, 0100644U << 16);
    zip_close(archive);
    return Testing::ReadFile(folder / "a.zip");
}

}

TEST(ZipReader, ListsAndUnpacks)
{
    const String bytes = makeArchive();
    MemoryStream stream(bytes.data(), bytes.size());
    // The reader must find the archive wherever the stream happens to stand.
    stream.Seek(5, SeekOrigin::Begin);
    const ZipReader reader(stream);

    const auto entries = reader.GetEntries();
    ASSERT_THAT(entries, SizeIs(7));
    // Told by their kind, not their size, which is 0 for an empty file too.
    List<bool> folders;
    for (const ZipEntry& entry : entries)
        folders.Add(entry.isFolder);
    EXPECT_EQ(folders, (List<bool>{false, false, false, true, true, true, false}));
    EXPECT_EQ(entries[0].name, "音/stored");
    EXPECT_LT(entries[1].compressedSize, entries[1].size);
    EXPECT_EQ(reader.ReadEntry(entries[0])->ReadToEnd(), Stored);
    EXPECT_EQ(reader.ReadEntry(entries[1])->ReadToEnd(), Deflated);
    EXPECT_EQ(reader.ReadEntry(entries[2])->GetLength(), 0U);
    // The seven entries have the indices 0 to 6, so 7 is the first that does not exist.
    EXPECT_FAILURE(reader.ReadEntry({.name = "", .index = 7}), InvalidOperationException, "failed to open entry");

    for (const std::uint64_t falseSize : {std::uint64_t{3}, std::uint64_t{1} << 60}) {
        ZipEntry entry = entries[1];
        entry.size = falseSize;
        EXPECT_FAILURE(reader.ReadEntry(entry), InvalidOperationException, "failed to read entry");
        // What is written for an entry that holds more than it claims stops one byte past the claim.
        MemoryStream written;
        EXPECT_FAILURE(reader.CopyEntry(entry, written), InvalidOperationException, "failed to read entry");
        // A claim of 3 gives 4 bytes, and the huge claim gives all 100,003, where the content runs
        // out.
        EXPECT_EQ(written.GetLength(), std::min<std::uint64_t>(falseSize + 1, Deflated.size()));
    }
}

TEST(ZipReader, RefusesWhatIsNoArchive)
{
    for (const String& bytes : {String("no archive, but long enough to be one"), String()}) {
        MemoryStream stream(bytes.data(), bytes.size());
        // Construction succeeds even on an empty stream, and the failure comes with the first use.
        const ZipReader reader(stream);
        EXPECT_FAILURE(reader.GetEntries(), InvalidOperationException, "zip is not opened");
        EXPECT_FAILURE(reader.ReadEntry({}), InvalidOperationException, "zip is not opened");
    }
}

TEST(ZipReader, DamageToAnyByteNeverYieldsWrongContent)
{
    const String original = makeArchive();
    int refusals = 0;
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
        String bytes = original;
        // XOR with a value other than zero changes the byte whatever it was, so no round tests an
        // intact copy.
        bytes[offset] ^= 0x55;
        MemoryStream stream(bytes.data(), bytes.size());
        const ZipReader reader(stream);
        // Each damaged copy must either give the right content or be refused with this one
        // exception type; another type would fail the test. Names are not compared, so damage to
        // them may pass unnoticed.
        try {
            for (const ZipEntry& entry : reader.GetEntries()) {
                const String content = reader.ReadEntry(entry)->ReadToEnd();
                const List<String> contents{Stored, Deflated, "", "", "", "", ""};
                EXPECT_TRUE(content == contents.at(entry.index)) << "offset " << offset;
            }
        } catch (const InvalidOperationException&) {
            ++refusals;
        }
    }
    // Without this the test would also pass if no damage were ever refused.
    EXPECT_GT(refusals, 0);
}
