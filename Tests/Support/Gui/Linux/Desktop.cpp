/*
 * Plays the user over a plain Xlib connection: XTest injects mouse and keyboard events, properties
 * of the root window tell which windows there are, and XGetImage reads the screen. This connection
 * has no order relative to the toolkit's own, so Sync asks the window manager a question and waits
 * for its reply. Typing looks each character up in the server's current key mapping and lends an
 * unused key to one that the layout lacks.
 */
#include "Tests/Support/Gui/Desktop.h"

#include "ZorlinCore/Graphics/BitmapLock.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <cstring>
#include <deque>
#include <map>

namespace Testing {

using namespace Zorlin;

namespace {

// Latin-1 characters are their own key symbols, and others are offset: U+3042 becomes 0x1003042.
// Control characters stand for the keys that produce them.
KeySym toSymbol(char32_t character)
{
    constexpr char32_t LastLatin1 = 0xFF;
    constexpr KeySym UnicodeSymbols = 0x1000000;
    if (character == '\n' || character == '\r')
        return XK_Return;
    if (character == '\t')
        return XK_Tab;
    if (character == '\b')
        return XK_BackSpace;
    return character <= LastLatin1 ? character : UnicodeSymbols + character;
}

// Whether a key with these symbols is unused, or was borrowed through an earlier connection.
bool isSpare(const KeySym* levels)
{
    // Borrow gives both levels the same symbol, so a key with 0x1003042 twice counts as spare,
    // while one with "a" and "A" does not.
    const bool isUnicode = levels[0] >= toSymbol(U'\u0100') && levels[0] <= toSymbol(U'\U0010FFFF');
    return levels[0] == levels[1] && (levels[0] == NoSymbol || isUnicode);
}

KeySym findSymbol(StringRef name)
{
    static const std::map<StringRef, KeySym> aliases{{"Ctrl", XK_Control_L}, {"Shift", XK_Shift_L}, {"Alt", XK_Alt_L},
        {"Enter", XK_Return}, {"Back", XK_BackSpace}, {"Del", XK_Delete}, {"Space", XK_space}, {"PageUp", XK_Page_Up},
        {"PageDown", XK_Page_Down}};
    if (const auto alias = aliases.find(name); alias != aliases.end())
        return alias->second;
    // XStringToKeysym gives NoSymbol for a name it does not know, which SetKey reports as an
    // error.
    return name.size() == 1 ? toSymbol(name.front()) : XStringToKeysym(String(name).c_str());
}

}

struct Desktop::Connection {
    Display* display = XOpenDisplay(nullptr);
    ::Window root = None;
    ::Window probe = None; // Never shown; the window manager's answers about it mark its progress.
    // The front is the key whose last borrowing is the oldest.
    std::deque<KeyCode> spareKeys;

    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }

