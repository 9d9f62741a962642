/*
 * Changes where the sounds of slides and effects are read from, and the transitions that carry
 * them, before a presentation is saved. Two of the steps share visitSounds, which walks the pages
 * and writes back a sound when its visitor reports a change; their copies go into the caller's
 * folder, one for each source however often it is played. MoveSoundsIntoEffects instead adds audio
 * nodes to the animation tree. KeepSoundsOfCuts and PrepareSoundsForPpt are opposites for
 * transitions: the first turns a cut with a sound into a fade of no time, the second turns such a
 * fade back into a cut.
 */
#include "Ostrel/Presentation/Office/EffectSounds.h"

#include "Ostrel/Presentation/Office/AnimationNodes.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <algorithm>
#include <com/sun/star/animations/Audio.hpp>
#include <com/sun/star/animations/TransitionSubType.hpp>
#include <com/sun/star/animations/TransitionType.hpp>
#include <com/sun/star/animations/XAnimationNodeSupplier.hpp>
#include <com/sun/star/animations/XAudio.hpp>
#include <com/sun/star/animations/XCommand.hpp>
#include <com/sun/star/animations/XTimeContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/document/XStorageBasedDocument.hpp>
#include <com/sun/star/embed/ElementModes.hpp>
#include <com/sun/star/embed/XStorage.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/io/XStream.hpp>
#include <map>
#include <optional>
#include <osl/file.hxx>
#include <set>
#include <string_view>

namespace Ostrel::Office {

using namespace css::animations;
using namespace Zorlin;

// Searches depth first and returns the container that directly holds a command aimed at `shape`,
// not the command itself, so that a sound can be appended beside that command. The result is empty
// when no command targets the shape.
static AnimationNode findEffectThatPlays(const AnimationNode& container, const Reference<css::drawing::XShape>& shape)
{
    for (const AnimationNode& child : GetChildren(container)) {
        const Reference<XCommand> command(child, css::uno::UNO_QUERY);
        if (command.is() && As<css::drawing::XShape>(command->getTarget()) == shape)
            return container;
        if (const AnimationNode effect = findEffectThatPlays(child, shape); effect.is())
            return effect;
    }
    return {};
}

void MoveSoundsIntoEffects(const Reference<css::uno::XComponentContext>& context,
    const Reference<css::drawing::XDrawPage>& page, const EmbeddedSlideAudio& record)
{
    List<Path> files;
    for (const EmbeddedAudioEntry& audio : record.audios)
        files.Add(audio.file);
    // The order of `files` must match that of the shapes, with the music last. On a page of 5
    // shapes with two audios and music, `index` below starts at 5 - 3 = 2: shapes 2 and 3 get the
    // audios and shape 4 the music.
    if (record.HasMusic())
        files.Add(record.musicFile);

    // Their shapes are the last of the slide, in this order.
    sal_Int32 index = page->getCount() - files.Count();
    for (const Path& file : files) {
        const auto shape = As<css::drawing::XShape>(page->getByIndex(index++));
        const auto sound = Audio::create(context);
        sound->setSource(Any(ToUno(ToFileUrl(file))));
        As<XTimeContainer>(findEffectThatPlays(FindMainSequence(page), shape))->appendChild(As<XAnimationNode>(sound));
        // With its link emptied, the shape no longer refers to the file, which leaves the effect's
        // new audio node to play it.
        As<css::beans::XPropertySet>(shape)->setPropertyValue("MediaURL", Any(rtl::OUString()));
    }
}

namespace {

// Accepts ASCII letters, digits, dot, underscore and hyphen: "chime_2.wav" passes, "my tone.wav"
// fails for its space. Empty text is not plain either, so callers treat a missing extension like
// an odd one.
bool isPlain(StringRef text)
{
    return !text.empty() && std::ranges::all_of(text, [](char each) {
        return (each >= 'a' && each <= 'z') || (each >= 'A' && each <= 'Z') || (each >= '0' && each <= '9')
            || each == '.' || each == '_' || each == '-';
    });
}

bool isWave(const Path& file)
{
    char start[12] = {};
    FileStream stream(file, FileMode::Read);
    // A file shorter than 12 bytes is no wave. Bytes 4 to 7 hold a size and are not compared.
    return stream.Read(start, sizeof start) == sizeof start && std::string_view(start, 4) == "RIFF"
        && std::string_view(start + 8, 4) == "WAVE";
}

// The file that a slide's or an effect's sound plays; nothing for one that LibreOffice could not read, and so left as a
// name.
std::optional<Path> findSoundFile(const Any& sound)
{
    rtl::OUString url;
    rtl::OUString path;
    // A value that holds no string, or a URL that is not of a file, ends here, so both passes of
    // the renaming leave such a sound as it is.
    if (!(sound >>= url) || osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None)
        return std::nullopt;
    Path file(FromUno(path));
    return FileSystem::IsFile(file) ? std::optional(std::move(file)) : std::nullopt;
}

// The parts of a package are the same for names that differ only in case.
String toPartName(StringRef fileName)
{
    return String(fileName).ToLower();
}

// Works in two passes over the same sounds: Keep must have seen all of them before the first
// Rename. Otherwise a copy could claim a name that a later sound could have kept.
class PlainSoundNames {
public:
    explicit PlainSoundNames(const Path& folder)
        : m_folder(folder)
    {
    }

