/*
 * Turns one laid-out line and a State into drawn elements: highlight boxes, glyphs or a
 * placeholder, a marker with its label, a sound effect icon and a mute icon. Update runs one
 * helper for each part, and the helpers set their elements again from the given line and state.
 * The line's Layout has to run first, since the places derive from its bounds and its wrapped
 * rows. The icon places are static functions, so they can be had without a figure.
 */
#include "QuillonLib/Views/ScriptEditor/TextLineFigure.h"

#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/ScriptEditor/ScriptEdits.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using enum QlnScriptBlockType;

namespace {

constexpr Color PlaceholderColor = Color::FromBytes(192, 192, 192);
constexpr Color WaitLabelColor = Color::FromBytes(128, 128, 128);
constexpr Color ClickTextColor = Color::FromBytes(30, 144, 255);
constexpr Color WaitTextColor = Color::FromBytes(95, 158, 160);
constexpr float MutedTextOpacity = 0.4f;
constexpr float SeIconOpacity = 0.8f;
constexpr float MuteIconOpacity = 0.7f;

// Keeps the sound effect and mute icons below the line's top, and the former also off its left
// edge.
constexpr float IconInset = 4;
constexpr float MarkerIconSize = 24;
/// From the marker icon's top-right corner to the label's.
constexpr Vector2 WaitLabelOffset{-32, 2};

const QuillonGUIStyle::ScriptEditorGroup& getMetrics()
{
    return GetQuillonGUIStyle()->ScriptEditorMetrics;
}

// The order of the tests matters: a muted click block keeps the click colour, while a muted wait
// block takes the faded speech colour instead of its own.
Color getTextColor(const QlnScript& script)
{
    const Color speechColor = GetQuillonGUIStyle()->ScriptLineColor;
    if (script.BlockType == Click)
        return ClickTextColor;
    if (script.Mute)
        return speechColor.WithAlpha(MutedTextOpacity);
    return script.BlockType == Wait ? WaitTextColor : speechColor;
}

// The pointer has to be in the coordinates of the icon's rectangle, which are those of the line's
// bounds. Without a pointer the icon has its idle opacity.
Color getIconTint(const RectF& icon, std::optional<Vector2> pointer, float idleOpacity)
{
    return GetQuillonGUIStyle()->Base.ForeColor.Normal.WithAlpha(pointer && icon.Contains(*pointer) ? 1 : idleOpacity);
}

}

RectF TextLineFigure::GetSeIconRect(const TextLine& line)
{
    const auto& metrics = getMetrics();
    return {metrics.SeIconLeft + IconInset, line.GetBounds().y + IconInset, metrics.SeIconSize, metrics.SeIconSize};
}

RectF TextLineFigure::GetMuteIconRect(const TextLine& line)
{
    const auto& metrics = getMetrics();
    const float left = metrics.BlockInset + metrics.MuteIconOffset;
    return {left, line.GetBounds().y + IconInset, metrics.ButtonSize, metrics.ButtonSize};
}

void TextLineFigure::Update(const TextLine& line, const State& state)
{
    updateHighlights(line, state);
    updateText(line, state);
    updateMarker(line, state);
    updateSeIcon(line, state);
    updateMuteIcon(line, state);
}

void TextLineFigure::updateHighlights(const TextLine& line, const State& state)
{
    const auto& style = *GetQuillonGUIStyle();
    // One index runs on through the search hits, the selection and the spoken range, so that no
    // two rectangles claim the same box.
    int used = 0;
    const auto highlight = [&](Columns columns, const Color& color) {
        for (const RectF& rect : line.GetRangeRects(columns.first, columns.end))
            SetBox(m_highlights.Use(used++), rect.Translated({style.ScriptEditorMetrics.TextLeft, 0}), color);
    };

    m_highlights.HideAll();
    for (const QlnScript::ByteRange& bytes : line.GetScript()->Highlights) {
        // Either end is -1 where the byte offset falls inside a cluster or beyond the shaped text.
        // A bad start is skipped below, and a bad end gives an empty range, which has no
        // rectangles.
        const Columns hit{line.GetCharIndexAtOffset(bytes.Start), line.GetCharIndexAtOffset(bytes.End)};
        const bool isCurrent = state.searchColumn >= hit.first && state.searchColumn < hit.end;
        if (hit.first >= 0)
            highlight(hit, isCurrent ? style.ScriptMarkColor : style.ScriptHighlightColor);
    }
    const Color& rangeColor = style.TextBox.SelectRangeColor.Get(state.interaction);
    // The end is exclusive: {2, 5} covers columns 2, 3 and 4, and the default {0, 0} draws
    // nothing. An end of GetLength() + 1 takes in the line break.
    highlight(state.selected, rangeColor);
    highlight(state.spoken, rangeColor);
    m_highlights.ApplyVisibility();
}

