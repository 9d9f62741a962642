// Reads a deck, and saves the copies for the show and for the narrated export.

#include "Ostrel/Presentation/Ooxml/NarratedCopy.h"
#include "Ostrel/Presentation/Ooxml/ShowCopy.h"
#include "Ostrel/Presentation/PptSlideIds.h"
#include "Tests/Fuzz/Entries.h"
#include "Tests/Fuzz/XmlMutation.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Fuzzing {

using namespace Ostrel;
using namespace Ostrel::Ooxml;
using namespace Zorlin;

namespace {

// A later call with the same name replaces the file, so one input's deck does not pile up beside
// the next one's.
Path writeFile(StringRef name, StringRef bytes)
{
    Path file = GetHomeFolder() / name;
    FileSystem::WriteAtomically(file, bytes);
    return file;
}

List<EmbeddedSlideAudio> makeNarration(const Deck& deck)
{
    // Being static, the file is written on the first call only, and the records of later inputs
    // name it again.
    static const String sound = writeFile("sound.wav", "RIFF").ToString();
    List<EmbeddedSlideAudio> records;
    for (const PowerPointSlide& slide : deck.slides) {
        records.Add({.duration = 10, .audios = {{1, sound}}, .musicFile = sound, .musicSlideCount = 1});
        // One delay for each click: a slide with three clicks gets 0.5 three times.
        records.back().clickDelays.resize(slide.GetClickCount(), 0.5);
    }
    return records;
}

}

void Consume(StringRef input)
{
    ReadPptSlideIds(input);

    const Package package(writeFile("deck.pptx", ToZip(input)));
    // Not wrapped in Attempt: a deck refused here ends the run for this input, as there is nothing
    // to save.
    const Deck deck = ReadDeck(package);
    for (const PowerPointSlide& slide : deck.slides)
        slide.ToValue();

    const Path copy = GetHomeFolder() / "copy.pptx";
    if (!deck.slides.IsEmpty())
        Attempt([&] { SaveShowCopy(package, deck, copy); });
    // The inner Attempt lets the next sound be read after one is refused; the outer one covers the
    // search itself.
    Attempt([&] {
        for (const SlideSound& sound : FindSlideSounds(package, deck))
            Attempt([&] { package.ReadBytes(sound.Name); });
    });
    // If this throws, the input counts as refused and the check below is skipped. A copy that was
    // saved must be readable.
    SaveNarratedCopy(package, deck, makeNarration(deck), copy);
    RequireSuccess("reading the narrated copy", [&] { ReadDeck(Package(copy)); });
}

String Mutate(StringRef input, Random& random)
{
    auto entries = SplitEntries(input);
    if (IsZip(input) || entries.empty() || OneIn(20, random))
        return MutateBytes(input);

    // The larger of two, for most parts hold next to nothing.
    String& first = Pick(entries, random).second;
    // Both picks may hit the same entry, which is then simply the one changed.
    String& second = Pick(entries, random).second;
    String& part = first.size() > second.size() ? first : second;
    part = MutateXml(part, random);
    return JoinEntries(entries);
}

}
