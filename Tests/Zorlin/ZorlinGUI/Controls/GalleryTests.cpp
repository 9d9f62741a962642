/*
 * Builds one window that holds many of the controls in typical states, shows it at two resolutions
 * and saves screenshots. The form builders fill dock panels, and MakeGallery hands these to a
 * panel factory and arranges them by id through a layout. Besides the pictures, the test checks
 * that rows neither overlap nor leave their container, that nothing is left to repaint, and that a
 * submenu opens at its item's corner.
 */
#include "Tests/Support/Gui/GuiTest.h"
#include "Tests/Zorlin/ZorlinGUI/Docking/TestPanels.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/ColoredLabel.h"
#include "ZorlinGUI/Controls/ColoredPanel.h"
#include "ZorlinGUI/Controls/MenuBar.h"
#include "ZorlinGUI/Controls/ProgressBar.h"
#include "ZorlinGUI/Controls/RadioButton.h"
#include "ZorlinGUI/Controls/SelectBox.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Controls/Slider.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Docking/DockItemListPanel.h"
#include "ZorlinGUI/Docking/DockLayout.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

Ptr<DrawableBitmap> MakeIcon()
{
    return MakePtr<DrawableBitmap>(MakePtr<Bitmap32>(SizeI{16, 12}));
}

/// Puts the widgets side by side.
Ptr<Widget> Row(const List<Ptr<Widget>>& widgets)
{
    auto row = MakePtr<Widget>();
    float x = 0;
    for (const Ptr<Widget>& widget : widgets) {
        row->AddChild(widget);
        widget->SetPosition({x, 0});
        // The row grows to the right edge of the newest widget and the height of the tallest one.
        // With widths of 50 and 30, the second widget starts at 58 and the row ends at 88, without
        // a trailing gap.
        row->SetSize({widget->GetBounds().Right(), std::max(row->GetHeight(), widget->GetHeight())});
        x = row->GetWidth() + 8;
    }
    return row;
}

// The id serves as the visible title and as the name by which the layout and FindPanel look the
// form up, so it has to match the entries in MakeGallery.
class Form : public DockItemListPanel {
public:
    explicit Form(StringRef id)
        : DockItemListPanel(id)
    {
        SetText(id);
    }

    Margin GetOuterMargin() const override { return {12, 12, 0, 12}; }
    float GetRowMargin() const override { return 12; }
};

Ptr<DockPanel> MakeButtonForm()
{
    using enum Button::Style;
    auto form = MakePtr<Form>("Buttons");
    form->AddSectionItem(MakePtr<Separator>("ボタン", MakeIcon()));
    form->AddItem(Row({MakePtr<Button>(Primary, "決定"), MakePtr<Button>(Secondary, "Second"),
        MakePtr<Button>(Cancel, "キャンセル")}));
    const auto disabled = MakePtr<Button>(Primary, "Disabled");
    disabled->SetEnable(false);
    form->AddItem(Row({MakePtr<Button>(Danger, "削除"), MakePtr<Button>(Button4, "Large"), disabled}));

    List<Ptr<Widget>> icons;
    // Icon is listed twice so that the same style appears both plain and toggled.
    for (const Button::Style style : {FramedIcon, Icon, TransparentIcon, Icon}) {
        const auto button = MakePtr<Button>(style);
        button->SetIcon(MakeIcon());
        // The count is read before the button is added, so it equals the button's index. Only the
        // fourth button, the second Icon, is toggled.
        button->SetToggled(icons.Count() == 3);
        icons.Add(button);
    }
    form->AddLabelItem("Icons", Row(icons));

    const auto checked = MakePtr<CheckBox>("Checked");
    const auto chosen = MakePtr<RadioButton>("選択");
    checked->SetChecked(true);
    chosen->SetChecked(true);
    form->AddItem(Row({checked, MakePtr<CheckBox>("Empty"), chosen, MakePtr<RadioButton>("Other")}));

    const auto colored = MakePtr<ColoredLabel>("Coloured,\r\nin two lines");
    colored->SetColor({0.8f, 0, 0});
    const auto panel = MakePtr<ColoredPanel>();
    panel->SetSize({60, 40});
    form->AddWideItem(Row({colored, panel}));

    const auto progress = MakePtr<ProgressBar>();
    progress->SetValue(0.4);
    form->AddLabelItem("Progress", progress);
    return form;
}

Ptr<Widget> MakeSelectBox(SelectBoxStyle style, int itemCount)
{
    auto box = MakePtr<SelectBox<TextItem>>(style);
    box->placeholderText = "項目がありません";
    for (int index = 0; index < itemCount; ++index)
        box->AddItem(MakePtr<TextItem>(String::Format("項目 {}", index), index == 2 ? MakeIcon() : nullptr));
    // An empty box gets -1, no selection, and so has its placeholder to show. A filled one selects
    // its second item, which leaves the icon on item 2 outside the selection.
    box->SetSelectedIndex(itemCount > 0 ? 1 : -1);
    return box;
}

Ptr<DockPanel> MakeInputForm()
{
    auto form = MakePtr<Form>("Inputs");
    const auto search = MakePtr<TextBox>();
    search->SetPlaceholder("検索");
    search->GetClearButton()->SetIcon(MakeIcon());
    search->SetClearButtonVisible(true);
    form->AddLabelItem("Search", search);

    const auto text = MakePtr<TextBox>(true);
    text->SetSize({300, 100});
    // The sample mixes a long line, an empty one and short ones. The digits match the line
    // numbers, counting the empty line as the second.
    text->SetText("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\n\nThird line\n4\n5\n6");
    text->SelectAll();
    form->AddLabelItem("Text", text);

    const auto seconds = MakePtr<NumInput>();
    seconds->SetUnitText("秒");
    seconds->SetAlignment(HorizontalAlignment::Right);
    seconds->SetValue(1.5f);
    form->AddLabelItem("Number", seconds);

    const auto slider = MakePtr<Slider>();
    slider->SetValue(0.3f);
    form->AddLabelItem("Slider", slider);
    form->AddLabelItem("Drop-down", MakeSelectBox(SelectBoxStyle::DropDown, 9));
    form->AddLabelItem("Lists", Row({MakeSelectBox(SelectBoxStyle::List, 9), MakeSelectBox(SelectBoxStyle::List, 0)}));
    return form;
}

