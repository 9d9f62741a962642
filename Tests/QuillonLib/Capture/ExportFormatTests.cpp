/*
 * Checks how an export's bitrate is picked: the list entry nearest to a wanted rate, and the
 * fallback rates while a container, its format or its bitrate is not set.
 */
#include "QuillonLib/Capture/ExportContainerFormat.h"

#include <gtest/gtest.h>

namespace Quillon {
namespace {

TEST(ExportFormat, TheNearestBitrateIsTheLowerOfTwo)
{
    ExportBitrateList bitrates;
    // -1 is no index, so a caller whose list may be empty must check for it first.
    EXPECT_EQ(FindNearestBitrate(bitrates, 1), -1);
    ExportVideoFromat_H264().GetBitrates(bitrates);
    // 325'000 lies 25'000 from both 300 and 350 kbps, and the tie goes to the lower. The distance
    // from INT_MIN to 300'000 does not fit in an int.
    for (const auto& [target, text] : {std::pair{0, "300 kbps"}, {325'000, "300 kbps"}, {325'001, "350 kbps"},
             {1'400'000, "1500 kbps"}, {20'000'000, "10000 kbps"}, {INT_MIN, "300 kbps"}})
        EXPECT_EQ(bitrates[FindNearestBitrate(bitrates, target)]->GetText(), text) << target;
}

TEST(ExportFormat, DefaultsStandInForWhateverIsNotChosen)
{
    const auto chosen = [](const ExportContainerFormat* container) {
        return std::pair(GetChosenVideoBitrate(container), GetChosenAudioBitrate(container));
    };
    const std::pair defaults(6'000'000, 192'000);
    const auto container = ExportContainerFormat_MP4::Create();
    EXPECT_EQ(chosen(nullptr), defaults);
    EXPECT_EQ(chosen(container.get()), defaults);

    Zorlin::List<std::shared_ptr<ExportVideoFormat>> videoFormats;
    Zorlin::List<std::shared_ptr<ExportAudioFormat>> audioFormats;
    container->GetVideoFormats(videoFormats);
    container->GetAudioFormats(audioFormats);
    container->SelectedVideoFormat = videoFormats.at(0);
    container->SelectedAudioFormat = audioFormats.at(0);
    EXPECT_EQ(chosen(container.get()), defaults);

    // The container's selected formats are the same objects as these list entries, so a bitrate
    // set here reaches it.
    videoFormats[0]->SelectedBitrate = Zorlin::MakePtr<ExportBitrate>(2'000'000);
    audioFormats[0]->SelectedBitrate = Zorlin::MakePtr<ExportBitrate>(128'000);
    EXPECT_EQ(chosen(container.get()), std::pair(2'000'000, 128'000));
}

}
}
