/*
 * Drives GUI tests against a live GTK display: the fixture puts GTK's settings into a fixed state,
 * shows frames, and turns the message loop by hand until GTK, the X server and the window manager
 * have caught up. Input and screen captures go through GetDesktop, a separate connection that
 * knows nothing of what GTK still has queued, so Settle and the captures flush GDK's side first.
 * Gestures are lists of steps that runPaced feeds into the running loop one by one.
 */
#include "Tests/Support/Gui/GuiTest.h"

#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

namespace Testing {

using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace std::chrono_literals;

namespace {

String getScreenshotPath(StringRef name)
{
    return GetBuiltPath(String::Format("../screenshots/{}.png", name));
}

void selectInputMethod(const char* name)
{
    g_setenv("GTK_IM_MODULE", name, TRUE);
    // Setting an environment variable raises no signal, so the notification is sent by hand to
    // make GTK's input contexts choose their module again.
    g_object_notify(G_OBJECT(gtk_settings_get_default()), "gtk-im-module");
}

// Goes through the children first, so that an owner's native window still exists while theirs are
// destroyed. The handlers of Destroyed are cleared before Destroy, or test code would be called
// during the teardown.
void destroyQuietly(const Frame& frame)
{
    for (const auto& child : frame.GetChildFrames())
        destroyQuietly(*child);
    if (const auto& window = frame.GetNativeWindow()) {
        window->Destroyed.Clear();
        window->Destroy();
    }
}

void drainEvents()
{
    // The round trip brings in the events that the server has already produced, so that the check
    // for pending work sees them.
    gdk_display_sync(gdk_display_get_default());
    // Bounded, because a busy animation never lets the loop rest.
    static_cast<void>(GuiTest::PumpUntil([] { return !g_main_context_pending(nullptr); }, 1s));
}

// GDK holds back pointer moves, resizes and painting until a window's next frame.
void waitForNextFrame(const Frame& frame)
{
    // Works on a copy, because each wait runs the message loop and a handler may open or close
    // frames meanwhile.
    for (const auto& child : List(frame.GetChildFrames()))
        waitForNextFrame(*child);
    // A hidden or minimized window may get no next frame, and waiting for it would cost the full
    // two seconds.
    if (!frame.IsCreated() || !frame.IsVisible() || frame.GetNativeWindow()->GetShowState() == ShowState::Minimized)
        return;
    auto* window = static_cast<GtkWidget*>(frame.GetNativeWindow()->GetHandle());
    // This reference keeps the clock alive while the loop runs, even if a handler destroys the
    // window.
    const Gtk::Owned<GdkFrameClock> clock(g_object_ref(gtk_widget_get_frame_clock(window)));
    // If the counter is 41 here, the wait ends once it reads 42. Requesting a phase makes the
    // clock run a frame even when nothing needs painting.
    const gint64 frameCount = gdk_frame_clock_get_frame_counter(clock.get());
    gdk_frame_clock_request_phase(clock.get(), GDK_FRAME_CLOCK_PHASE_LAYOUT);
    const auto hasPassed = [&] {
        return !frame.IsCreated() || !frame.IsVisible() || gdk_frame_clock_get_frame_counter(clock.get()) > frameCount;
    };
    static_cast<void>(GuiTest::PumpUntil(hasPassed, 2s));
}

}

GuiTest::GuiTest()
{
    Gtk::EnsureDisplay();
    selectInputMethod("gtk-im-context-simple");
    // GTK takes this DPI in 1024ths, which is PANGO_SCALE: 96 dpi is passed as 98304.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, "gtk-xft-dpi",
        static_cast<int>(DefaultDpi) * PANGO_SCALE, nullptr);
    const RectI screen = GetDesktop().GetScreenRect();
    // Parks the pointer in the last pixel of the screen, so that a window opening elsewhere does
    // not start out hovered.
    GetDesktop().MoveMouse({screen.width - 1, screen.height - 1});

    auto& manager = GUIManager::CreateInstance({.fontPath = GetBuiltPath("fonts/NotoSansJP-Regular.ttf")});
    manager.SetAnimationFps(manager.GetAnimationFps());
}

