// The slide itself and its edits. QlnSlideInitialScript.cpp, QlnSlideTiming.cpp and QlnSlideCapture.cpp hold the rest.
#include "QuillonLib/Model/QlnSlide.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

using namespace Zorlin;
using namespace PptObjects;

namespace {

void requireFreeScript(const std::shared_ptr<QlnScript>& script)
{
    if (!script)
        ZORLIN_THROW(InvalidArgumentException("script is emptry"));
    // Owner is weak, so a block is free if it was never inserted, was removed, or outlived its
    // slide.
    if (!script->Owner.expired())
        ZORLIN_THROW(InvalidArgumentException("This script is already inserted to a slide"));
}

// A negative column comes to lie beyond the end of every text.
std::uint64_t toOffset(Vector2I position)
{
    // A column of -1 becomes 18446744073709551615. QlnScript::InsertText takes that as the end of
    // the text, while QlnScript::InsertScript throws.
    return static_cast<std::uint64_t>(position.x);
}

}

std::shared_ptr<QlnSlide> QlnSlide::Create(std::shared_ptr<NotifyReceiver> receiver)
{
    auto slide = std::make_shared<QlnSlide>();
    // A separate step, because shared_from_this, which Initialize needs for SE->Owner, does not
    // work inside the constructor.
    slide->Initialize(std::move(receiver));
    return slide;
}

QlnSlide::QlnSlide()
    : SE(std::make_shared<QlnSlideSE>())
    , BgmDelay(ModelEnvironment::Get().GetPreferences().GetDefaultBgmDelay())
{
}

void QlnSlide::Initialize(std::shared_ptr<NotifyReceiver> receiver)
{
    QlnObject::Initialize(receiver);
    SE->Initialize(receiver);
    SE->Owner = shared_from_this();
}

void QlnSlide::FinishReading()
{
    SE->Owner = shared_from_this();
    // Blocks that were read come into Scripts without InsertLine, which would have set their
    // Owner. Owner is weak, since the slide already holds its blocks and a shared pointer back
    // would keep both alive for good.
    for (const auto& script : Scripts)
        script->Owner = shared_from_this();
}

void QlnSlide::describeMembers(Serialization::MemberList& members)
{
    members.Add("Owner", Owner);
    members.AddRequired("SE", SE);
    members.Add("PptSlide", PptSlide);
    members.Add("Scripts", Scripts);
    members.Add("CursorX", CursorX, ValueRanges::TextPosition);
    members.Add("CursorLine", CursorLine, ValueRanges::TextPosition);
    members.Add("BgmItem", BgmItem);
    members.Add("BgmMode", BgmMode, ValueRanges::BgmMode);
    members.Add("BgmVolume", BgmVolume, ValueRanges::Volume);
    members.Add("BgmDelay", BgmDelay, ValueRanges::WaitSeconds);
}

// The block belongs to this slide but is not yet in Scripts. As its Owner is set, InsertLine and
// InsertScript refuse it; they take blocks from QlnScript::Create or CreateSubScript.
std::shared_ptr<QlnScript> QlnSlide::NewScript(StringRef text)
{
    auto script = QlnScript::Create(GetNotifyReceiver());
    script->Owner = shared_from_this();
    script->SetText(text);
    return script;
}

QlnScriptList QlnSlide::CreateScriptsFromText(StringRef text)
{
    QlnScriptList scripts;
    // The text "a\nb" gives two blocks, "a" and "b". The caller has to put them into Scripts.
    for (const StringRef line : text.Split("\n"))
        scripts.Add(NewScript(line));
    return scripts;
}

void QlnSlide::InsertText(Vector2I position, StringRef text)
{
    // The position's y is the line and its x the byte offset in that line. A line that does not
    // exist is ignored.
    if (isIndexOf(Scripts, position.y))
        Scripts[position.y]->InsertText(toOffset(position), text);
}

void QlnSlide::RemoveText(Vector2I position, std::uint64_t length)
{
    if (isIndexOf(Scripts, position.y))
        Scripts[position.y]->RemoveText(toOffset(position), length);
}

