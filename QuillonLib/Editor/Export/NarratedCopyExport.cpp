#include "QuillonLib/Editor/Export/NarratedCopyExport.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/Export/WaveMixing.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Editor/VoicePredictor.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/EntryLock.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace Quillon {

using namespace Zorlin;

namespace {
constexpr char EffectWord[] = "効果音";
constexpr char MusicWord[] = "BGM";
constexpr char SoundFolderPrefix[] = "emb_audio";

/// The newest time of the folder and of all that it holds.
std::chrono::system_clock::time_point getLastChange(const Path& folder)
{
    auto last = FileSystem::GetModificationTime(folder).value_or(std::chrono::system_clock::time_point::max());
    for (const Path& file : FileSystem::GetFiles(folder, /*recursive=*/true))
        last = std::max(last, FileSystem::GetModificationTime(file).value_or(last));
    return last;
}

}

void RemoveEarlierSharedSoundFolder(const Path& workingFolder)
{
    constexpr auto UnchangedFor = std::chrono::hours(24);
    try {
        // Exactly the prefix: each folder of this version has a mark after it.
        const Path folder = workingFolder / SoundFolderPrefix;
        std::error_code unknown;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder.c_str(), unknown)))
            return;
        // Another program that starts at the same time leaves it to this one.
        const std::optional<EntryLock> lock = EntryLock::TryTake(folder);
        if (lock && getLastChange(folder) < std::chrono::system_clock::now() - UnchangedFor)
            FileSystem::RemoveAll(folder);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

NarratedCopyExport::NarratedCopyExport(ProjectEditor& editor, VoicePredictor& predictor, ProgressInfo& progress)
    : m_editor(editor)
    , m_predictor(predictor)
    , m_progress(progress)
    , m_troubles(std::make_shared<SoundTroubles>())
{
}

String NarratedCopyExport::Run(const Path& output)
{
    waitForPredictions();
    m_progress.SetProgress(0);
    synthesizeVoices();

    m_progress.SetMessage("音声を生成中");
    std::vector<SlidePlan> plans;
    Path source;
    CallOnGuiThread(m_progress, [&] {
        m_editor.ResetSEDurations();
        m_editor.UpdateSlideTimes();
        for (int index = 0; index < m_editor.GetProject()->Slides.Count(); ++index)
            plans.push_back(planSlide(index));
        source = m_editor.GetProject()->GetPptFilePath();
    });
    // Its own folder, so that no other export, of this program or another, takes its files. It goes when the export
    // ends; one that a killed program left goes at the next start.
    const TemporaryDirectory sounds(SoundFolderPrefix, GetWorkingFolder());
    const List<EmbeddedSlideAudio> records = writeSoundFiles(plans, sounds.GetPath());

    m_progress.SetMessage("プレゼンテーションファイルを出力中");
    // A deck of many gigabytes is copied twice; a Cancel stops either copy within a mebibyte.
    Ostrel::PowerPointManager::Create()->CreateAutoPlayPpt(
        source, output, records, [&] { ThrowIfPreparationCanceled(m_progress); });
    return m_troubles->Describe();
}

void NarratedCopyExport::waitForPredictions()
{
    constexpr std::chrono::milliseconds pollPeriod(10);
    CallOnGuiThread(m_progress, [&] { m_predictor.RequestMissing(); });
    while (true) {
        bool isComplete = false;
        CallOnGuiThread(m_progress, [&] {
            m_predictor.RequireAnswersToCome();
            isComplete = m_predictor.IsComplete();
        });
        ThrowIfPreparationCanceled(m_progress);
        if (isComplete)
            return;
        std::this_thread::sleep_for(pollPeriod);
    }
}

void NarratedCopyExport::synthesizeVoices()
{
    for (const auto& step : m_editor.CreateAutoCaptureScript(m_progress)) {
        if (const auto* voice = dynamic_cast<AutoCaptureOperationPlayVoice*>(step.get()); voice && voice->Samples)
            m_voices[voice->Script] = voice->Samples;
    }
}