// An answer left in the queue fails the test. The windows are destroyed before the application is
// finalized, and the manager, whose list of frames is walked here, goes last.
GuiTest::~GuiTest()
{
    EXPECT_FALSE(dialogs.HasAnswersLeft()) << "A dialog that was expected did not open";
    if (GUIManager::HasInstance()) {
        for (const auto& frame : GetManager().GetFrames())
            destroyQuietly(*frame);
    }
    Application::Finalize();
    GUIManager::DestroyInstance();
}

void GuiTest::Show(const Ptr<Frame>& frame)
{
    GetManager().AddFrame(frame);
    // Only an ordinary window is waited for until it is active; layered windows and other kinds of
    // frame just settle.
    if (const auto window = frame.As<GUI::Window>(); window && !window->IsLayered())
        WaitUntilActive(*frame);
    else
        Settle();
}

Ptr<GUI::Window> GuiTest::ShowInWindow(const Ptr<Widget>& content, SizeF clientSize)
{
    auto window = MakePtr<GUI::Window>();
    window->SetName("Window");
    window->SetPosition({100, 60});
    window->SetClientSize(clientSize);
    window->SetMainWidget(content);
    Show(window);
    return window;
}

void GuiTest::WaitUntilActive(const Frame& frame)
{
    if (!PumpUntil([&] { return frame.IsCreated() && frame.GetNativeWindow()->IsActive(); }))
        throw std::runtime_error("the window did not become active: " + frame.GetFullName());
    Settle();
}

// The condition is tested before the clock, so one that already holds returns true without
// handling a single event. The limit is looked at only between turns, so a long handler can
// overrun it. The sleep keeps an idle loop from spinning.
bool GuiTest::PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!Application::ProcessEvents(false))
            std::this_thread::sleep_for(1ms);
    }
    return true;
}

void GuiTest::Settle()
{
    // Once for the input, and once for what its handlers asked of the window manager and the clock.
    for (int round = 0; round < 2; ++round) {
        // The order matters: GDK's requests reach the server first, then the window manager works
        // through what they caused, and only then are the resulting events handled here.
        gdk_display_sync(gdk_display_get_default());
        GetDesktop().Sync();
        drainEvents();
        for (const auto& frame : List(GetManager().GetFrames())) {
            frame->Present();
            waitForNextFrame(*frame);
        }
    }
    // The frame waits above may themselves have queued new work.
    drainEvents();
}

// From a timer, which goes on while a handler waits for its drag to end. A step waits for a turn of the loop with
// nothing else to do: a drag takes in the pointer's moves in a turn of its own, after the events, so that no event
// pending does not yet mean that the drag has seen the last move. On a busy machine the timer is due before that turn,
// and the gesture ran ahead of the drag, which then never saw the pointer over its target.
void GuiTest::runPaced(const Steps& steps)
{
    constexpr int PauseMs = 25;
    // A loop that is never free, as with an endless animation, gets its steps from the timer after this many pauses.
    constexpr int MostPausesForATurn = 40;
    // One object on this stack frame is shared by the timer, the idle callback and the final wait.
    // The field idle holds the queued source's id, or 0 when no turn is being waited for.
    struct Pacing {
        Steps::const_iterator next;
        Steps::const_iterator end;
        Desktop* desktop;
        guint idle = 0;
        int pauses = 0;

        // The iterator moves on before the step runs, so a turn of the loop inside the step cannot
        // start the same step again.
        void take()
        {
            (*next++)();
            desktop->Sync();
        }
        void cancelTurn()
        {
            // Zeroing the id along with the removal makes a second call harmless to GLib, which
            // complains about unknown ids.
            if (idle != 0)
                g_source_remove(std::exchange(idle, 0));
        }
    } pacing{steps.begin(), steps.end(), &GetDesktop()};
    const auto takeInTurn = [](gpointer data) -> gboolean {
        auto& state = *static_cast<Pacing*>(data);
        gdk_display_sync(gdk_display_get_default());
        // Staying queued lets the loop handle these events first; the callback then gets another
        // try.
        if (gdk_events_pending())
            return G_SOURCE_CONTINUE;
        // Cleared before the step, so that cancelTurn does not remove a source that ends itself by
        // its return value.
        state.idle = 0;
        state.take();
        return G_SOURCE_REMOVE;
    };
    UITimer timer(
        [&](UITimer&) {
            if (pacing.next == pacing.end)
                return;
            // The first tick queues an idle turn and later ticks count while it stays queued. The
            // 40th of them takes the step anyway, so a busy loop delays a step by about 40 × 25 ms
            // = 1 second.
            if (pacing.idle == 0) {
                pacing.idle = g_idle_add_full(G_PRIORITY_LOW, takeInTurn, &pacing, nullptr);
                pacing.pauses = 0;
            } else if (++pacing.pauses == MostPausesForATurn) {
                pacing.cancelTurn();
                pacing.take();
            }
        },
        PauseMs);
    // The callbacks point at locals of this function, so they must be stopped on every way out,
    // including a time-out or an exception.
    const ScopeGuard stop([&] {
        timer.Stop();
        pacing.cancelTurn();
    });
    // Running out of time records a failure but does not throw, so the test goes on.
    EXPECT_TRUE(PumpUntil([&] { return pacing.next == pacing.end; }));
}

