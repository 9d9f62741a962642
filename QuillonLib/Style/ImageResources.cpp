/*
 * Loads the shared icons from the image folder and keeps them in a single instance. A table pairs
 * each icon member with its file name, and Load walks that table, passing each file through
 * LoadImageFile, which decodes it and prepares it for drawing. CreateInstance has to come first,
 * then Load, and only then do the icons that GetInstance gives access to hold images. The decoding
 * functions do not touch the instance, so they also work before it exists and for other image
 * files.
 */
#include "QuillonLib/Style/ImageResources.h"

#include "QuillonLib/Base/FileNotFoundException.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLoader.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// Ties a file to the member that receives it. The pointer to member names a field of the class
// rather than of one object, so the table can be a constant that exists before the instance does.
struct Slot {
    ImageResources::Icon ImageResources::*icon;
    const char* fileName;
};

// A new icon needs both a member in the class and a row here. A member without a row compiles and
// simply stays null after Load.
constexpr Slot Slots[] = {
    {&ImageResources::Click, "click.png"},
    {&ImageResources::Wait, "wait.png"},
    {&ImageResources::SeIcon, "se-icon.png"},
    {&ImageResources::SeIconWait, "se-icon-wait.png"},
    {&ImageResources::KntAccent, "knt-accent.png"},
    {&ImageResources::KntIntonation, "knt-intonation.png"},
    {&ImageResources::KntDuration, "knt-duration.png"},
    {&ImageResources::FolderSolid, "folder-solid.png"},
    {&ImageResources::FolderOpen, "folder-open.png"},
    {&ImageResources::CirclePlaySolid, "circle-play-solid.png"},
    {&ImageResources::VoiceIcon, "voice-icon.png"},
    {&ImageResources::EmotionIcon, "emotion-icon.png"},
    {&ImageResources::Se2Icon, "se2-icon.png"},
    {&ImageResources::FilterIcon, "filter-icon.png"},
    {&ImageResources::ZoomIcon, "zoom-icon.png"},
    {&ImageResources::MuteIcon, "mute-icon.png"},
    {&ImageResources::OnSoundIcon, "on-sound-icon.png"},
    {&ImageResources::SaveIcon, "save-icon.png"},
    {&ImageResources::ExportIcon, "export-icon.png"},
    {&ImageResources::PlaySlideIcon, "play-slide-icon.png"},
    {&ImageResources::PlayAllIcon, "play-all-icon.png"},
    {&ImageResources::OpenPptIcon, "open-ppt-icon.png"},
    {&ImageResources::UpdateIcon, "update-icon.png"},
    {&ImageResources::InsertWaitIcon, "insert-wait-icon.png"},
    {&ImageResources::UndoIcon, "undo-icon.png"},
    {&ImageResources::RedoIcon, "redo-icon.png"},
    {&ImageResources::PlayIcon, "play-icon.png"},
    {&ImageResources::PauseIcon, "pause-icon.png"},
    {&ImageResources::StopIcon, "stop-icon.png"},
    {&ImageResources::BackwardIcon, "backward-icon.png"},
    {&ImageResources::CollapseFrameIcon, "collapse-frame-icon.png"},
    {&ImageResources::ExpandFrameIcon, "expand-frame-icon.png"},
    {&ImageResources::SettingIcon, "setting-icon.png"},
    {&ImageResources::ResetScriptIcon, "reset-script-icon.png"},
    {&ImageResources::GrabDots, "grab-dots.png"},
    {&ImageResources::TriangleExclamation, "triangle-exclamation.png"},
    {&ImageResources::CircleExclamation, "circle-exclamation.png"},
    {&ImageResources::SlideSeMark, "slide-se-mark.png"},
    {&ImageResources::HomeIcon, "home-icon.png"},
    {&ImageResources::ArrowUp, "arrow-up.png"},
    {&ImageResources::ChevronRight, "chevron-right.png"},
    {&ImageResources::AllCheckIcon, "all-check-icon.png"},
    {&ImageResources::AllUncheckIcon, "all-uncheck-icon.png"},
    {&ImageResources::SwapIcon, "swap-icon.png"},
    {&ImageResources::ListCheckIcon, "list-check-icon.png"},
    {&ImageResources::DownLongIcon, "down-long-icon.png"},
    {&ImageResources::ArrowLeftIcon, "arrow-left-icon.png"},
    {&ImageResources::ArrowRightIcon, "arrow-right-icon.png"},
    {&ImageResources::CaseSensitiveIcon, "case-sensitive-icon.png"},
    {&ImageResources::ReplaceNextIcon, "replace-next-icon.png"},
    {&ImageResources::ReplaceAllIcon, "replace-all-icon.png"},
    {&ImageResources::CloseIcon, "close-icon.png"},
    {&ImageResources::PlusIcon, "plus-icon.png"},
    {&ImageResources::TrashIcon, "trash-icon.png"},
    {&ImageResources::WindowLogo, "window-logo.png"},
    {&ImageResources::Logo, "logo.png"},
};

// No lock guards this pointer, so creating, destroying and getting the instance must not overlap
// between threads.
std::unique_ptr<ImageResources> instance;

}

ImageResources& ImageResources::CreateInstance()
{
    // A second call hands back the existing instance with whatever icons it has loaded, rather
    // than emptying them.
    if (!instance)
        instance = std::make_unique<ImageResources>();
    return *instance;
}

void ImageResources::DestroyInstance()
{
    // References handed out earlier dangle from here on. GetInstance throws again until
    // CreateInstance makes a new instance, whose icons need another Load.
    instance.reset();
}

ImageResources& ImageResources::GetInstance()
{
    if (!instance)
        ZORLIN_THROW(InvalidOperationException("Not initialized"));
    return *instance;
}

void ImageResources::Load()
{
    const Path folder = GetImageFolder();
    // Icons are assigned one by one in table order. If the third file fails, the first two are
    // already replaced and the rest keep their former value, null on a first load.
    for (const Slot& slot : Slots)
        this->*slot.icon = LoadImageFile(folder / slot.fileName);
}

Path GetImageFolder()
{
    // Starts from the executable's folder, so the images are found whatever the current directory
    // is.
    return FileSystem::GetExecutableDirectory() / "images";
}

Ptr<Bitmap32> DecodeImageFile(const Path& path)
{
    // Tested before opening, so that a missing file, or a folder of that name, is reported as not
    // found rather than as a general read error.
    if (!FileSystem::IsFile(path))
        ZORLIN_THROW(FileNotFoundException(path.ToString()));
    FileStream file(path, FileMode::Read);
    // A null decoder means that the format was not recognised, and becomes an exception that names
    // the file.
    const auto decoder = BitmapLoader::Create(file);
    if (!decoder)
        ZORLIN_THROW(InvalidFormatException(path.ToString()));

    auto bitmap = MakePtr<Bitmap32>();
    decoder->Load(file, *bitmap);
    return bitmap;
}

Ptr<DrawableBitmap> LoadImageFile(const Path& path)
{
    const auto bitmap = DecodeImageFile(path);
    // Multiplies the colours by their alpha in place: white at alpha 128 goes from 255 to about
    // 128 in each channel. The bitmap was freshly made by DecodeImageFile, so no one else sees the
    // change. Doing it twice would darken translucent edges.
    bitmap->PremultiplyAlpha();
    return MakePtr<DrawableBitmap>(bitmap);
}

}