    // Items of 32 bits arrive as longs.
    std::optional<String> ReadProperty(::Window window, const char* name) const
    {
        // The length counts units of four bytes, so at most 4096 bytes of a property are read.
        constexpr long MaxLength = 1024;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // The window may be gone by now.
        const auto previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const int status = XGetWindowProperty(display, window, Intern(name), 0, MaxLength, False, AnyPropertyType,
            &type, &format, &count, &remaining, &data);
        // The handler applies to the whole process, GDK included, so it is put back at once. The
        // call above has waited for its reply, so an error about the window has already been
        // swallowed.
        XSetErrorHandler(previousHandler);
        // A property that does not exist succeeds without data, and so ends up here too.
        if (status != Success || !data)
            return std::nullopt;
        String bytes(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : 1));
        XFree(data);
        return bytes;
    }

    // The key and whether it needs Shift. The server is asked each time, because keys get borrowed.
    std::pair<KeyCode, bool> FindKey(KeySym symbol)
    {
        int first = 0;
        int last = 0;
        int symbolsPerKey = 0;
        XDisplayKeycodes(display, &first, &last);
        const std::unique_ptr<KeySym[], decltype(&XFree)> symbols(
            XGetKeyboardMapping(display, first, last - first + 1, &symbolsPerKey), XFree);
        const bool collectsSpares = spareKeys.empty();
        // All keys are searched without Shift before any with it, so Shift is used only when
        // needed. With first 8 and 4 symbols per key, the shifted symbol of key 38 is at 30 × 4 +
        // 1 = 121.
        for (const int level : {0, 1}) {
            for (int key = first; key <= last; ++key) {
                if (symbols[(key - first) * symbolsPerKey + level] == symbol)
                    return {key, level == 1};
            }
        }
        // Spares are collected once, when a symbol is first missing; Borrow only rotates the list,
        // so it does not run empty again. A borrowed key is found by the search above next time.
        for (int key = first + 1; collectsSpares && key <= last; ++key) {
            if (isSpare(&symbols[(key - first) * symbolsPerKey]))
                spareKeys.push_back(key);
        }
        return {Borrow(symbol), false};
    }

    // Nothing for a window that has gone.
    std::optional<Desktop::Window> Describe(::Window id) const
    {
        Desktop::Window window{.id = id, .isNativeDialog = !ReadProperty(id, "zwp")};
        // Read last, so that a window that has just gone is not taken for a dialog.
        auto title = ReadProperty(id, "_NET_WM_NAME");
        if (!title)
            return std::nullopt;
        window.title = *std::move(title);
        return window;
    }

    // Takes the key that was borrowed longest ago, so that programs have long read what it typed.
    KeyCode Borrow(KeySym symbol)
    {
        // Throws when the layout has no spare key. With three spares, the fourth borrowed symbol
        // replaces the first.
        const KeyCode key = spareKeys.at(0);
        spareKeys.pop_front();
        spareKeys.push_back(key);
        // The same symbol on both levels makes the key type it whether or not Shift is down.
        KeySym levels[]{symbol, symbol};
        XChangeKeyboardMapping(display, key, std::size(levels), levels, 1);
        return key;
    }
};

Desktop::Desktop()
    : m_connection(std::make_unique<Connection>())
{
    auto& [display, root, probe, spareKeys] = *m_connection;
    if (!display)
        throw std::runtime_error("there is no display; run under Scripts/desktop");
    root = DefaultRootWindow(display);
    probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    // Sync waits for a property change on the probe, which the server reports only to clients that
    // ask for it.
    XSelectInput(display, probe, PropertyChangeMask);
    // On a busy machine a key could be down long enough to repeat.
    XAutoRepeatOff(display);
}

Desktop::~Desktop()
{
    XCloseDisplay(m_connection->display);
}

void Desktop::MoveMouse(Vector2I position)
{
    XTestFakeMotionEvent(m_connection->display, 0, position.x, position.y, CurrentTime);
    // The round trip ensures that the server has taken the move, though not that the window
    // manager has seen it.
    XSync(m_connection->display, False);
}

void Desktop::SetButton(MouseButton button, bool isDown)
{
    XTestFakeButtonEvent(m_connection->display, static_cast<unsigned>(button), isDown, CurrentTime);
    // The window manager holds each press and passes it on, and loses one that comes before it has done so.
    Sync();
}

void Desktop::SetKey(StringRef name, bool isDown)
{
    const KeySym symbol = findSymbol(name);
    if (symbol == NoSymbol)
        throw std::invalid_argument("unknown key: " + String(name));
    // Only the key is used, not whether it needs Shift: "A" presses the same key as "a", and the
    // caller holds Shift as a key of its own.
    XTestFakeKeyEvent(m_connection->display, m_connection->FindKey(symbol).first, isDown, CurrentTime);
    XSync(m_connection->display, False);
}

void Desktop::TypeCharacter(char32_t character)
{
    const auto [key, needsShift] = m_connection->FindKey(toSymbol(character));
    // On a US layout "!" is the shifted symbol of the 1 key, so Shift goes down before it and up
    // after it.
    if (needsShift)
        SetKey("Shift", true);
    XTestFakeKeyEvent(m_connection->display, key, True, CurrentTime);
    XTestFakeKeyEvent(m_connection->display, key, False, CurrentTime);
    if (needsShift)
        SetKey("Shift", false);
    XSync(m_connection->display, False);
}

