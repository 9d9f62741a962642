#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/DrawableBitmap.h"

namespace Quillon {

/// The icons that all views share. They are loaded once at start-up and used on the GUI thread from then on.
class ImageResources {
public:
    using Icon = Zorlin::Ptr<Zorlin::DrawableBitmap>;

    /// Makes the one instance, with every icon still null, unless it exists.
    static ImageResources& CreateInstance();
    static void DestroyInstance();

    /// Throws InvalidOperationException while there is none.
    static ImageResources& GetInstance();

    /// Reads every icon from the program's image folder. Stops at the first that LoadImageFile cannot read.
    void Load();

    Icon Click;
    Icon Wait;
    Icon SeIcon;
    Icon SeIconWait;
    Icon KntAccent;
    Icon KntIntonation;
    Icon KntDuration;
    Icon FolderSolid;
    Icon FolderOpen;
    Icon CirclePlaySolid;
    Icon VoiceIcon;
    Icon EmotionIcon;
    Icon Se2Icon;
    Icon FilterIcon;
    Icon ZoomIcon;
    Icon MuteIcon;
    Icon OnSoundIcon;
    Icon SaveIcon;
    Icon ExportIcon;
    Icon PlaySlideIcon;
    Icon PlayAllIcon;
    Icon OpenPptIcon;
    Icon UpdateIcon;
    Icon InsertWaitIcon;
    Icon UndoIcon;
    Icon RedoIcon;
    Icon PlayIcon;
    Icon PauseIcon;
    Icon StopIcon;
    Icon BackwardIcon;
    Icon CollapseFrameIcon;
    Icon ExpandFrameIcon;
    Icon SettingIcon;
    Icon ResetScriptIcon;
    Icon GrabDots;
    Icon TriangleExclamation;
    Icon CircleExclamation;
    Icon SlideSeMark;
    Icon HomeIcon;
    Icon ArrowUp;
    Icon ChevronRight;
    Icon AllCheckIcon;
    Icon AllUncheckIcon;
    Icon SwapIcon;
    Icon ListCheckIcon;
    Icon DownLongIcon;
    Icon ArrowLeftIcon;
    Icon ArrowRightIcon;
    Icon CaseSensitiveIcon;
    Icon ReplaceNextIcon;
    Icon ReplaceAllIcon;
    Icon CloseIcon;
    Icon PlusIcon;
    Icon TrashIcon;
    Icon WindowLogo;
    Icon Logo;
};

Zorlin::Path GetImageFolder();

/// An image with straight alpha. Throws FileNotFoundException, IOException or InvalidFormatException.
Zorlin::Ptr<Zorlin::Bitmap32> DecodeImageFile(const Zorlin::Path& path);

/// The same image, ready to be drawn.
Zorlin::Ptr<Zorlin::DrawableBitmap> LoadImageFile(const Zorlin::Path& path);

}
