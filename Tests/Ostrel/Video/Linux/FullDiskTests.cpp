/*
 * Writes an MP4 once to learn its size, then again under smaller file size limits that imitate a
 * full disk, expecting an exception each time.
 */
#include "Ostrel/Utility/HrException.h"
#include "Ostrel/Video/VideoFileWriter.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/ScopeGuard.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace Ostrel {
namespace {

void WriteMp4(const std::string& path)
{
    const Testing::Samples tone = Testing::MakeTone(1000, 30);
    const auto writer = VideoFileWriter::Create();
    writer->Open(path);
    const int stream = writer->AddAudioStream(MixerFormat, {});
    writer->BeginWriting();
    writer->WriteAudioSamples(stream, std::as_bytes(std::span(tone)), {});
    writer->Finalize();
}

TEST(VideoFileWriter, ReportsAFullDiskUpToTheLastByte)
{
    const Testing::TemporaryFolder folder;
    WriteMp4(folder / "whole.mp4");
    const size_t wholeSize = Testing::ReadFile(folder / "whole.mp4").size();

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // By default this signal ends the process; ignored, it lets a write beyond the limit fail with
    // EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const size_t room : {size_t{10}, wholeSize / 4, wholeSize - 1}) {
        // Only the soft limit drops, as an unprivileged process could not raise the hard one
        // again.
        const rlimit limited{room, usual.rlim_max};
        EXPECT_THROW(
            {
                const Zorlin::ScopeGuard restore([&] { setrlimit(RLIMIT_FSIZE, &usual); });
                setrlimit(RLIMIT_FSIZE, &limited);
                WriteMp4(folder / "cut.mp4");
            },
            HrException)
            << room;
    }
}

}
}