Ptr<DockMainWindow> MakeGallery()
{
    using namespace DockLayout;
    using Testing::SizedPanel;
    auto window = MakePtr<DockMainWindow>();
    window->SetClientSize({960, 620});
    // Layout entries carry only ids, so the factory that owns the panels is set before LoadLayout
    // asks for them. An entry added to the layout needs a panel with the same id in this list.
    window->SetDockPanelFactory(std::make_unique<Testing::PanelStock>(
        List<Ptr<DockPanel>>{MakeButtonForm(), MakeInputForm(), MakePtr<SizedPanel>("Large", SizeF{2000, 500}),
            MakePtr<SizedPanel>("Empty"), MakePtr<SizedPanel>("Tools", SizeF{0, 30}, true)}));
    const auto entry = [](StringRef id) { return MakePanelEntry(id, nullptr); };
    // The inner splitter shares its space evenly between the tabbed Buttons and Empty panels and
    // the Inputs form with Tools attached. The outer one sets this group against the Large panel.
    const auto forms = MakeSplitter(false,
        {MakeTab({entry("Buttons"), entry("Empty")}), MakeAttach({entry("Tools")}, entry("Inputs"), {})}, {0, 0.5f});
    window->LoadLayout(MakeSplitter(true, {forms, entry("Large")}, {0, 0.8f}));

    // The action does nothing, since only the look of the item matters. The enabled flag is
    // captured by value because the predicate outlives this call, and the shortcut keys are looked
    // up under the command's name.
    const auto command = [](StringRef name, StringRef label, bool enabled = true) {
        return MakePtr<MenuButton>(MakePtr<ActionEventWithShortcutKey>(
            name, label, [] {}, [enabled] { return enabled; }, GUIManager::GetInstance().GetShortcutKeys(name)));
    };
    const auto more = MakePtr<MenuSubMenu>("more", "その他", MenuItemList{command("Other", "Other")});
    window->SetMainMenu({MakePtr<MenuSubMenu>("file", "ファイル"),
        MakePtr<MenuSubMenu>("edit", "編集",
            MenuItemList{
                command("Undo", "元に戻す"), command("Redo", "やり直し", false), MakePtr<MenuSeparator>(), more})});
    return window;
}

// Each row must have an area, must reach no further than the form's parent, and must not intersect
// another row.
void ExpectRowsApartAndInside(const Widget& form)
{
    const auto& rows = form.GetChildren();
    for (int index = 0; index < rows.Count(); ++index) {
        const RectF bounds = rows[index]->GetBounds();
        EXPECT_FALSE(bounds.IsEmpty()) << index;
        EXPECT_TRUE(form.GetParent()->HitTest({bounds.Right(), bounds.Bottom()})) << index;
        // Comparing with earlier rows only is enough to cover each pair once. With three rows the
        // pairs are 1-0, 2-0 and 2-1.
        for (int earlier = 0; earlier < index; ++earlier)
            EXPECT_TRUE(RectF::Intersect(bounds, rows[earlier]->GetBounds()).IsEmpty()) << index << " on " << earlier;
    }
}

/// Whether a redraw of any widget of the tree would repaint something.
bool HasUnsettledFigure(Widget& widget)
{
    // A hidden widget ends the descent, so pending redraws below it do not count.
    if (!widget.IsVisible())
        return false;
    // Skin elements are brought up to date first, because this is what can leave the figure in
    // need of a redraw. Asking before it could miss a change.
    widget.UpdateSkinElements();
    return widget.GetFigure().NeedsRedraw()
        || std::ranges::any_of(widget.GetChildren(), [](const auto& child) { return HasUnsettledFigure(*child); });
}

class GalleryTest : public Testing::GuiTest, public testing::WithParamInterface<int> { };

TEST_P(GalleryTest, ShowsEveryControl)
{
    SetDisplayDpi(GetParam());
    const auto window = MakeGallery();
    Show(window);
    for (const char* id : {"Buttons", "Inputs"})
        ExpectRowsApartAndInside(*window->GetTopContainer()->FindPanel(id, nullptr));
    // Once the window has been shown, another skin update must change nothing. A widget whose
    // figure differs at each update would be repainted without end.
    EXPECT_FALSE(HasUnsettledFigure(*window->GetMainWidget()));
    SaveScreenshot(*window, String::Format("gallery-{}", GetParam()));

    Click(*Find("edit"));
    MoveMouse(CenterOf(*Find("more")));
    // The submenu's upper left corner has to meet the upper right corner of the item that opened
    // it. Comparing final positions makes this hold at either resolution.
    const Vector2I besideItem = At(*Find("more"), {Find("more")->GetWidth(), 0});
    EXPECT_EQ(At(*Find("MenuPanel:more"), {}), besideItem);
    SaveScreenshot(*window, String::Format("gallery-menus-{}", GetParam()));
}

// 144 is one and a half times 96, so sizes and positions are also tried at a scale that is not
// whole. The value goes into the screenshot names to keep the two runs apart.
INSTANTIATE_TEST_SUITE_P(Dpi, GalleryTest, testing::Values(96, 144));

}
