/*
 * Opens WebFrameImpl windows on a small local page and checks them by pixels, clicks and drags. A
 * pixel of the page's background colour tells that the page is drawn at that point. The page posts
 * one text when it has loaded and one when its link is clicked, which the frame hands on as
 * messages. Handlers are attached before the window is shown, since loading the page already
 * raises events.
 */
#include "Ostrel/Web/WebFrameImpl.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinGUI/Controls/Button.h"

#include <gmock/gmock.h>

namespace Ostrel {
namespace {

using namespace Zorlin;
using testing::ElementsAre;

constexpr Pixel PageColour{0xF0, 0x80, 0x10, 255};
constexpr float BandHeight = 60;
// The raw string needs a delimiter of its own, for the )" after a send call would end a plain one.
// The link fills the top 100 pixels, with bare background below it.
constexpr StringRef Page = R"page(<!doctype html><meta charset="utf-8">
<script>const send = text => window.webkit.messageHandlers.host.postMessage(text)</script>
<body style="background: #1080F0" onload="send('読込')">
<a href="other.html" onclick="send('Close')" style="display: block; height: 100px; color: white">スタートガイド</a>)page";

class WebFrameTest : public Testing::GuiTest {
protected:
    void SetUp() override
    {
        frame->SetClientSize({400, 300});
        frame->OnWebMessageReceived += [this](const String& message) { messages.push_back(message); };
        button->SetText("OK");
        frame->GetMainWidget()->AddChild(button);
        frame->ContentRectHook = [this](const RectF& client, RectF& webView) {
            // Of a client area of 400 by 300 this leaves the page 240 rows, with the button at
            // (300, 255) in the band below.
            webView.height -= BandHeight;
            button->SetBounds({client.width - 100, webView.height + 15, 80, 30});
        };
    }

    bool waitForPageAt(Vector2 point)
    {
        return PumpUntil([&] { return GetPixel(*frame->GetMainWidget(), point) == PageColour; });
    }

    Testing::TemporaryFolder folder;
    // Unescaped, the # would start a fragment, the ? a query, and %20 would turn into a space.
    // Folder, url and frame are each made from the one before, so their order matters.
    String url = WebFrameImpl::ToFileUrl(folder.Write("案内 #1?%20/page.html", Page));
    Ptr<WebFrameImpl> frame = WebFrameImpl::Create(url);
    Ptr<GUI::Button> button = MakePtr<GUI::Button>();
    std::vector<String> messages;
};

TEST_F(WebFrameTest, AsTheOnlyWindowItShowsThePageBesideAButtonThatEndsTheLoop)
{
    frame->ShowModal(nullptr);
    WaitUntilActive(*frame);
    ASSERT_TRUE(waitForPageAt({395, 235}));
    EXPECT_NE(GetPixel(*frame->GetMainWidget(), {5, 245}), PageColour);
    SaveScreenshot(*frame->GetMainWidget(), "WebFrame");

    frame->SetClientSize({500, 400});
    EXPECT_TRUE(waitForPageAt({495, 335}));

    button->Click += [this](auto) { frame->Close(); };
    Click(*button);
    ASSERT_TRUE(PumpUntil([this] { return !frame->IsCreated(); }));
    // Returns only if closing the last window has ended the loop.
    GUI::Application::Run();
}

TEST_F(WebFrameTest, AFixedWindowCannotBeShrunkByTheUser)
{
    // The window manager resizes a window that is dragged with Alt and the right button.
    const auto shrink = [this](const WebFrameImpl& window) {
        const Vector2I corner = At(*window.GetMainWidget(), {390, 290});
        HoldKey("Alt", true);
        MoveMouse(corner);
        PressButton(Testing::MouseButton::Right);
        MoveMouse({corner.x - 100, corner.y - 80});
        MoveMouse({corner.x - 200, corner.y - 160});
        ReleaseButton(Testing::MouseButton::Right);
        HoldKey("Alt", false);
    };
    const auto open = [this](bool isFixedSize) {
        auto window = WebFrameImpl::Create(url);
        window->SetClientSize({400, 300});
        window->SetFixedSize(isFixedSize);
        Show(window);
        return window;
    };

    // The window that may shrink is dragged second: once it has shrunk, the earlier drag of the
    // fixed one has been handled too, so its unchanged size means something.
    const auto fixed = open(true);
    shrink(*fixed);
    const auto resizable = open(false);
    shrink(*resizable);
    // The window manager handles the gestures in turn.
    ASSERT_TRUE(PumpUntil([&] { return resizable->GetMainWidget()->GetWidth() < 300; }));
    EXPECT_EQ(fixed->GetMainWidget()->GetSize(), (SizeF{400, 300}));
}

TEST_F(WebFrameTest, PassesOnMessagesAndNavigationAlsoAfterBeingHidden)
{
    std::vector<String> visited;
    frame->OnNavigationStarting += [&](WebFrameImpl::NavigationEventArg& event) {
        visited.push_back(event.Url);
        // The first load raises the event as well and must go through; the link's is cancelled, so
        // the page stays.
        event.Cancel = event.Url != url;
    };
    Show(frame);
    ASSERT_TRUE(PumpUntil([this] { return !messages.empty(); }));
    frame->SetVisible(false);
    Settle();
    frame->SetVisible(true);
    WaitUntilActive(*frame);
    ASSERT_TRUE(waitForPageAt({200, 200}));

    Click(At(*frame->GetMainWidget(), {200, 50}));
    // Exactly two of each also shows that hiding did not load the page again, which would have
    // posted 読込 twice.
    ASSERT_TRUE(PumpUntil([&] { return visited.size() == 2 && messages.size() == 2; }));
    EXPECT_THAT(messages, ElementsAre("読込", "Close"));
    EXPECT_THAT(visited, ElementsAre(url, testing::EndsWith("/other.html")));
    EXPECT_TRUE(waitForPageAt({200, 200}));
}

}
}