NarratedCopyExport::SlidePlan NarratedCopyExport::planSlide(int index) const
{
    const QlnProject& project = *m_editor.GetProject();
    const QlnSlide& slide = *project.Slides[index];
    if (!FitsInWave(slide.Duration))
        ZORLIN_THROW(NarratedCopyTooLongException(index + 1));
    SlidePlan plan;
    plan.Record.duration = slide.Duration;
    planEffect(*slide.SE, 0, plan);

    double lastClick = 0;
    for (const ScriptPtr& script : slide.Scripts) {
        const bool isClick = script->BlockType == QlnScriptBlockType::Click;
        if (script->Mute && !isClick)
            continue;
        const double time = planEffect(*script->SE, script->StartTime, plan);
        if (isClick)
            plan.Record.clickDelays.Add(time - std::exchange(lastClick, time));
        else if (const auto voice = m_voices.find(script); voice != m_voices.end())
            plan.Clips.push_back({.Start = time, .Volume = project.ScaleVoiceVolume(1), .Voice = voice->second});
    }

    planMusic(index, plan);
    if (!plan.Music.IsEmpty())
        plan.Record.clickDelays.Add(slide.Duration - lastClick);
    return plan;
}

// Answers the time at which what follows the effect may begin.
double NarratedCopyExport::planEffect(const QlnSeBase& effect, double start, SlidePlan& plan) const
{
    const auto item = effect.GetState() == QlnSeState::Found ? m_editor.FindAudioItem(effect) : nullptr;
    if (!item)
        return start;
    // Left out before the slide's buffer is made for the length that it says, as the recording leaves it out.
    if (item->GetDuration() > std::chrono::duration<double>(AudioItem::LongestEffect).count()) {
        m_troubles->Add(SoundTooLongException(EffectWord, item->GetName(), AudioItem::LongestEffect).what());
        return start;
    }
    const float volume = m_editor.GetProject()->ScaleSeVolume(effect.Volume);
    plan.Clips.push_back({.Start = start, .Volume = volume, .Effect = item});
    return start + effect.GetWaitedDuration();
}

void NarratedCopyExport::planMusic(int index, SlidePlan& plan) const
{
    const QlnProject& project = *m_editor.GetProject();
    const SlidePtr& slide = project.Slides[index];
    const auto item = slide->BgmMode == QlnBgmMode::Start ? m_editor.FindBgmItem(slide->BgmItem) : nullptr;
    if (!item)
        return;
    plan.Music = item->GetExpandedPath();
    plan.MusicVolume = project.ScaleBgmVolume(slide->BgmVolume);
    plan.Record.musicDelay = slide->BgmDelay;
    while (project.FindBgmSlide(index + plan.Record.musicSlideCount) == slide)
        ++plan.Record.musicSlideCount;
}

List<EmbeddedSlideAudio> NarratedCopyExport::writeSoundFiles(
    const std::vector<SlidePlan>& plans, const Path& folder) const
{
    List<EmbeddedSlideAudio> records;
    int musicCount = 0;
    for (const SlidePlan& plan : plans) {
        ThrowIfPreparationCanceled(m_progress);
        const Path file = folder / String::Format("slide_{}.wav", records.Count());
        WriteWave(file, mix(plan, m_troubles));
        EmbeddedSlideAudio& record = records.emplace_back(plan.Record);
        record.audios.Add({.start = 0, .file = file.ToString()});
        if (plan.Music.IsEmpty())
            continue;
        TellTroubleOf(m_troubles, MusicWord, plan.Music, [&] {
            record.musicFile = WriteBgmWave(plan.Music, folder, musicCount, plan.MusicVolume).ToString();
            ++musicCount;
        });
        // Music left out leaves the slide as it is without any, with no wait after its last click.
        if (record.musicFile.IsEmpty()) {
            record.musicSlideCount = 0;
            record.clickDelays.RemoveAt(record.clickDelays.Count() - 1);
        }
    }
    return records;
}

std::vector<float> NarratedCopyExport::mix(const SlidePlan& plan, const std::shared_ptr<SoundTroubles>& troubles)
{
    std::vector<float> buffer(ToSampleIndex(plan.Record.duration));
    for (const Clip& clip : plan.Clips) {
        const std::size_t start = ToSampleIndex(clip.Start);
        // An effect that its decoding found too long, or that did not fit into memory, is left out, named.
        if (clip.Effect) {
            TellTroubleOf(troubles, EffectWord, clip.Effect->GetExpandedPath(),
                [&] { MixEffectIntoBuffer(*clip.Effect, start, clip.Volume, buffer); });
        } else
            MixIntoBuffer(*clip.Voice, start, clip.Volume, buffer);
    }
    return buffer;
}

}
