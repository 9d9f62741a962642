#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "Ostrel/Presentation/Ooxml/Deck.h"
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Presentation/PresentationProgram.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <map>
#include <mutex>
#include <optional>

namespace Ostrel {

/// Reads the file itself, and hands copies of it to the presentation program to draw and play.
class PowerPointPresentationImpl final : public PowerPointPresentation {
public:
    /// `checkpoint` is asked while a ".ppt" is copied and converted; see PresentationProgram.
    PowerPointPresentationImpl(
        const PresentationProgram& program, const Zorlin::Path& file, const std::function<void()>& checkpoint = {});

    int GetSlideCount() const override { return m_deck.slides.Count(); }
    Zorlin::Property::Value ToValue() const override;
    void ExportSlideImages(const Zorlin::Path& folder, int width, int height, const std::function<void()>& checkpoint,
        const std::function<void()>& drawingBegins) override;
    bool PlaysSoundsOfItsOwn() const override;
    Zorlin::List<SlideSound> GetSoundsOfItsOwn() const override;
    Zorlin::String ReadSoundOfItsOwn(const Zorlin::String& name) const override;
    void ReplaceSoundOfItsOwn(const Zorlin::String& name, const Zorlin::Path& file) override;

    void SetAllSlidesShow() override;
    void SetAdvaneModeToClick() override;
    void RunSlideShow(const Zorlin::RectI& rect, std::function<bool()> isCancelled) override;
    bool IsSlideShowActive() override { return m_show && m_show->IsActive(); }
    WindowHandle GetSlideShowWindowHandle() override { return show().GetWindow(); }
    void NextSlide() override { show().Click(); }
    int SlideShowCurrentPosition() override { return show().GetPosition(); }
    int SlideShowCurrentClickIndex() override { return show().GetClickIndex(); }

    void Close() override;
    void EndShowProgram() override;

    /// Writes a ".pptx" file that plays by itself; see PackageCopy::SaveAs for `checkpoint`.
    void SaveNarratedCopy(const Zorlin::List<EmbeddedSlideAudio>& records, const Zorlin::Path& file,
        const std::function<void()>& checkpoint = {}) const;

private:
    void readPptx(const Zorlin::Path& file);
    void readPpt(const Zorlin::Path& file, const std::function<void()>& checkpoint);
    const Ooxml::Package& package() const;
    SlideShow& show();
    void endShow();

    PresentationProgram m_program;
    std::int64_t m_lastWriteTime;
    std::optional<Ooxml::Package> m_package;
    Ooxml::Deck m_deck;
    /// The files that the show plays in place of sounds of the file, by their parts.
    std::map<Zorlin::String, Zorlin::Path> m_showSounds;
    std::optional<Zorlin::TemporaryDirectory> m_showFolder;
    /// Held to change m_show, and by EndShowProgram, which may come from another thread.
    std::mutex m_showMutex;
    std::unique_ptr<SlideShow> m_show;
};

}
