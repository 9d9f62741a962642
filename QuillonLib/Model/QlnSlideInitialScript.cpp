// The narration that an import gives a slide.
#include "QuillonLib/Model/QlnSlide.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnImportSetting.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <set>

namespace Quillon {

using namespace Zorlin;
using namespace PptObjects;

namespace {

/// A shape to be read, or one paragraph of it.
struct ShapeWriteInfo {
    std::shared_ptr<PptShape> Shape;
    std::int64_t Paragraph = -1; ///< From 1; below that it is the whole text.
};

using ShapeWriteList = List<ShapeWriteInfo>;

ShapeWriteList toWholeShapes(const PptShapeList& shapes)
{
    ShapeWriteList entries;
    // Paragraph keeps its default of -1, so each entry stands for the whole text.
    for (const auto& shape : shapes)
        entries.Add({shape});
    return entries;
}

double getVariance(const List<float>& values)
{
    double mean = 0;
    for (const float value : values)
        mean += value;
    // The lower bound of 1 avoids a division by zero; an empty list has a variance of 0. The
    // values 1 and 3 have a mean of 2 and a variance of 1.
    mean /= std::max(values.Count(), 1);

    double squares = 0;
    for (const float value : values)
        squares += (value - mean) * (value - mean);
    return squares / std::max(values.Count(), 1);
}

// Downwards, unless the texts spread more from side to side.
ShapeWriteList sortForReading(ShapeWriteList entries)
{
    List<float> horizontalCentres;
    List<float> verticalCentres;
    for (const ShapeWriteInfo& entry : entries) {
        // A shape without text has no say in the direction, but it stays in the list and is sorted
        // with the others.
        if (entry.Shape->GetText().IsEmpty())
            continue;
        const RectF& bounds = entry.Shape->Bounds;
        horizontalCentres.Add(bounds.x + bounds.width / 2);
        verticalCentres.Add(bounds.y + bounds.height / 2);
    }

    // Three texts below each other, with centres at y 100, 200 and 300 and the same x, are read
    // downwards. No text or a single one gives 0 on both sides, which also means downwards.
    const bool isDownwards = getVariance(verticalCentres) >= getVariance(horizontalCentres);
    // The direction comes from the centres, the order from the top left corners. Entries at the
    // same position keep their order, which matters for several paragraphs of one shape.
    std::ranges::stable_sort(entries, {}, [&](const ShapeWriteInfo& entry) {
        const RectF& bounds = entry.Shape->Bounds;
        return isDownwards ? std::pair(bounds.y, bounds.x) : std::pair(bounds.x, bounds.y);
    });
    return entries;
}

String cleanParagraph(const String& paragraph)
{
    // The order counts: the line feeds at hand go first, and only then do vertical tabs, the line
    // breaks within a paragraph, become line feeds. "a\vb\r" turns into "a" and "b" on two lines.
    return paragraph.Replace("\r", "").Replace("\n", "").Replace("\v", "\n");
}

/// Writes the texts of one slide: first those that are there from its start, then those that each effect set brings.
class InitialScriptWriter {
public:
    explicit InitialScriptWriter(const QlnImportSetting& setting)
        : m_setting(setting)
    {
    }

    String Write(const PptShapeList& shapes, const List<QlnSlide::EffectSet>& sets)
    {
        const ShapeWriteList leaves = getLeaves(toWholeShapes(shapes));
        // All ids must be registered before the first line is written, because writeLine removes
        // them and writeEffectSet looks them up.
        for (const ShapeWriteInfo& leaf : leaves)
            m_unwrittenIds.insert(leaf.Shape->ShapeId);

        const std::set<std::int64_t> enteringIds = findEnteringIds(sets);
        for (const ShapeWriteInfo& leaf : leaves) {
            // A shape that enters through an effect is left to its effect set, so that its text
            // follows the click that shows it.
            if (!enteringIds.contains(leaf.Shape->ShapeId))
                writeLine(leaf);
        }
        for (const QlnSlide::EffectSet& set : sets)
            writeEffectSet(set);
        return std::move(m_text);
    }

private:
    /// In reading order, with groups and tables replaced by what they hold.
    ShapeWriteList getLeaves(ShapeWriteList entries) const
    {
        ShapeWriteList leaves;
        for (const ShapeWriteInfo& entry : sortForReading(std::move(entries)))
            collect(entry, leaves);
        return leaves;
    }

