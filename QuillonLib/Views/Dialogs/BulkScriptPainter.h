/*
 * Declares the part of BulkScriptSelectBox that owns its drawing elements, in one cache for each
 * kind. The caches for rows are sized by rowCount and those for headers by slideCount, so both
 * counts have to be final before a Painter is made. ShowHeader and ShowRow belong between
 * BeginPass and EndPass.
 */
#pragma once

#include "QuillonLib/Views/Dialogs/BulkScriptSelectBox.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

namespace Quillon {

/// The list's drawing elements, which are made once. A pass shows those that it sets up and hides all others.
class BulkScriptSelectBox::Painter {
public:
    Painter(Zorlin::GroupElement& figure, int slideCount, int rowCount);

    void BeginPass();
    void ShowHeader(int slideIndex, const Zorlin::RectF& bounds);
    void ShowRow(int index, const ScriptContainer& row);
    void EndPass();

private:
    template <typename Element>
    using Cache = Zorlin::GroupElement::ElementCache<Element>;

    void showCheckMark(int index, const ScriptContainer& row);
    void showIcons(int index, const ScriptContainer& row);
    // A template whose body is in the .cpp, so it can be called from there only.
    void forEachCache(const auto& act);

    Cache<Zorlin::RectElement> m_backgrounds;
    Cache<Zorlin::MutableTextElement> m_texts;
    Cache<Zorlin::BitmapElement> m_narratorIcons;
    Cache<Zorlin::BitmapElement> m_seMarks;
    Cache<Zorlin::GroupElement> m_checkMarks;
    Cache<Zorlin::MutableTextElement> m_headerTexts;
    Cache<Zorlin::LineElement> m_headerLines;
};

}
