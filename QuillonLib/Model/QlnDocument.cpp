#include "QuillonLib/Model/QlnDocument.h"

#include "QuillonLib/Model/PptObjects/PptSlide.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Serialization/BoxingObject.h"
#include "ZorlinCore/Serialization/ObjectGraphReader.h"
#include "ZorlinCore/Serialization/ObjectGraphWriter.h"

#include <cerrno>
#include <set>

namespace Quillon {

using namespace Zorlin::Serialization;
using Zorlin::NotifyReceiver;
using Zorlin::Property::Value;

namespace {

template <typename Root>
std::shared_ptr<Root> deserialize(const Value& document, std::shared_ptr<NotifyReceiver> receiver)
{
    TypeRegistry registry;
    registry.Register<QlnSlideSE>();
    registry.Register<QlnScriptSE>();
    return ObjectGraphReader::Deserialize<Root>(registry, document, std::move(receiver));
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
    for (int index = 0; index < project.Slides.Count(); ++index) {
        const auto& slide = project.Slides[index];
        if (!slide)
            continue;
        if (const std::size_t bytes = GetScriptBytes(*slide); bytes > MaxSlideScriptBytes) {
            ZORLIN_THROW(Zorlin::InvalidFormatException(Zorlin::String::Format(
                "slide {} holds {} bytes of script, more than {}", index + 1, bytes, MaxSlideScriptBytes)));
        }
    }
}

// A slide's number names its picture among those drawn of its deck, so one that names no slide of the deck, or that
// another slide has too, would show another slide's picture. The deck numbers its slides by their places, as an
// import and a synchronisation take them; -1 asks for that.
void numberSlidesWithinTheirDeck(const QlnProject& project)
{
    const QlnSlideList& slides = project.Slides;
    std::set<std::int64_t> numbers;
    bool isDeckNumbering = true;
    for (int index = 0; index < slides.Count(); ++index) {
        const auto snapshot = slides[index] ? slides[index]->PptSlide : nullptr;
        if (!snapshot)
            continue;
        if (snapshot->SlideNumber < 0)
            snapshot->SlideNumber = index + 1;
        isDeckNumbering = isDeckNumbering && snapshot->SlideNumber > 0 && snapshot->SlideNumber <= slides.Count()
            && numbers.insert(snapshot->SlideNumber).second;
    }
    for (int index = 0; !isDeckNumbering && index < slides.Count(); ++index) {
        if (slides[index] && slides[index]->PptSlide)
            slides[index]->PptSlide->SlideNumber = index + 1;
    }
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

Value SerializeProject(const std::shared_ptr<QlnProject>& project)
{
    return ObjectGraphWriter::Serialize(project);
}

std::shared_ptr<QlnProject> DeserializeProject(const Value& document, std::shared_ptr<NotifyReceiver> receiver)
{
    auto project = deserialize<QlnProject>(document, std::move(receiver));
    if (project) {
        requireScriptsThatCanBeShown(*project);
        numberSlidesWithinTheirDeck(*project);
    }
    return project;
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