void TextLineFigure::updateText(const TextLine& line, const State& state)
{
    const Vector2 origin{getMetrics().TextLeft, std::round(line.GetBounds().y)};
    const Color color = getTextColor(*line.GetScript());
    std::vector<CharactersElement::Character> glyphs;
    line.AppendGlyphs(glyphs, color);
    // The composed characters were placed by the same wrap as the line's own, so both go into one
    // list and move together.
    for (const CompCharInfo& character : state.composition)
        character.AppendGlyphs(glyphs, character.color);
    m_glyphs->SetFont(state.font);
    m_glyphs->SetCharacters(glyphs);
    // The glyphs lie relative to the line's top, so only the group's transform has to change when
    // the line moves.
    m_glyphGroup->SetTransform(Matrix3x3::Translation(origin));

    // A composition on an empty line starts at the same origin, so the placeholder has to give way
    // to it.
    m_placeholder->SetVisible(state.hasCaret && line.GetLength() == 0 && state.composition.empty());
    SetCaption(*m_placeholder, state.font, "読み上げテキストを入力", PlaceholderColor);
    m_placeholder->SetPosition(origin);
}

void TextLineFigure::updateMarker(const TextLine& line, const State& state)
{
    const QlnScript& script = *line.GetScript();
    const auto& images = ImageResources::GetInstance();
    const bool showsWait = script.BlockType == Wait && !script.Mute;
    const Vector2 anchor{getMetrics().MarkerRight, std::round(line.GetBounds().y)};

    // A click block shows its icon even when muted; a muted wait block shows neither icon nor
    // label.
    const auto icon = script.BlockType == Click ? images.Click : showsWait ? images.Wait : nullptr;
    SetPicture(*m_markerIcon, icon, {anchor.x - MarkerIconSize, anchor.y, MarkerIconSize, MarkerIconSize});

    m_waitLabel->SetVisible(showsWait);
    if (!showsWait)
        return;
    // With right alignment the position is the label's right end. It lies 32 left of the anchor
    // and the icon is 24 wide, which leaves a gap of 8 between them.
    m_waitLabel->SetHorizontalAlignment(HorizontalAlignment::Right);
    SetCaption(*m_waitLabel, state.smallFont, FormatSeconds(script.WaitTime), WaitLabelColor);
    m_waitLabel->SetPosition(anchor + WaitLabelOffset);
}

void TextLineFigure::updateSeIcon(const TextLine& line, const State& state)
{
    // The block needs an SE object even when it has no sound, because NoSound is a state of that
    // object.
    const QlnScriptSE& effect = *line.GetScript()->SE;
    const auto& images = ImageResources::GetInstance();
    const RectF rect = GetSeIconRect(line);

    const auto& icon = effect.WaitType == QlnWaitType::WaitForEnd ? images.SeIconWait : images.SeIcon;
    SetPicture(*m_seIcon, effect.GetState() == QlnSeState::NoSound ? nullptr : icon, rect,
        getIconTint(rect, state.pointer, SeIconOpacity));

    const float side = getMetrics().SeBadgeSize;
    // A missing file keeps the icon and adds the badge in its bottom right corner; NoSound shows
    // neither.
    SetPicture(*m_missingFileBadge, effect.GetState() == QlnSeState::NotFound ? images.CircleExclamation : nullptr,
        {rect.Right() - side, rect.Bottom() - side, side, side});
}

void TextLineFigure::updateMuteIcon(const TextLine& line, const State& state)
{
    const QlnScript& script = *line.GetScript();
    const auto& images = ImageResources::GetInstance();
    const RectF rect = GetMuteIconRect(line);

    // A muted block shows its icon on inactive lines too, whereas the sound icon appears only on
    // the active line, and not for a click block.
    const bool canMute = state.isActive && script.BlockType != Click;
    const auto icon = IsMuted(script) ? images.MuteIcon : canMute ? images.OnSoundIcon : nullptr;
    SetPicture(*m_muteIcon, icon, rect, getIconTint(rect, state.pointer, MuteIconOpacity));
}

}
