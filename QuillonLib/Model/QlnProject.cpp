/*
 * Keeps the root object of a project consistent: its stored members, data folder, slides and sound
 * levels. Reading a file fills the members listed in describeMembers and then needs FinishReading,
 * which repairs the folder name and links the slides back to the project. LoadPreviewVideoLog
 * splits a recorded log among the slides, then derives the end times of the clicks. The setters
 * announce changes with shared_from_this, so a std::shared_ptr must hold the project before they
 * are called.
 */
#include "QuillonLib/Model/QlnProject.h"

#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Base/FileNotFoundException.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "QuillonLib/Model/RecordingTimes.h"
#include "ZorlinCore/Diagnostics/MessageList.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Serialization/MemberList.h"

#include <random>

namespace Quillon {

using namespace Zorlin;

namespace {

using FloatField = float QlnProject::*;

// SetFloatParam and GetFloatParam share this one list of what can be reached by name. The null
// pointer for an unknown name tests as false, which both rely on.
FloatField findFloatField(StringRef name)
{
    static const std::map<StringRef, FloatField> fields = {
        {"PreviewPanelLevel", &QlnProject::PreviewPanelLevel},
        {"SlideWidth", &QlnProject::SlideWidth},
        {"SlideHeight", &QlnProject::SlideHeight},
        {"BgmVolume", &QlnProject::BgmVolume},
        {"SeVolume", &QlnProject::SeVolume},
        {"VoiceVolume", &QlnProject::VoiceVolume},
        {"BlankWaitTime", &QlnProject::BlankWaitTime},
    };
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : found->second;
}

// A volume of 2 at a level of 1.1 comes to 2.2 and is cut to 2.
float scaleVolume(float volume, float level)
{
    return std::clamp(volume * level, ValueRanges::Volume.Minimum, ValueRanges::Volume.Maximum);
}

// FinishReading uses this to keep ProjectGUID a single path component: "..", "a/b" or an empty
// name would not name a folder of the project's own.
bool isPlainFolderName(StringRef name)
{
    constexpr std::size_t longestName = 255;
    return !name.IsEmpty() && name.size() <= longestName && name != "." && name != ".."
        && name.find_first_of(StringRef("/\\\0", 3)) == name.npos;
}

Path ensureSubfolder(const Path& parent, StringRef name)
{
    Path folder = parent / name;
    FileSystem::CreateDirectories(folder);
    return folder;
}

// A malformed line costs only itself: its error goes to the messages, and the null result makes
// distributeLog pass over it.
std::shared_ptr<QlnVideoLog> parseLogLine(StringRef line, MessageList& messages)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    try {
        return QlnVideoLog::Parse(line);
    } catch (const std::exception& exception) {
        messages.AddError(exception.what());
        return nullptr;
    }
}

// Deals the entries out in order: a NextSlide entry is kept as the last of its slide and moves on
// to the following one. With two slides, the lines click, NextSlide, click give two entries to the
// first and one to the second. There must be at least one slide, since the first is cleared before
// any line is read.
void distributeLog(StringRef log, const QlnSlideList& slides, MessageList& messages)
{
    if (constexpr StringRef byteOrderMark = "\xEF\xBB\xBF"; log.starts_with(byteOrderMark))
        log.remove_prefix(byteOrderMark.size());

    auto slide = slides.begin();
    (*slide)->VideoLogs.clear();
    for (const StringRef line : log.Split("\n")) {
        const auto entry = parseLogLine(line, messages);
        if (!entry || entry->LogType == QlnVideoLogType::Check)
            continue;
        (*slide)->VideoLogs.Add(entry);
        if (entry->LogType != QlnVideoLogType::NextSlide)
            continue;
        // Whatever follows the NextSlide entry of the last slide is ignored.
        if (++slide == slides.end())
            return;
        (*slide)->VideoLogs.clear();
    }
}

// A click lasts until the next click on the same slide: with clicks at 2 and 5, the first gets the
// EndTime 5. The last click keeps the EndTime it came with.
void setClickEndTimes(const QlnSlide& slide)
{
    QlnVideoLog* previousClick = nullptr;
    for (const auto& entry : slide.VideoLogs) {
        if (!entry->IsClick())
            continue;
        if (previousClick)
            previousClick->EndTime = entry->Time;
        previousClick = entry.get();
    }
}

}

QlnProject::QlnProject(std::shared_ptr<NotifyReceiver> receiver)
    : QlnObject(std::move(receiver))
    , ProjectInfo(std::make_shared<QlnProjectInfo>())
    , ImportSetting(std::make_shared<QlnImportSetting>())
    , BlankWaitTime(ModelEnvironment::Get().GetPreferences().GetDefaultBlankWaitTime())
{
    GenerateProjectGUID();
}