    void collect(const ShapeWriteInfo& entry, ShapeWriteList& leaves) const
    {
        const PptShape& shape = *entry.Shape;
        if (shape.IsGroupe) {
            // The items are sorted among themselves, which keeps a group together in the text.
            // They are read whole, whatever paragraph the group's entry named.
            for (const ShapeWriteInfo& item : sortForReading(toWholeShapes(shape.GroupeItems)))
                collect(item, leaves);
        } else if (!shape.HasTable) {
            leaves.Add(entry);
        } else if (m_setting.ReadTable && shape.Table) {
            // Cells are taken row by row without sorting. With ReadTable off, the table
            // contributes nothing.
            for (const PptShapeList& row : shape.Table->Rows) {
                for (const auto& cell : row)
                    collect({cell}, leaves);
            }
        }
    }

    std::set<std::int64_t> findEnteringIds(const List<QlnSlide::EffectSet>& sets) const
    {
        ShapeWriteList leaves;
        for (const QlnSlide::EffectSet& set : sets) {
            for (const auto& effect : set.Effects) {
                // Going through collect marks the items of a group that enters, not the group
                // itself, so the ids match those of the leaves in Write. Effects whose shape no
                // longer exists are skipped.
                if (const auto shape = effect->TargetShape.lock(); shape && shape->HasEntryEffect)
                    collect({shape}, leaves);
            }
        }

        std::set<std::int64_t> ids;
        for (const ShapeWriteInfo& leaf : leaves)
            ids.insert(leaf.Shape->ShapeId);
        return ids;
    }

    void writeEffectSet(const QlnSlide::EffectSet& set)
    {
        ShapeWriteList targets;
        for (const auto& effect : set.Effects) {
            if (const auto shape = effect->TargetShape.lock())
                targets.Add({shape, effect->TargetParagraph});
        }

        if (set.IsClick())
            m_text += QlnScript::ClickMarker + "\n";

        // A click that brings nothing to read gets an empty line, which is a short wait.
        bool needsLine = set.IsClick();
        for (const ShapeWriteInfo& leaf : getLeaves(std::move(targets))) {
            // A shape whose whole text was written earlier is not read again when a later effect,
            // such as an emphasis, targets it.
            const bool isWritten = m_unwrittenIds.contains(leaf.Shape->ShapeId) && writeLine(leaf);
            if (std::exchange(needsLine, false) && !isWritten)
                m_text += '\n';
        }
    }

    bool writeLine(const ShapeWriteInfo& leaf)
    {
        const PptShape& shape = *leaf.Shape;
        if (!shape.TextFrame || shape.TextFrame->Paragraphs.IsEmpty())
            return false;

        List<String> paragraphs = shape.TextFrame->Paragraphs;
        // The paragraph number counts only for a shape with a text effect; otherwise the effect
        // brings the whole text.
        const bool isWhole = !shape.HasTextEffect || leaf.Paragraph < 1;
        if (!isWhole) {
            // Paragraphs count from 1, so number 2 of 3 is index 1, and number 4 throws. Numbers
            // below 1 were taken as the whole text above.
            if (leaf.Paragraph > paragraphs.Count())
                ZORLIN_THROW(OutOfRangeException("paragraph is out of range"));
            paragraphs = {paragraphs[leaf.Paragraph - 1]};
        }
        std::ranges::transform(paragraphs, paragraphs.begin(), cleanParagraph);

        const String text = String::Join(paragraphs, "\n");
        if (text.IsEmpty() || !isReadable(shape))
            return false;
        m_text += text + "\n";
        // The id stays after a single paragraph, so the other paragraphs of the shape can still be
        // written when their own effects come.
        if (isWhole)
            m_unwrittenIds.erase(shape.ShapeId);
        return true;
    }