void QlnSlide::InsertScript(Vector2I position, const std::shared_ptr<QlnScript>& script)
{
    // Checked before the line is, so an unusable block throws even if the line does not exist.
    requireFreeScript(script);
    if (isIndexOf(Scripts, position.y))
        Scripts[position.y]->InsertScript(toOffset(position), script);
}

void QlnSlide::InsertNewLine(std::int64_t index)
{
    if (index == 0)
        InsertLine(index, QlnScript::Create(GetNotifyReceiver()));
    else if (index > 0 && index <= std::ssize(Scripts))
        InsertLine(index, Scripts[index - 1]->CreateSubScript(Scripts[index - 1]->Text.size(), 0));
}

void QlnSlide::InsertLine(std::int64_t index, const std::shared_ptr<QlnScript>& script)
{
    requireFreeScript(script);
    // An index equal to the number of lines is valid and appends.
    if (index < 0 || index > std::ssize(Scripts))
        return;
    script->Owner = shared_from_this();
    Scripts.insert(Scripts.begin() + index, script);
    Notify<DoneScriptLineInsertNotifier>(shared_from_this(), index);
}

void QlnSlide::RemoveLine(std::int64_t index)
{
    if (!isIndexOf(Scripts, index))
        return;
    // Has to come before the erase, after which the index means the next line or none. Without an
    // owner, the block can be inserted again.
    Scripts[index]->Owner.reset();
    Scripts.erase(Scripts.begin() + index);
    Notify<DoneScriptLineRemovedNotifier>(shared_from_this(), index);
}

void QlnSlide::SetScriptNarrator(std::int64_t index, StringRef name)
{
    // Unlike the text edits, this throws for a line that does not exist.
    if (!isIndexOf(Scripts, index))
        ZORLIN_THROW(InvalidArgumentException("out of range of Scripts"));
    if (Scripts[index]->NarratorName == name)
        return;
    Scripts[index]->SetNarratorName(name);
    Notify<ScriptNarratorChangedNotifier>(shared_from_this(), index);
}

void QlnSlide::SetCaret(Vector2I position)
{
    // Both assignments run before the test. Written inside the condition, the second would be
    // skipped whenever the column had changed, and CursorLine would stay behind.
    const bool isColumnNew = assign(CursorX, position.x);
    const bool isLineNew = assign(CursorLine, position.y);
    if (isColumnNew || isLineNew)
        Notify<ScriptCaretMovedNotifier>(shared_from_this(), position);
    if (isLineNew)
        Notify<CurrentScriptChangedNotifier>(shared_from_this());
}

void QlnSlide::SetSelectRange(Vector2I first, Vector2I second)
{
    if (std::tie(second.y, second.x) < std::tie(first.y, first.x))
        std::swap(first, second);
    if (first == SelectStart && second == SelectEnd)
        return;

    // Must be worked out before the new ends overwrite the old ones. A change of columns alone
    // leaves the active blocks as they are.
    const bool areLinesNew = first.y != SelectStart.y || second.y != SelectEnd.y;
    SelectStart = first;
    SelectEnd = second;
    Notify<ScriptSelectRangeChangedNotifier>(shared_from_this());
    if (areLinesNew)
        Notify<ActiveScriptsChangedNotifier>(shared_from_this());
}

QlnScriptList QlnSlide::GetActiveScripts() const
{
    // Null if the caret is on no existing line; then the selection alone decides.
    const auto current = isIndexOf(Scripts, CursorLine) ? Scripts[CursorLine] : nullptr;
    QlnScriptList active;
    for (int line = 0; line < Scripts.Count(); ++line) {
        if (Scripts[line] == current || (HasSelection() && SelectStart.y <= line && line <= SelectEnd.y))
            active.Add(Scripts[line]);
    }
    return active;
}

void QlnSlide::SetBgmMode(QlnBgmMode mode)
{
    if (assign(BgmMode, mode))
        Notify<SlideBgmModeChangedNotifier>(shared_from_this());
}

void QlnSlide::SetBgmItem(StringRef key)
{
    if (assign(BgmItem, key))
        Notify<SlideBgmFilePathChangedNotifier>(shared_from_this());
}

void QlnSlide::SetBgmVolume(float volume)
{
    if (assign(BgmVolume, volume))
        Notify<SlideBgmVolumeChangedNotifier>(shared_from_this());
}

