#include "QuillonLib/Editor/TextSearch.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/GuiThread.h"

namespace Quillon {

using namespace Zorlin;

namespace {

List<QlnScript::ByteRange> FindRanges(const QlnScript& script, const TextSearchCondition& condition)
{
    if (condition.Text.IsEmpty())
        return {};
    const String text = condition.IgnoreCase ? script.Text.ToLower() : script.Text;
    const String wanted = condition.IgnoreCase ? condition.Text.ToLower() : condition.Text;

    List<QlnScript::ByteRange> ranges;
    for (std::size_t start = text.find(wanted); start != text.npos;) {
        // No caret can stand inside a character, so a match that starts there could never be reached.
        const bool startsAtCharacter = script.GetSegmentIndexAtOffset(start) >= 0;
        if (startsAtCharacter)
            ranges.Add({start, start + wanted.size()});
        start = text.find(wanted, start + (startsAtCharacter ? wanted.size() : 1));
    }
    return ranges;
}

}

TextSearch::TextSearch(ProjectEditor& editor)
    : m_editor(editor)
{
}

void TextSearch::SetCondition(const TextSearchCondition& condition)
{
    m_condition = condition;
    if (!m_editor.GetProject())
        return;
    try {
        for (const ScriptPtr& script : ListScripts(m_editor.GetProject()))
            UpdateScriptHighlights(script);
        GuiThread::Post(WhileAlive(m_editor, [this] { m_editor.TextSearchResultUpdated.Fire(); }));
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void TextSearch::FollowCurrentSlide()
{
    if (m_condition.Range == TextSearchRange::CurrentSlide && !m_condition.Text.IsEmpty())
        SetCondition(m_condition);
}

void TextSearch::UpdateScriptHighlights(const ScriptPtr& script) const
{
    if (!script)
        return ZORLIN_WARNING("script is null");
    if (!m_editor.GetProject())
        return ZORLIN_WARNING("project is null");
    script->Highlights.clear();
    if (isInRange(*script))
        script->Highlights = FindRanges(*script, m_condition);
}

bool TextSearch::isInRange(const QlnScript& script) const
{
    switch (m_condition.Range) {
    case TextSearchRange::AllSlides:
        return true;
    case TextSearchRange::CurrentSlide:
        return !script.Owner.expired() && script.Owner.lock() == m_editor.CurrentSlide();
    }
    ZORLIN_NOT_IMPLEMENTED();
}

std::vector<TextSearch::Match> TextSearch::findAll() const
{
    std::vector<Match> matches;
    const QlnSlideList slides = ListSlides(m_editor.GetProject());
    for (int slide = 0; slide < slides.Count(); ++slide) {
        const QlnScriptList& scripts = slides[slide]->Scripts;
        for (int line = 0; line < scripts.Count(); ++line) {
            UpdateScriptHighlights(scripts[line]);
            for (const auto [start, end] : scripts[line]->Highlights)
                matches.push_back({{slide, line, start}, {slide, line, end}});
        }
    }
    return matches;
}

TextSearch::Place TextSearch::getStartingPlace() const
{
    const SlidePtr slide = m_editor.CurrentSlide();
    if (!slide)
        return {.Slide = -1};
    const Vector2I caret = slide->HasSelection() ? slide->SelectStart : slide->GetCaret();
    const std::uint64_t offset
        = slide->Scripts.IsValidIndex(caret.y) ? slide->Scripts[caret.y]->GetSegmentStartOffset(caret.x) : 0;
    return {slide->GetIndexInProject(), caret.y, offset};
}

bool TextSearch::FindNext()
{
    const std::vector<Match> matches = findAll();
    if (matches.empty())
        return false;
    const auto next = std::ranges::upper_bound(matches, getStartingPlace(), {}, &Match::Start);
    goTo(next == matches.end() ? matches.front() : *next);
    return true;
}

bool TextSearch::FindPrevious()
{
    const std::vector<Match> matches = findAll();
    if (matches.empty())
        return false;
    const auto firstToEndLater = std::ranges::upper_bound(matches, getStartingPlace(), {}, &Match::End);
    goTo(firstToEndLater == matches.begin() ? matches.back() : *std::prev(firstToEndLater));
    return true;
}

void TextSearch::goTo(const Match& match)
{
    const auto [slideIndex, line, offset] = match.Start;
    const SlidePtr slide = m_editor.GetProject()->Slides[slideIndex];
    m_editor.SetCurrentSlide(slide);
    slide->SetSelectRange({}, {});
    slide->SetCaret({static_cast<int>(slide->Scripts[line]->GetSegmentIndexAtOffset(offset)), line});
}

std::optional<TextSearch::Match> TextSearch::findMatchAtCaret() const
{
    for (const Place caret = getStartingPlace(); const Match& match : findAll()) {
        if (match.Start <= caret && caret < match.End)
            return match;
    }
    return std::nullopt;
}

bool TextSearch::ReplaceNext(StringRef replacement)
{
    std::optional<Match> match = findMatchAtCaret();
    if (!match && FindNext())
        match = findMatchAtCaret();
    if (!match)
        return false;

    const SlidePtr slide = m_editor.CurrentSlide();
    const int line = match->Start.Line;
    const ScriptPtr script = slide->Scripts[line];
    const Vector2I start{static_cast<int>(script->GetSegmentIndexAtOffset(match->Start.Offset)), line};
    const Vector2I end{start.x + replacement.SplitGraphemes().Count(), line};
    m_editor.ReplaceScriptText(slide, line, {match->Start.Offset, match->End.Offset}, replacement, end);
    m_editor.SetEditRangeSelection(slide, start, end);
    UpdateScriptHighlights(script);
    return true;
}

int TextSearch::ReplaceAll(StringRef replacement)
{
    const QlnSlideList slides = ListSlides(m_editor.GetProject());
    m_editor.RequireRoomToReplaceAll(slides, replacement);

    m_editor.BeginEditGroup();
    int count = 0;
    for (const SlidePtr& slide : slides) {
        for (int line = 0; line < slide->Scripts.Count(); ++line)
            count += m_editor.ReplaceAllInScript(slide, line, replacement, slide->GetCaret());
    }
    return count;
}

}
