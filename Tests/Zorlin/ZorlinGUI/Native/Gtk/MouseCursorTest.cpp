/*
 * Walks through the system cursors on one widget, asking GDK what is set on the window under the
 * pointer, and checks that a cursor goes and returns with the pointer.
 */
#include "ZorlinGUI/Native/MouseCursor.h"

#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

#include <gtk/gtk.h>

namespace Testing {
namespace {

using Cursor = SceneTest;

// GDK returns null for a window without a cursor of its own, which then shows its parent's.
bool HasOwnShapeUnderPointer()
{
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    GdkWindow* window = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
    return window && gdk_window_get_cursor(window);
}

TEST_F(Cursor, EveryKindIsKnownToTheDesktopAndShowsOnlyOverItsWidget)
{
    using Kind = MouseCursor::Kind;
    Open();
    MoveMouse(CenterOf(*first));
    ASSERT_TRUE(PumpUntil([&] { return first->IsHovered(); }));
    EXPECT_FALSE(HasOwnShapeUnderPointer());
    // Relies on the kinds being numbered from 0 without gaps, with Wait the last.
    for (int kind = 0; kind <= static_cast<int>(Kind::Wait); ++kind) {
        first->SetCursor(MouseCursor::GetSystemCursor(static_cast<Kind>(kind)));
        EXPECT_TRUE(HasOwnShapeUnderPointer()) << kind;
    }

    MoveMouse(CenterOf(*second));
    EXPECT_TRUE(PumpUntil([] { return !HasOwnShapeUnderPointer(); }));
    MoveMouse(CenterOf(*first));
    EXPECT_TRUE(PumpUntil(HasOwnShapeUnderPointer));
}

}
}