void QlnProject::describeMembers(Serialization::MemberList& members)
{
    members.Add("ProjectInfo", ProjectInfo);
    members.AddRequired("ImportSetting", ImportSetting);
    members.Add("PptFile", PptFile);
    members.Add("PptSlideLastWriteTime", PptSlideLastWriteTime);
    members.Add("EditVideoPptSlideTime", EditVideoPptSlideTime);
    members.Add("ProjectName", ProjectName);
    members.Add("Slides", Slides);
    members.Add("PreviewPanelLevel", PreviewPanelLevel, ValueRanges::Level);
    members.Add("SlideWidth", SlideWidth, ValueRanges::SlideSide);
    members.Add("SlideHeight", SlideHeight, ValueRanges::SlideSide);
    members.Add("LastCaptureFileName", LastCaptureFileName);
    members.Add("LastEmbExportFileName", LastEmbExportFileName);
    members.Add("ProjectGUID", ProjectGUID);
    members.Add("BgmVolume", BgmVolume, ValueRanges::Volume);
    members.Add("SeVolume", SeVolume, ValueRanges::Volume);
    members.Add("VoiceVolume", VoiceVolume, ValueRanges::Volume);
    members.Add("TokenEdit", TokenEdit, ValueRanges::TokenEditMode);
    members.Add("BlankWaitTime", BlankWaitTime, ValueRanges::WaitSeconds);
    members.Add("CurrentSlide", CurrentSlide);
    // Added later: it follows all that earlier versions stored.
    members.Add("PptSlideFileDigest", PptSlideFileDigest);
    // So that the recording's estimate of an opened project counts the hold of its clicks before the deck is read.
    members.Add("PlaysSoundsOfItsOwn", PlaysSoundsOfItsOwn);
}

void QlnProject::FinishReading()
{
    // Files are written and deleted below the folder of this name, so a file must not be able to point it elsewhere.
    if (!isPlainFolderName(ProjectGUID))
        GenerateProjectGUID();
    for (const auto& slide : Slides)
        slide->Owner = shared_from_this();
    // A current slide outside Slides would have the index -1 although one is set, so it is
    // dropped.
    if (!Slides.Contains(CurrentSlide))
        CurrentSlide.reset();
}

// Forms a random UUID of version 4: the literal 4 is the version digit, and the variant bit above
// 14 random bits makes the next group start with 8, 9, a or b. randomBits keeps the upper bits of
// a draw, so 12 bits come from a shift by 20.
void QlnProject::GenerateProjectGUID()
{
    std::random_device source;
    const auto randomBits = [&](int count) { return source() >> (32 - count); };
    constexpr unsigned variant = 0x8000;
    ProjectGUID = String::Format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", randomBits(32), randomBits(16),
        randomBits(12), variant | randomBits(14), randomBits(16), randomBits(32));
}

Path QlnProject::GetProjectDataDir() const
{
    return ensureSubfolder(ModelEnvironment::Get().GetProjectDataFolder(), ProjectGUID);
}

Path QlnProject::GetSlideImageDir() const
{
    return ensureSubfolder(GetProjectDataDir(), SlideImageFolderName);
}

Path QlnProject::GetPreviewVideoPath() const
{
    return GetProjectDataDir() / (GetPptFilePath().GetFileName() + ".mp4");
}

Path QlnProject::GetPreviewLogPath() const
{
    return GetPreviewVideoPath().ToString() + ".log";
}

Path QlnProject::ResolvePath(const std::shared_ptr<PathInfo>& path) const
{
    if (!path)
        ZORLIN_THROW(InvalidArgumentException("path is null"));
    return path->Resolve(FilePath.GetParent());
}

// Only a missing file falls back to the recorded path. An empty PptFile makes ResolvePath throw
// InvalidArgumentException, which passes through, so the handler never dereferences null.
Path QlnProject::GetPptFilePath() const
{
    try {
        return ResolvePath(PptFile);
    } catch (const FileNotFoundException&) {
        return PptFile->Absolute;
    }
}

void QlnProject::UpdateRelativePaths(const Path& projectFolder)
{
    if (projectFolder.IsEmpty())
        ZORLIN_THROW(InvalidArgumentException("projDirPath is empty"));
    for (PathInfo* path : Serialization::FindObjectsOfType<PathInfo>(*this))
        path->UpdateRelative(projectFolder);
}

// A file time that cannot be read is logged and answered with true, so a missing presentation does
// not make the video count as outdated.
bool QlnProject::IsEditoVideoFileLatest() const
{
    try {
        return EditVideoPptSlideTime >= Ostrel::GetFileLastWriteTime(GetPptFilePath());
    } catch (const IOException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return true;
    }
}

void QlnProject::LoadPreviewVideoLog(const Path& log, MessageList& messages)
{
    if (Slides.IsEmpty())
        return;
    distributeLog(FileSystem::ReadAllBytes(log, FileSystem::MaxSettingsFileBytes), Slides, messages);
    for (const auto& slide : Slides)
        setClickEndTimes(*slide);
}

std::int64_t QlnProject::GetCurrentSlideIndex() const
{
    return Slides.IndexOf(CurrentSlide);
}

