/*
 * Checks where the editor takes its pictures from: a recorded preview video, or the slide images
 * stored with the project. The constructor writes images, video and log into the data folder of
 * `made`, and the tests then flip the preference or damage, relabel or remove one of these files
 * around a call of openMade. waitForPictures runs the GUI loop until the slide view and both
 * thumbnails have the expected sizes. The video is 64x48 and the images are 32x24, so the size
 * alone tells which source was used.
 */
#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"

namespace Quillon {
namespace {

constexpr SizeI VideoSize{64, 48};
constexpr SizeI ImageSize{32, 24};

// Two slides with their images, and a preview video that shows the first in black and the second in white.
class PreviewVideoTest : public EditorTest {
protected:
    PreviewVideoTest()
    {
        FileSystem::CreateDirectories(made->GetSlideImageDir());
        RunFFmpeg("-f lavfi -i color=s=32x24 -frames:v 2", (made->GetSlideImageDir() / "Slide%d.png").ToString());
        // Two seconds long: black at first, and negated to white from 1 s on. The comma in gte is
        // escaped because ffmpeg would otherwise end the filter there.
        RunFFmpeg("-f lavfi -i color=black:s=64x48:d=2 -vf negate=enable=gte(t\\,1) -pix_fmt yuv420p",
            made->GetPreviewVideoPath().ToString());
        // Slide 1 lies at 0.2 to 0.8 s, within the black second, and slide 2 at 1.2 to 1.8 s,
        // within the white one.
        FileSystem::WriteAtomically(
            made->GetPreviewLogPath(), "0.2,,EndTransition\n0.8,,NextSlide\n1.2,,EndTransition\n1.8,,NextSlide\n");
        env.GetPreferences().SetIsSlideListImageUsePreviewVideo(true);
    }

    void openMade() { editor = OpenEditor(made, env.Folder / "made.qln"); }

    // Until the slide view and all thumbnails have pictures of those sizes.
    bool waitForPictures(SizeI view, SizeI thumbnails)
    {
        const auto hasSize = [](const auto& picture, SizeI size) { return picture && picture->GetSize() == size; };
        return gui.RunUntil([&] {
            return hasSize(editor->LastPreviewImage(), view) && hasSize(slide(0)->Thumbnail, thumbnails)
                && hasSize(slide(1)->Thumbnail, thumbnails);
        });
    }

    const ProjectPtr made = MakeProject({{{"[1秒]"}}, {{"[1秒]"}}});
};

TEST_F(PreviewVideoTest, ThumbnailsComeFromTheVideoWhenThePreferenceSaysSoOrTheImagesAreLost)
{
    openMade();
    ASSERT_TRUE(waitForPictures(VideoSize, VideoSize));
    EXPECT_EQ(MeasureDifference(*slide(0)->Thumbnail, Bitmap32(VideoSize)), 0);
    EXPECT_EQ(MeasureDifference(*slide(1)->Thumbnail, Bitmap32(VideoSize, {255, 255, 255, 255})), 0);

    env.GetPreferences().SetIsSlideListImageUsePreviewVideo(false);
    editor->StartUpdateSlideThumbnailes();
    EXPECT_TRUE(waitForPictures(VideoSize, ImageSize));

    // The preference is still off, so one lost image is enough to bring both thumbnails back to
    // the video.
    FileSystem::RemoveFile(made->GetSlideImageDir() / "Slide2.png");
    editor->StartUpdateSlideThumbnailes();
    EXPECT_TRUE(waitForPictures(VideoSize, VideoSize));
}

TEST_F(PreviewVideoTest, AVideoThatWasCutShortIsReportedAndTheSlideImagesAreShown)
{
    const Path video = made->GetPreviewVideoPath();
    FileSystem::WriteAtomically(video, FileSystem::ReadAllBytes(video).substr(0, 200));
    openMade();
    EXPECT_EQ(editor->GetMessages().GetEntries().size(), 1u);
    EXPECT_FALSE(editor->GetPreviewVideoSize());
    EXPECT_TRUE(waitForPictures(ImageSize, ImageSize));
}

// A copy of the project shares its data folder, and may have recorded the video there of another deck.
TEST_F(PreviewVideoTest, AVideoOfAnotherDeckIsNotUsed)
{
    // The first test sets no digest, writes no record and still gets its video. Once a digest is
    // set, the record must exist and carry the same one, as the three openings show.
    made->PptSlideFileDigest = "of the project's deck";
    const Path record = GetPreviewVideoDeckRecord(made->GetPreviewVideoPath());
    RecordPictureDeck(record, "/elsewhere/Made.pptx", 1, "of another deck");
    openMade();
    EXPECT_FALSE(editor->GetPreviewVideoSize());
    EXPECT_TRUE(waitForPictures(ImageSize, ImageSize));

    ForgetPictureDeck(record);
    openMade();
    EXPECT_FALSE(editor->GetPreviewVideoSize()) << "as after a recording that was killed";

    RecordPictureDeck(record, "/elsewhere/Made.pptx", 1, made->PptSlideFileDigest);
    openMade();
    EXPECT_TRUE(editor->GetPreviewVideoSize());
}

TEST_F(PreviewVideoTest, AVideoWithoutItsLogIsNotUsed)
{
    // Unlike the video that was cut short, a missing log is passed over without a message.
    FileSystem::RemoveFile(made->GetPreviewLogPath());
    openMade();
    EXPECT_FALSE(editor->GetPreviewVideoSize());
    EXPECT_THAT(editor->GetMessages().GetEntries(), IsEmpty());
    EXPECT_TRUE(waitForPictures(ImageSize, ImageSize));
}

}
}