void QlnSlide::SetBgmDelay(float seconds)
{
    if (assign(BgmDelay, seconds))
        Notify<SlideBgmDelayChangedNotifier>(shared_from_this());
}

bool QlnSlide::IsPreviousBgmPlaying() const
{
    const auto project = Owner.lock();
    return project && project->FindBgmSlide(GetIndexInProject() - 1);
}

int QlnSlide::GetIndexInProject() const
{
    const auto project = Owner.lock();
    // Without a project the index is -1.
    return project ? project->Slides.IndexOf(shared_from_this()) : -1;
}

List<QlnSlide::EffectSet> QlnSlide::CreateEffectSets(const std::shared_ptr<PptObjects::PptSlide>& snapshot)
{
    // The first set holds what runs before any trigger and exists even if it is empty, so the
    // number of triggers is the count less one.
    List<EffectSet> sets(1);
    if (!snapshot || !snapshot->TimeLine)
        return sets;

    for (const auto& effect : snapshot->TimeLine->MainSequence) {
        // Writes to the snapshot's own effect, which the sets share, so the snapshot changes as
        // well.
        effect->TargetShape = snapshot->FindTargetShape(*effect);
        // Effects that run with or after the previous one join its set; others open a new one. The
        // order with, click, after, click gives three sets: with; click and after; click.
        if (effect->Trigger != PptTrigger::WithPrevious && effect->Trigger != PptTrigger::AfterPrevious)
            sets.emplace_back();
        sets.back().Effects.Add(effect);
    }
    return sets;
}

PptTrigger QlnSlide::EffectSet::GetTrigger() const
{
    // The first effect speaks for the set, as those behind it only follow. The first set may have
    // no effects and then has the trigger None.
    return Effects.IsEmpty() ? PptTrigger::None : Effects.front()->Trigger;
}

int QlnSlide::GetClickCount() const
{
    // Once there are logs, the recorded steps count instead of the animations in PptSlide.
    if (VideoLogs.IsEmpty())
        return GetClickCount(PptSlide);
    return static_cast<int>(std::ranges::count(VideoLogs, QlnVideoLogType::NextEffect, &QlnVideoLog::LogType));
}

int QlnSlide::GetClickCount(const std::shared_ptr<PptObjects::PptSlide>& snapshot)
{
    return static_cast<int>(std::ranges::count_if(CreateEffectSets(snapshot), &EffectSet::IsClick));
}

String QlnSlide::GetTitleText(const PptShapeList& shapes)
{
    for (const auto& shape : shapes) {
        if (shape->IsGroupe) {
            // An empty title inside a group does not end the search, which goes on with the next
            // shape. A title placeholder at the current level ends it, even with empty text.
            if (String title = GetTitleText(shape->GroupeItems); !title.IsEmpty())
                return title;
        } else if (shape->PlaceholderType == PptPlaceholderType::Title) {
            return shape->GetText();
        }
    }
    return {};
}

void QlnSlide::classify(const QlnScriptList& scripts)
{
    for (const auto& script : scripts)
        script->UpdateTextBlocks();
}

int QlnSlide::countClickMarkers(const QlnScriptList& scripts)
{
    // Editing the text does not update BlockType, so without this step the count could rest on an
    // earlier text.
    classify(scripts);
    return static_cast<int>(std::ranges::count(scripts, QlnScriptBlockType::Click, &QlnScript::BlockType));
}

void QlnSlide::CheckClickCount(List<SlideWarning>& warnings)
{
    using enum SlideWarning::Kind;

    const int markers = countClickMarkers(Scripts);
    // Counts each set after the first, whatever opened it, while GetClickCount asks IsClick. Three
    // sets mean 2 triggers, so 3 markers are too many and 1 is too few. Without a snapshot there
    // are 1 - 1 = 0 triggers, and a single marker is too many.
    const int triggers = CreateEffectSets(PptSlide).Count() - 1;
    if (markers != triggers)
        warnings.Add({.Slide = shared_from_this(), .WarningKind = markers > triggers ? TooManyClicks : TooFewClicks});
    HasClickCountWarning = !warnings.IsEmpty();
}

}
