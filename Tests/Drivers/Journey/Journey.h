#pragma once

#include "Tests/Support/App/SprevikDriver.h"
#include "ZorlinCore/Files/Path.h"

namespace Testing {

// A first use of the real program, with the mouse and the keyboard alone. It needs a private desktop whose home folder
// has not seen the program before.
class Journey {
public:
    // What it leaves behind, beside a screenshot of each step.
    struct Files {
        explicit Files(const Zorlin::Path& folder)
            : Folder(folder)
        {
        }

        Zorlin::Path Folder;
        Zorlin::Path Project = Folder / "project.qln";
        Zorlin::Path Video = Folder / "video.mp4";
        Zorlin::Path NarratedCopy = Folder / "narrated.pptx";
    };

    // What it adds to the first slide: a second line with an effect, and music. Both sounds are shipped ones.
    static constexpr const char* TypedLine = "こんにちは、今日はいい天気ですね。";
    static constexpr const char* Effect = "チャイム.wav";
    static constexpr const char* Music = "やすらぎ.wav";

    enum class Narration { Whole, FirstLines };

    Journey(Zorlin::Path deck, Files files, Narration narration = Narration::Whole);

    // Throws std::runtime_error, with the program's log, when a step does not go as it should.
    void Run();

private:
    using Value = Zorlin::Property::Value;

    void step(Zorlin::StringRef name, void (Journey::*action)());

    void import();
    void readGuide();
    void typeLine();
    void changeAccent();
    void addEffect();
    void addMusic();
    void preview();
    void save();
    void reopen();
    void shorten();
    void record();
    void exportNarratedCopy();

    void start(const Zorlin::Path& file);
    void quit();
    void chooseFromMenu(Zorlin::StringRef menu, Zorlin::StringRef item);
    void chooseSound(const Zorlin::String& list, Zorlin::StringRef name);
    Zorlin::Vector2I getRowCenter(Zorlin::StringRef list, Zorlin::StringRef rectsKey, std::size_t row);
    void declineFolder(const Zorlin::Path& writtenFile);
    void takeScreenshot(Zorlin::StringRef name);

    const Zorlin::Path m_deck;
    const Files m_files;
    const Narration m_narration;
    std::optional<SprevikDriver> m_program;
    int m_screenshotCount = 0;
};

}