void QlnProject::SetCurrentSlide(const std::shared_ptr<QlnSlide>& slide)
{
    if (assign(CurrentSlide, slide))
        Notify<CurrentSlideChangedNotifier>(shared_from_this());
}

void QlnProject::SetCurrentSlideIndex(std::int64_t index)
{
    // std::ssize is signed, so -1 stays below it and goes on to choose no slide; against an
    // unsigned size it would turn into a huge number and throw.
    if (index >= std::ssize(Slides))
        ZORLIN_THROW(OutOfRangeException("index out of range"));
    SetCurrentSlide(index < 0 ? nullptr : Slides[index]);
}

double QlnProject::GetTotalDuration() const
{
    double total = 0;
    for (const auto& slide : Slides) {
        if (!slide->IsHidden())
            total += slide->Duration;
    }
    return total;
}

double QlnProject::EstimateRecordingSeconds() const
{
    return GetTotalDuration() + std::chrono::duration<double>(RecordingTimes::RunOut).count();
}

std::chrono::milliseconds QlnProject::GetClickHold() const
{
    // A recording that mixes no sound of its own has nothing to wait for.
    return MixesSound() ? RecordingTimes::GetClickHold(HasMediaShapes(), PlaysSoundsOfItsOwn)
                        : std::chrono::milliseconds::zero();
}

// Judges by BlockType, which QlnScript::UpdateTextBlocks derives from the text, so the answer is
// current only after that has run. A muted block counts for nothing, not even its sound effect,
// and a click or wait block counts only through an effect that is found.
bool QlnProject::MixesSound() const
{
    const auto hasSound = [](const QlnSeBase& effect) { return effect.GetState() == QlnSeState::Found; };
    return std::ranges::any_of(Slides, [&](const std::shared_ptr<QlnSlide>& slide) {
        const bool startsMusic = slide->BgmMode == QlnBgmMode::Start && !slide->BgmItem.IsEmpty();
        return !slide->IsHidden()
            && (startsMusic || hasSound(*slide->SE) || std::ranges::any_of(slide->Scripts, [&](const auto& script) {
                   return !script->Mute && (script->BlockType == QlnScriptBlockType::Speech || hasSound(*script->SE));
               }));
    });
}

bool QlnProject::HasMediaShapes() const
{
    return std::ranges::any_of(Slides, [](const auto& slide) {
        return slide->PptSlide && std::ranges::any_of(slide->PptSlide->Shapes, &PptObjects::PptShape::IsMedia);
    });
}

// Walks back from the index until a slide decides: Start gives that slide, Stop gives silence. If
// slide 0 starts music, slide 2 stops it and the others do neither, index 1 yields slide 0 and
// index 3 yields nothing.
std::shared_ptr<QlnSlide> QlnProject::FindBgmSlide(int index) const
{
    for (; Slides.IsValidIndex(index) && Slides[index]->BgmMode != QlnBgmMode::Stop; --index) {
        if (Slides[index]->BgmMode == QlnBgmMode::Start)
            return Slides[index];
    }
    return nullptr;
}

// An index of -1 searches from the first slide. It must stay below the number of slides, or the
// search would start beyond the end.
std::shared_ptr<QlnSlide> QlnProject::FindNextShownSlide(int index) const
{
    const auto next = std::ranges::find_if_not(Slides.begin() + index + 1, Slides.end(), &QlnSlide::IsHidden);
    return next == Slides.end() ? nullptr : *next;
}

// assign stands first in the condition because it also stores the mode; behind the || it would be
// skipped for Accent.
void QlnProject::SetTokenEditMode(QlnTokenEditMode mode)
{
    if (assign(TokenEdit, mode) || mode == QlnTokenEditMode::Accent)
        Notify<TokenEditModeChangedNotifier>(shared_from_this());
}

void QlnProject::SetBlankWaitTime(float seconds)
{
    if (assign(BlankWaitTime, seconds))
        Notify<ProjectBlankWaitTimeNotifier>(shared_from_this());
}

// BlankWaitTime set by name announces ProjectWholeParametarChangedNotifier, whereas
// SetBlankWaitTime announces ProjectBlankWaitTimeNotifier.
void QlnProject::SetFloatParam(StringRef name, float value)
{
    if (const FloatField field = findFloatField(name); field && assign(this->*field, value))
        Notify<ProjectWholeParametarChangedNotifier>(shared_from_this());
}

std::optional<float> QlnProject::GetFloatParam(StringRef name) const
{
    const FloatField field = findFloatField(name);
    return field ? std::optional(this->*field) : std::nullopt;
}

float QlnProject::ScaleBgmVolume(float volume) const
{
    return scaleVolume(volume, BgmVolume);
}

float QlnProject::ScaleSeVolume(float volume) const
{
    return scaleVolume(volume, SeVolume);
}

float QlnProject::ScaleVoiceVolume(float volume) const
{
    return scaleVolume(volume, VoiceVolume);
}

}
