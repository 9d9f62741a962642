#include "QuillonLib/Model/QlnDocument.h"

#include "QuillonLib/Model/PptObjects/PptSlide.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Serialization/BoxingObject.h"
#include "ZorlinCore/Serialization/ObjectGraphReader.h"
#include "ZorlinCore/Serialization/ObjectGraphWriter.h"

#include <cerrno>
#include <limits>
#include <map>
#include <set>

namespace Quillon {

using namespace Zorlin::Serialization;
using Zorlin::NotifyReceiver;
using Zorlin::Property::Value;

namespace {

TypeRegistry makeRegistry()
{
    TypeRegistry registry;
    registry.Register<QlnSlideSE>();
    registry.Register<QlnScriptSE>();
    return registry;
}

template <typename Root>
std::shared_ptr<Root> deserialize(const Value& document, std::shared_ptr<NotifyReceiver> receiver)
{
    return ObjectGraphReader::Deserialize<Root>(makeRegistry(), document, std::move(receiver));
}

Zorlin::String readProjectText(const Zorlin::Path& file)
{
    if (Zorlin::FileSystem::IsFile(file) && !Zorlin::FileSystem::IsRegularFile(file)) {
        ZORLIN_THROW(Zorlin::IOException(
            Zorlin::String::Format("「{}」を開けません。通常のファイルではなく、デバイスやパイプです。", file),
            ENODEV));
    }
    try {
        return Zorlin::FileSystem::ReadAllBytes(file, MaxProjectFileBytes);
    } catch (const Zorlin::IOException& exception) {
        if (exception.GetCode() != EFBIG)
            throw;
        ZORLIN_THROW(Zorlin::InvalidFormatException(Zorlin::String("faile to read project file: ") + exception.what()));
    }
}

void requireScriptsThatCanBeShown(const QlnProject& project)
{
    std::size_t total = 0;
    for (int index = 0; index < project.Slides.Count(); ++index) {
        const auto& slide = project.Slides[index];
        if (!slide)
            continue;
        const std::size_t bytes = GetScriptBytes(*slide);
        if (bytes > MaxSlideScriptBytes) {
            ZORLIN_THROW(Zorlin::InvalidFormatException(Zorlin::String::Format(
                "slide {} holds {} bytes of script, more than {}", index + 1, bytes, MaxSlideScriptBytes)));
        }
        total += bytes;
    }
    if (total > MaxProjectScriptBytes) {
        ZORLIN_THROW(ProjectScriptTooLongException(Zorlin::String::Format(
            "the slides hold {} bytes of script together, more than {}", total, MaxProjectScriptBytes)));
    }
}

// A slide that the list holds twice is one object, with one script: once is all of it, and a save writes it once. A
// second place would give it another slide's number, and the picture of none.
void keepEachSlideOnce(QlnProject& project)
{
    std::set<const QlnSlide*> seen;
    std::erase_if(
        project.Slides, [&](const std::shared_ptr<QlnSlide>& slide) { return !seen.insert(slide.get()).second; });
}

}

Value ReadProjectFile(const Zorlin::Path& file)
{
    Zorlin::Property::ParseResult result;
    Value document = Value::ParseJson(readProjectText(file), result);
    if (!result.success)
        ZORLIN_THROW(Zorlin::InvalidFormatException("faile to read project file: " + result.message));
    return document;
}

ProjectFileText ReadProjectFileText(const Zorlin::Path& file)
{
    ProjectFileText read{.Text = readProjectText(file)};
    Zorlin::Property::ParseResult result;
    read.Outline = Value::ParseJsonLeavingOut(read.Text, "objects", read.Objects, result);
    if (!result.success)
        ZORLIN_THROW(Zorlin::InvalidFormatException("faile to read project file: " + result.message));
    return read;
}

std::size_t GetScriptBytes(const QlnSlide& slide)
{
    return GetScriptBytes(slide.Scripts);
}

std::size_t GetScriptBytes(const QlnScriptList& blocks)
{
    std::size_t bytes = 0;
    for (const auto& script : blocks)
        bytes += script ? script->Text.size() : 0;
    return bytes;
}

std::size_t GetScriptBytes(const QlnProject& project)
{
    std::size_t bytes = 0;
    for (const auto& slide : project.Slides)
        bytes += slide ? GetScriptBytes(*slide) : 0;
    return bytes;
}

// The slide's place would be another slide's number when a slide is missing from the list, so a number is kept as it
// is stored where it can be. A slide's place is taken only where no other slide's number is that place, and then only
// by a slide that names no deck slide of its own: -1 as earlier versions stored, 0, one beyond the deck, or one that
// another slide names too. Where its place is another slide's number, which deck slide it is cannot be told.
void NumberSlidesWithinTheirDeck(const QlnProject& project, std::int64_t deckSlides)
{
    const QlnSlideList& slides = project.Slides;
    const auto isOfDeck = [&](std::int64_t number) { return number > 0 && number <= deckSlides; };
    std::map<std::int64_t, int> claims;
    for (const auto& slide : slides) {
        if (slide && slide->PptSlide && isOfDeck(slide->PptSlide->SlideNumber))
            ++claims[slide->PptSlide->SlideNumber];
    }
    const auto isOwnNumber = [&](std::int64_t number) { return isOfDeck(number) && claims[number] == 1; };
    for (int index = 0; index < slides.Count(); ++index) {
        const auto snapshot = slides[index] ? slides[index]->PptSlide : nullptr;
        if (!snapshot || isOwnNumber(snapshot->SlideNumber))
            continue;
        const std::int64_t place = index + 1;
        if (isOwnNumber(place)) {
            ZORLIN_THROW(Zorlin::InvalidFormatException(Zorlin::String::Format(
                "Value format is incorrect: slide {} names no deck slide of its own, and another is numbered {}",
                index + 1, place)));
        }
        snapshot->SlideNumber = place;
    }
}

Value SerializeProject(const std::shared_ptr<QlnProject>& project)
{
    return ObjectGraphWriter::Serialize(project);
}

namespace {

std::shared_ptr<QlnProject> finishReading(std::shared_ptr<QlnProject> project)
{
    if (project) {
        keepEachSlideOnce(*project);
        requireScriptsThatCanBeShown(*project);
        NumberSlidesWithinTheirDeck(*project, std::numeric_limits<int>::max());
    }
    return project;
}

}

std::shared_ptr<QlnProject> DeserializeProject(const Value& document, std::shared_ptr<NotifyReceiver> receiver)
{
    return finishReading(deserialize<QlnProject>(document, std::move(receiver)));
}

std::shared_ptr<QlnProject> DeserializeProject(const ProjectFileText& file, std::shared_ptr<NotifyReceiver> receiver)
{
    return finishReading(ObjectGraphReader::Deserialize<QlnProject>(
        makeRegistry(), file.Outline, file.Text, file.Objects, std::move(receiver)));
}

Value SerializeScripts(const QlnScriptList& scripts)
{
    return ObjectGraphWriter::Serialize(std::make_shared<BoxingObject<QlnScriptList>>(scripts));
}

QlnScriptList DeserializeScripts(const Value& document, std::shared_ptr<NotifyReceiver> receiver)
{
    const auto box = deserialize<BoxingObject<QlnScriptList>>(document, std::move(receiver));
    return box ? box->Content : QlnScriptList();
}

}