Ptr<Widget> GuiTest::findOne(StringRef path)
{
    const auto widgets = FindWidgetsByPath(path);
    if (widgets.Count() != 1)
        throw std::runtime_error(String::Format("{} widgets match {}", widgets.Count(), path));
    return widgets.front();
}

Vector2I GuiTest::At(const Widget& widget, Vector2 point)
{
    return widget.LocalToScreen(point).As<int>();
}

Ptr<Bitmap32> GuiTest::Capture(const Widget& widget)
{
    Settle();
    // Settle may end with painting that GDK has only just sent; it must reach the server before
    // the other connection reads the screen.
    gdk_display_sync(gdk_display_get_default());
    const RectF client = widget.GetClientRect();
    const Vector2I origin = At(widget, {});
    // Both corners are converted to screen positions and subtracted, so the extent includes
    // whatever scaling LocalToScreen applies.
    const Vector2I extent = At(widget, {client.width, client.height}) - origin;
    return GetDesktop().Capture({origin.x, origin.y, extent.x, extent.y});
}

Pixel GuiTest::GetPixel(const Widget& widget, Vector2 point)
{
    Settle();
    gdk_display_sync(gdk_display_get_default());
    // Desktop::Capture clips to the screen, so a point outside it gives an empty bitmap, which the
    // check below turns into an exception.
    const auto bitmap = GetDesktop().Capture(RectI{0, 0, 1, 1}.Translated(At(widget, point)));
    const BitmapReadLock lock(*bitmap);
    if (!lock.HasPixels())
        throw std::out_of_range("the point is not on the screen");
    return lock.Pixels().front();
}

void GuiTest::SaveScreenshot(const Widget& widget, StringRef name)
{
    SavePng(*Capture(widget), getScreenshotPath(name));
}

NativeDialogs::Look GuiTest::SaveScreenshotOver(const Frame& owner, StringRef name)
{
    // The path is built now, but the owner is kept by pointer and must outlive the dialog. The
    // desktop is captured directly, because Capture would call Settle and a Look must not run the
    // message loop.
    return [this, owner = &owner, path = getScreenshotPath(name)](const RectI& box) {
        SavePng(*GetDesktop().Capture(RectI::Union(owner->GetNativeWindow()->GetWindowRect(), box)), path);
    };
}

void GuiTest::SetDisplayDpi(int dpi)
{
    // For example, 144 dpi is set as 147456.
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", dpi * PANGO_SCALE, nullptr);
    Settle();
}

void GuiTest::UseJapaneseInputMethod(StringRef moreSettings)
{
    // Replaces uim.scm in the home directory. The extra settings come last, so they can redefine
    // the lines above them. The file and its variable must be in place before the module is
    // selected below.
    const Path settings = FileSystem::GetHomeDirectory() / "uim.scm";
    FileSystem::WriteAtomically(settings,
        "(define default-im-name 'anthy-utf8)\n"
        "(define default-widget_anthy_utf8_input_mode 'action_anthy_utf8_hiragana)\n"
            + String(moreSettings));
    g_setenv("LIBUIM_USER_SCM_FILE", settings.c_str(), TRUE);
    selectInputMethod("uim");
}

}