void Desktop::Sync()
{
    auto& [display, root, probe, spareKeys] = *m_connection;
    XEvent event{.xclient = {.type = ClientMessage,
                     .window = probe,
                     .message_type = m_connection->Intern("_NET_REQUEST_FRAME_EXTENTS"),
                     .format = 32}};
    // Pushes earlier input to the server ahead of the question and discards queued events, so that
    // an old answer is not taken for the new one.
    XSync(display, True);
    // The masks deliver the message to the window manager, which answers by setting the frame
    // extents on the probe. It reads its events in order, so the answer means that the earlier
    // ones have been handled.
    XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);

    constexpr int LimitMs = 30'000;
    const Atom answer = m_connection->Intern("_NET_FRAME_EXTENTS");
    do {
        pollfd readable{ConnectionNumber(display), POLLIN};
        // XNextEvent alone would block without limit. An interrupted poll just tries again, with
        // the full time.
        while (!XPending(display)) {
            if (poll(&readable, 1, LimitMs) == 0)
                throw std::runtime_error("the window manager does not answer");
        }
        XNextEvent(display, &event);
    } while (event.type != PropertyNotify || event.xproperty.atom != answer);
}

std::optional<Desktop::Window> Desktop::GetActiveWindow() const
{
    Window window;
    const auto id = m_connection->ReadProperty(m_connection->root, "_NET_ACTIVE_WINDOW");
    // A missing property or one of another size leaves the id at None, which gives no window.
    if (id && id->size() == sizeof window.id)
        std::memcpy(&window.id, id->data(), id->size());
    // The id outlasts a program's last window, and the next program gives it to one that is still being built.
    if (window.id == None || !m_connection->ReadProperty(window.id, "WM_STATE"))
        return std::nullopt;
    return m_connection->Describe(window.id);
}

List<Desktop::Window> Desktop::GetWindows() const
{
    List<Window> windows;
    const String ids = m_connection->ReadProperty(m_connection->root, "_NET_CLIENT_LIST").value_or("");
    // With ids of 8 bytes, a property of 24 bytes yields offsets 0, 8 and 16; an incomplete tail
    // is ignored.
    for (std::size_t offset = 0; offset + sizeof(Window::id) <= ids.size(); offset += sizeof(Window::id)) {
        unsigned long id = None;
        std::memcpy(&id, ids.data() + offset, sizeof id);
        // A window that closed after the list was read is left out.
        if (auto window = m_connection->Describe(id))
            windows.Add(*std::move(window));
    }
    return windows;
}

RectI Desktop::GetScreenRect() const
{
    return {0, 0, DisplayWidth(m_connection->display, 0), DisplayHeight(m_connection->display, 0)};
}

Ptr<Bitmap32> Desktop::Capture(const RectI& area) const
{
    // XGetImage fails for an area that leaves the screen. An area from x = -10 with width 100 is
    // cut to x = 0 and width 90, so the bitmap can be smaller than asked for.
    const RectI visible = RectI::Intersect(area, GetScreenRect());
    auto bitmap = MakePtr<Bitmap32>(visible.Size());
    if (visible.IsEmpty())
        return bitmap;
    XImage* image = XGetImage(m_connection->display, m_connection->root, visible.x, visible.y, visible.width,
        visible.height, AllPlanes, ZPixmap);
    const BitmapWriteLock target(*bitmap);
    // Copied row by row, because the image's lines may be padded. This relies on the server's
    // pixels having the same layout as the bitmap's.
    for (int y = 0; y < visible.height; ++y)
        std::memcpy(target.Row(y).data(), image->data + y * image->bytes_per_line, target.Row(y).size_bytes());
    // The server does not define the fourth byte of a pixel, so the picture is made opaque here.
    for (Pixel& pixel : target.Pixels())
        pixel.a = 255;
    XDestroyImage(image);
    return bitmap;
}

}
