/*
 * Gives the installer's windows their common size, their margins and a button at the bottom right
 * of a page.
 */
#include "Pettrin/Common/SetupWindow.h"

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

constexpr SizeF ClientSize{640, 400};
constexpr float PageMargin = 40;

}

SetupWindow::SetupWindow(StringRef title)
{
    SetName("SetupWindow");
    SetText(title);
    SetClientSize(ClientSize);
    SetPlacement(GUI::WindowPlacement::Centered);
}

void SetupWindow::showPage(Ptr<Widget> page, StringRef name)
{
    SetMainWidget(page);
    page->SetName(name);
}

RectF SetupWindow::getContentRect(const Widget& page)
{
    // A page of 640 by 400 at the origin gives a rectangle at 40, 40 of 560 by 320.
    const RectF client = page.GetClientRect();
    return {
        client.x + PageMargin, client.y + PageMargin, client.width - 2 * PageMargin, client.height - 2 * PageMargin};
}

GUI::Button& SetupWindow::addNextButton(Widget& page, StringRef text, std::function<void()> action, Button::Style style)
{
    Button& button = *page.AddNewChild<Button>("nextButton", style, text);
    button.Click += [action = std::move(action)](const GUI::MouseEventArg&) { action(); };
    // Only a change of size places the button, so add it before the page gets its size. In that
    // rectangle, a button of 100 by 30 lands at 500, 330. The page owns both the button and this
    // handler, so the references need no owner.
    page.SizeChanged += [&page, &button] {
        const RectF area = getContentRect(page);
        button.SetPosition({area.x + area.width - button.GetWidth(), area.y + area.height - button.GetHeight()});
    };
    return button;
}

}
