#pragma once

#include "Ostrel/Presentation/SlideSound.h"
#include "Ostrel/Utility/WindowHandle.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Property/Value.h"

#include <functional>

namespace Ostrel {

/// An open presentation, for one thread at a time. It may outlive its manager, and is closed when it is destroyed.
/// Drawing and playing need the presentation program, and throw ComException when that fails, hangs or dies.
class PowerPointPresentation {
public:
    virtual ~PowerPointPresentation() = default;

    /// Hidden slides count.
    virtual int GetSlideCount() const = 0;
    /// "SlideWidth" and "SlideHeight" in points, the file's "LastWriteTime", and "Slides" (see PowerPointSlide).
    virtual Zorlin::Property::Value ToValue() const = 0;
    /// Writes "Slide{}.png" for each slide number, hidden slides too, of exactly this size in pixels. `checkpoint`,
    /// when given, throws once the images are no longer wanted; it is called often, also from another thread and while
    /// the program draws, and what it throws ends the work within a second, with no image written and nothing left of
    /// the work, and passes through. The copy of the file that the program draws is written first, by this class;
    /// `drawingBegins`, when given, is called once it is whole, as the program starts to draw.
    virtual void ExportSlideImages(const Zorlin::Path& folder, int width, int height,
        const std::function<void()>& checkpoint = {}, const std::function<void()>& drawingBegins = {})
        = 0;
    /// Whether its show plays sounds of the slides' own: those of transitions or of effects.
    virtual bool PlaysSoundsOfItsOwn() const = 0;
    /// Those sounds, each once, without their bytes. The show plays each as it is unless it is replaced.
    virtual Zorlin::List<SlideSound> GetSoundsOfItsOwn() const = 0;
    /// The bytes of the sound of that name, as the file keeps them. Throws Zorlin::InvalidFormatException for one that
    /// cannot be unpacked or is larger than the deck's reader reads (Ooxml::Package::LargestPart).
    virtual Zorlin::String ReadSoundOfItsOwn(const Zorlin::String& name) const = 0;
    /// Has the next show play the bytes of `file` in place of the sound of that name, such as a form of it that the
    /// show's program can play. `file` is read when the show starts, so a sound of minutes never waits in memory.
    /// The presentation's own file is not changed.
    virtual void ReplaceSoundOfItsOwn(const Zorlin::String& name, const Zorlin::Path& file) = 0;

    /// Makes the next show play the hidden slides too.
    virtual void SetAllSlidesShow() = 0;
    /// Makes the next show wait for clicks, whatever timings the slides have.
    virtual void SetAdvaneModeToClick() = 0;

    /// Starts the show in a window of the rectangle's size in pixels (or, for an empty one, 720 pixels high) on a
    /// display of its own. Returns as the first slide begins. While the show's copy of the file is written and the
    /// program starts, loads and starts the show, `isCancelled` (which may be empty) is asked at least every 50 ms;
    /// once it answers true, the program is ended, the copy removed and ComException thrown within a second, whatever
    /// the program does, even when it has stopped.
    virtual void RunSlideShow(const Zorlin::RectI& rect, std::function<bool()> isCancelled) = 0;
    virtual bool IsSlideShowActive() = 0;

    // These need a show, and throw Zorlin::InvalidOperationException without one.

    virtual WindowHandle GetSlideShowWindowHandle() = 0;
    /// Exactly one click: on return either the click index has grown by one or the position has moved on. The effects
    /// then play in real time. A click on an effect waits for the end of the slide's transition.
    virtual void NextSlide() = 0;
    /// The slide number, from 1 and counting hidden slides. After the last slide it is the slide count plus one, and
    /// the window stays, black.
    virtual int SlideShowCurrentPosition() = 0;
    /// The clicks made on the current slide.
    virtual int SlideShowCurrentClickIndex() = 0;

    /// Ends the show and releases the file; nothing is saved. Drawing or playing afterwards is an invalid operation.
    virtual void Close() = 0;
    /// Ends the program that plays the show at once, without a word to it, so that a call into it that waits, such as
    /// one that a stopped program would never answer, fails soon after. Any thread may call it, also during another
    /// call; the presentation is then of use only to be closed. Does nothing without a show.
    virtual void EndShowProgram() = 0;
};

}