    // A sound whose name is plain keeps it, unless another file of that name keeps it already.
    void Keep(const Any& sound)
    {
        const std::optional<Path> file = findSoundFile(sound);
        if (!file || !isPlain(file->GetFileName()) || file->GetExtension().IsEmpty())
            return;
        // The first file to claim a part name holds it. After "/a/Ding.wav", another use of that
        // file finds its own path and is kept, while "/b/ding.wav" finds the other path and is
        // left for Rename.
        if (m_names.try_emplace(toPartName(file->GetFileName()), file->ToString()).first->second == file->ToString())
            m_kept.insert(file->ToString());
    }

    // Answers whether it changed the sound: a copy under a plain name that no other sound has, for each sound that does
    // not keep its own.
    bool Rename(Any& sound)
    {
        const std::optional<Path> file = findSoundFile(sound);
        if (!file || m_kept.contains(file->ToString()))
            return false;
        // The first lookup inserts an empty string, which means that no copy exists yet. Later
        // sounds from the same file find the path and share the copy.
        String& copy = m_copies[file->ToString()];
        if (copy.IsEmpty()) {
            const String extension = file->GetExtension();
            // An odd or missing extension is replaced by what the content shows, or dropped when
            // that is no wave. `newExtension` may point into `extension`, which therefore has to
            // stay alive beside it.
            const StringRef newExtension = isPlain(extension) ? StringRef(extension) : isWave(*file) ? "wav" : "";
            String name;
            // The empty `name` forces a first round. If "sound1.wav" is already taken, by a kept
            // sound or an earlier copy, the next round tries "sound2.wav".
            for (int number = 1; name.IsEmpty() || m_names.contains(toPartName(name)); ++number)
                name = String::Format("sound{}{}{}", number, newExtension.empty() ? "" : ".", newExtension);
            copy = (m_folder / name).ToString();
            // Entered so that the copy of the next file cannot get the same name.
            m_names.emplace(toPartName(name), copy);
            FileSystem::CopyFile(*file, copy);
        }
        sound <<= ToUno(ToFileUrl(copy));
        return true;
    }

private:
    const Path m_folder;
    /// The file of each name that the saved package will hold, by its part name.
    std::map<String, String> m_names;
    // Full paths of the files that keep their names, which Rename leaves alone.
    std::set<String> m_kept;
    // The path of the copy, by the full path of its source.
    std::map<String, String> m_copies;
};

// Each sound of the pages, that of a slide and those of its effects, as `visit` may change it.
template <typename Visit>
void visitSounds(const List<Reference<css::drawing::XDrawPage>>& pages, Visit visit)
{
    // A lambda cannot name itself, so it is handed to itself as `self` to descend into the
    // children.
    const auto visitEffects = [&](const auto& self, const AnimationNode& node) -> void {
        if (const Reference<XAudio> audio(node, css::uno::UNO_QUERY); audio.is()) {
            // `visit` works on a local value, so the node changes only if the answer is true.
            if (Any source = audio->getSource(); visit(source))
                audio->setSource(source);
        }
        for (const AnimationNode& child : GetChildren(node))
            self(self, child);
    };
    for (const Reference<css::drawing::XDrawPage>& page : pages) {
        const auto properties = As<css::beans::XPropertySet>(page);
        if (Any sound = properties->getPropertyValue("Sound"); visit(sound))
            properties->setPropertyValue("Sound", sound);
        visitEffects(visitEffects, As<XAnimationNodeSupplier>(page)->getAnimationNode());
    }
}

}

void KeepSoundsOfCuts(const List<Reference<css::drawing::XDrawPage>>& pages)
{
    for (const Reference<css::drawing::XDrawPage>& page : pages) {
        const auto properties = As<css::beans::XPropertySet>(page);
        rtl::OUString sound;
        sal_Int16 type = 0;
        // If the property yields no number, `type` stays 0 and the page counts as a cut.
        properties->getPropertyValue("TransitionType") >>= type;
        if (!(properties->getPropertyValue("Sound") >>= sound) || sound.isEmpty() || type != 0)
            continue;
        properties->setPropertyValue("TransitionType", Any(TransitionType::FADE));
        properties->setPropertyValue("TransitionSubtype", Any(TransitionSubType::CROSSFADE));
        // PrepareSoundsForPpt recognises the fade by this duration, which must stay below
        // AsGoodAsNoTime.
        properties->setPropertyValue("TransitionDuration", Any(0.0));
    }
}

void GivePlainNamesToSounds(const List<Reference<css::drawing::XDrawPage>>& pages, const Path& folder)
{
    PlainSoundNames names(folder);
    // This pass just collects names: its visitor answers false, so nothing is written back.
    visitSounds(pages, [&](const Any& sound) {
        names.Keep(sound);
        return false;
    });
    visitSounds(pages, [&](Any& sound) { return names.Rename(sound); });
}

namespace {

constexpr StringRef DocumentSoundPrefix = "vnd.sun.star.Package:";
/// Seconds. LibreOffice reads a fade that takes no time as one of 10 ms.
constexpr double AsGoodAsNoTime = 0.015;

// Copies a sound that the document keeps in its own storage, at `name` there, into `file`.
void copyDocumentSound(const Reference<css::embed::XStorage>& storage, StringRef name, const Path& file)
{
    Reference<css::embed::XStorage> folder = storage;
    const List<String> names = String(name).Split("/");
    // Opens all but the last part as nested storages: for "a/b/c.wav" these are "a" and then "b",
    // and "c.wav" is the stream. A name without a slash is read from `storage` itself.
    for (int index = 0; index + 1 < names.Count(); ++index)
        folder = folder->openStorageElement(ToUno(names[index]), css::embed::ElementModes::READ);
    const auto input = folder->openStreamElement(ToUno(names.back()), css::embed::ElementModes::READ)->getInputStream();
    constexpr sal_Int32 ChunkBytes = 1 << 16;
    FileStream output(file, FileMode::Write);
    css::uno::Sequence<sal_Int8> chunk;
    // A count of 0 marks the end of the stream. The last chunk may be shorter than ChunkBytes, so
    // `count` decides how much is written.
    while (const sal_Int32 count = input->readBytes(chunk, ChunkBytes))
        output.Write(chunk.getConstArray(), count);
}

}

void PrepareSoundsForPpt(const Reference<css::lang::XComponent>& document,
    const List<Reference<css::drawing::XDrawPage>>& pages, const Path& folder)
{
    for (const Reference<css::drawing::XDrawPage>& page : pages) {
        const auto properties = As<css::beans::XPropertySet>(page);
        // Stays negative when the property yields no number, so a transition without a readable
        // duration also becomes a cut.
        double duration = -1;
        sal_Int16 type = 0;
        properties->getPropertyValue("TransitionDuration") >>= duration;
        properties->getPropertyValue("TransitionType") >>= type;
        // A fade read back as 0.010 s is below 0.015 and becomes a cut, while one of 0.5 s stays.
        // The type of the transition is not checked beyond being other than 0.
        if (type != 0 && duration < AsGoodAsNoTime) {
            properties->setPropertyValue("TransitionType", Any(sal_Int16(0)));
            properties->setPropertyValue("TransitionSubtype", Any(sal_Int16(0)));
        }
    }

    const auto storage = As<css::document::XStorageBasedDocument>(document)->getDocumentStorage();
    std::map<String, String> copies;
    visitSounds(pages, [&](Any& sound) {
        rtl::OUString url;
        // Sounds that are not in the document's storage, such as those that already are files,
        // stay unchanged.
        if (!(sound >>= url) || !FromUno(url).starts_with(DocumentSoundPrefix))
            return false;
        const String name = String(FromUno(url)).substr(DocumentSoundPrefix.size());
        // This insertion comes before `copies.size()` is read below, so the first sound is
        // numbered 1 and each new name gets the next number.
        String& copy = copies[name];
        if (copy.IsEmpty()) {
            // The name is the deck's: only its extension is kept, and only a plain one.
            const Path file = folder / String::Format("sound{}", copies.size());
            // Written without an extension at first, because isWave needs the content on disk to
            // choose one. "sound1" then becomes "sound1.wav", or "sound1.bin" if nothing better is
            // known.
            copyDocumentSound(storage, name, file);
            const String extension = Path(name).GetExtension();
            copy = (file.ToString() + "." + (isPlain(extension) ? StringRef(extension) : isWave(file) ? "wav" : "bin"));
            // If the rename does not happen, the sound plays from the file without an extension.
            if (!FileSystem::RenameWithoutReplacing(file, copy))
                copy = file.ToString();
        }
        sound <<= ToUno(ToFileUrl(copy));
        return true;
    });
}

}