    bool isReadable(const PptShape& shape) const
    {
        // Headers and slide numbers are never read, footers and dates only if the import asks for
        // them, everything else is.
        switch (shape.PlaceholderType) {
        case PptPlaceholderType::Header:
        case PptPlaceholderType::SlideNumber:
            return false;
        case PptPlaceholderType::Footer:
            return m_setting.ReadFooter;
        case PptPlaceholderType::Date:
            return m_setting.ReadDate;
        default:
            return true;
        }
    }

    const QlnImportSetting& m_setting;
    std::set<std::int64_t> m_unwrittenIds;
    String m_text;
};

void appendBlocks(QlnScriptList& blocks, const QlnScriptList& added, bool mute)
{
    for (const auto& block : added) {
        block->SetMute(mute);
        blocks.Add(block);
    }
}

String formatWaitMarker(float seconds)
{
    // One decimal is kept: 0.5 gives "[0.5秒]", and 0.04 gives "[0.0秒]".
    return String::Format("[{:.1f}秒]", seconds);
}

}

String QlnSlide::CreateInitialScriptFromSlide(
    const std::shared_ptr<PptObjects::PptSlide>& snapshot, const QlnImportSetting& setting)
{
    // The sets are built from the same snapshot as the shapes, so the shape ids that the writer
    // compares belong together.
    return snapshot ? InitialScriptWriter(setting).Write(snapshot->Shapes, CreateEffectSets(snapshot)) : String();
}

QlnScriptList QlnSlide::CreateScriptBlocks(const QlnImportSetting& setting)
{
    const Preferences& preferences = ModelEnvironment::Get().GetPreferences();

    QlnScriptList blocks{NewScript(formatWaitMarker(preferences.GetDefaultSlideStartMaring()))};
    if (setting.ReadIntialScript) {
        const String text = CreateInitialScriptFromSlide(PptSlide, setting);
        appendBlocks(blocks, CreateScriptsFromText(text), setting.MuteIntialScript);
    }
    if (setting.ReadNote)
        appendBlocks(blocks, createNoteBlocks(setting), setting.MuteNote);
    if (setting.ReadNote && setting.ClickReplenishment) {
        // With 4 clicks on the slide and 2 markers in the blocks, 2 markers are added; with enough
        // markers the loop does not run. They come before the closing wait, which must stay last.
        for (int missing = GetClickCount() - countClickMarkers(blocks); missing > 0; --missing)
            blocks.Add(NewScript(QlnScript::ClickMarker));
    }
    blocks.Add(NewScript(formatWaitMarker(preferences.GetDefaultSlideEndMargin())));

    // Runs on the finished list, after every block has its text.
    classify(blocks);
    for (const auto& block : blocks)
        block->SetNarratorName(setting.Narrator);
    return blocks;
}

QlnScriptList QlnSlide::createNoteBlocks(const QlnImportSetting& setting)
{
    String notes = PptSlide ? PptSlide->NoteText.Replace("\r", "\n") : String();
    // The leading line feed puts an empty block between the slide's texts and the notes: "a"
    // becomes an empty block and "a".
    if (setting.ReadIntialScript)
        notes.insert(0, "\n");

    List<String> clickTexts = setting.ClickTexts.Split(";");
    // An empty entry, such as a trailing semicolon leaves, would match the blank lines of the
    // notes and turn them into clicks.
    clickTexts.Remove(String());

    QlnScriptList blocks = CreateScriptsFromText(notes);
    for (const auto& block : blocks) {
        // The whole trimmed line must equal a click text; one that merely occurs within a sentence
        // stays narration.
        if (clickTexts.Contains(block->Text.Trim()))
            block->SetText(QlnScript::ClickMarker);
    }
    return blocks;
}

}
