#pragma once

#include "ZorlinGUI/Controls/Label.h"

namespace Zorlin::GUI {

/// A second base of the panels that are forms: a table of two columns, filled row by row in the order of the calls.
class LabelItemListLayoutSupport {
public:
    /// Gives the panel a table layout. With a null panel the Add operations do nothing.
    explicit LabelItemListLayoutSupport(Widget* panel);
    virtual ~LabelItemListLayoutSupport() = default;

    /// A label and its control. Returns the label.
    Ptr<Label> AddLabelItem(StringRef text, Ptr<Widget> item);

    /// Over both columns, at the left.
    void AddItem(Ptr<Widget> item);

    /// Over both columns, at the right.
    void AddWideItem(Ptr<Widget> item);

    /// A heading or block over both columns, with more space around it. One that can fill the width does.
    void AddSectionItem(Ptr<Widget> item);

    /// This one is read at every layout, the others when a row is added.
    virtual Margin GetOuterMargin() const;
    virtual float GetLabelTopMargin() const { return 0; }

    /// Between a label and its control.
    virtual float GetItemMargin() const;
    virtual float GetRowMargin() const;
    virtual float GetLabelMinWidth() const { return 0; }
    virtual float GetSectionLeftMargin() const { return 0; }
    virtual float GetLeftMargin() const { return 0; }

private:
    void addCell(const Ptr<Widget>& item, int columnSpan, const Margin& margin,
        HorizontalAlignment alignment = HorizontalAlignment::Left);

    Widget* m_panel;
};

}
