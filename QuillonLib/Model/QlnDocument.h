#pragma once

#include "QuillonLib/Model/QlnProject.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

// The two documents made of model objects; their JSON text is the project file and the clipboard's script data.
// A damaged one throws Zorlin::InvalidFormatException or Zorlin::InvalidOperationException.
namespace Quillon {

Zorlin::Property::Value SerializeProject(const std::shared_ptr<QlnProject>& project);

/// The most script text that one slide may hold, in bytes: some hundred thousand characters, far beyond any narration.
/// The editor lays out a slide's script whole, at some hundred bytes of memory for each byte of text.
inline constexpr std::size_t MaxSlideScriptBytes = 1 << 20;

/// The most script text that all of a project's slides may hold together, in bytes: some five million characters. Real
/// projects take some kilobytes of script a slide, so this is thousands of slides of long narration. The editor keeps
/// some fifty bytes of memory for each byte of script, in every slide, for the edits and the predictions, so a project
/// at this bound takes about a gigabyte; thousands of slides each near MaxSlideScriptBytes would take a hundred times
/// that.
inline constexpr std::size_t MaxProjectScriptBytes = 16 << 20;

/// How the user is told MaxProjectScriptBytes, wherever script is refused for it.
inline constexpr char ProjectScriptBoundText[]
    = "1つのプロジェクトのセリフは、すべてのスライドを合わせて16MB（日本語でおよそ560万文字）までです。";
static_assert(MaxProjectScriptBytes == 16 << 20, "ProjectScriptBoundText names the bound");

/// A project file whose slides hold more than MaxProjectScriptBytes of script together. The file is sound, but holds
/// more than a project may, and is refused as a damaged one is.
class ProjectScriptTooLongException : public Zorlin::InvalidFormatException {
public:
    using InvalidFormatException::InvalidFormatException;
};

/// The longest project file that is read, in bytes. Real projects take some ten kilobytes for each slide, so this is
/// far beyond any; reading takes some times the file's length in memory, which a longer file is refused before it
/// takes.
inline constexpr std::uint64_t MaxProjectFileBytes = std::uint64_t{1} << 30;

/// The document of a project file. A device or a pipe is refused before it is read, with Zorlin::IOException: a device
/// would be read up to MaxProjectFileBytes first, and a pipe may never end. A longer file, or one that is no JSON,
/// throws Zorlin::InvalidFormatException.
Zorlin::Property::Value ReadProjectFile(const Zorlin::Path& file);

/// A project file as it is opened: its text, and the document with its objects left out, each of which is parsed
/// only as the project is built from it. A saved slide of a mebibyte of script would take some 16 times its file's
/// length as one tree.
struct ProjectFileText {
    Zorlin::String Text;
    Zorlin::Property::Value Outline;
    Zorlin::Property::JsonMemberPlaces Objects;
};

/// What ReadProjectFile reads, refused as it refuses, but kept so.
ProjectFileText ReadProjectFileText(const Zorlin::Path& file);

/// The bytes of all the slide's script, which MaxSlideScriptBytes limits.
std::size_t GetScriptBytes(const QlnSlide& slide);
std::size_t GetScriptBytes(const QlnScriptList& blocks);
/// The bytes of all the project's script, which MaxProjectScriptBytes limits.
std::size_t GetScriptBytes(const QlnProject& project);

/// Empty when the document holds something else. A slide with more script than MaxSlideScriptBytes is damage; slides
/// with more than MaxProjectScriptBytes together throw ProjectScriptTooLongException. A slide that the list holds twice
/// is kept once. Their numbers are read by NumberSlidesWithinTheirDeck, of a deck that the file alone cannot tell, so
/// within an int.
std::shared_ptr<QlnProject> DeserializeProject(
    const Zorlin::Property::Value& document, std::shared_ptr<Zorlin::NotifyReceiver> receiver);
std::shared_ptr<QlnProject> DeserializeProject(
    const ProjectFileText& file, std::shared_ptr<Zorlin::NotifyReceiver> receiver);

/// A slide's number names its picture among those drawn of its deck of `deckSlides` slides, and is kept as stored
/// where it names one of them that no other slide names. Another slide takes its place in the list, as an import and a
/// synchronisation number slides, when that is no other slide's number; otherwise the file is damaged, and this throws
/// Zorlin::InvalidFormatException.
void NumberSlidesWithinTheirDeck(const QlnProject& project, std::int64_t deckSlides);

/// For blocks of no slide (QlnScript::CreateSubScript): an Owner would bring its whole project along.
Zorlin::Property::Value SerializeScripts(const QlnScriptList& scripts);

/// Empty when the document holds something else.
QlnScriptList DeserializeScripts(
    const Zorlin::Property::Value& document, std::shared_ptr<Zorlin::NotifyReceiver> receiver);

}
