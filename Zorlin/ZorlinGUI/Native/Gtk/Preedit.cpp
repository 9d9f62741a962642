#include "ZorlinGUI/Native/Gtk/Preedit.h"

#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

#include <algorithm>

namespace Zorlin::GUI::Gtk {

namespace {

struct Run {
    StringRef text;
    bool isHighlighted;
};

bool isHighlighted(PangoAttrIterator* iterator)
{
    const auto* underline = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(iterator, PANGO_ATTR_UNDERLINE));
    return pango_attr_iterator_get(iterator, PANGO_ATTR_BACKGROUND)
        || (underline && underline->value == PANGO_UNDERLINE_DOUBLE);
}

List<Run> splitIntoRuns(StringRef text, PangoAttrList* attributes)
{
    List<Run> runs;
    const Owned<PangoAttrIterator, pango_attr_iterator_destroy> iterator(pango_attr_list_get_iterator(attributes));
    do {
        gint start = 0;
        gint end = 0;
        pango_attr_iterator_range(iterator.get(), &start, &end);
        if (start < end && static_cast<std::size_t>(start) < text.size())
            runs.Add({text.substr(start, end - start), isHighlighted(iterator.get())});
    } while (pango_attr_iterator_next(iterator.get()));
    return runs;
}

}

CompositionTextEventArg ReadPreedit(GtkIMContext* context)
{
    gchar* rawText = nullptr;
    PangoAttrList* rawAttributes = nullptr;
    gint cursorInCharacters = 0;
    gtk_im_context_get_preedit_string(context, &rawText, &rawAttributes, &cursorInCharacters);
    const OwnedText text(rawText);
    const Owned<PangoAttrList, pango_attr_list_unref> attributes(rawAttributes);

    CompositionTextEventArg event;
    const glong length = g_utf8_strlen(rawText, -1);
    const gchar* cursor = g_utf8_offset_to_pointer(rawText, std::clamp<glong>(cursorInCharacters, 0, length));
    event.cursor = static_cast<int>(String(rawText, cursor - rawText).ToWString().size());

    // One clause is highlighted from the moment that conversion begins.
    const List<Run> runs = splitIntoRuns(rawText, rawAttributes);
    const auto otherClauses = std::ranges::any_of(runs, &Run::isHighlighted) ? CompositionAttribute::Converted
                                                                             : CompositionAttribute::Input;
    for (const Run& run : runs) {
        const auto attribute = run.isHighlighted ? CompositionAttribute::TargetConverted : otherClauses;
        if (event.segments.IsEmpty() || event.segments.back().attribute != attribute)
            event.segments.Add({attribute});
        event.segments.back().text += run.text;
    }
    return event;
}

}
