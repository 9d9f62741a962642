/*
 * Places a GTK entry beside an InputBox in one window and checks that typed text goes to the one
 * clicked last.
 */
#include "ZorlinGUI/Native/Gtk/ForeignWidget.h"

#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

namespace Testing {
namespace {

using ForeignWidget = SceneTest;

TEST_F(ForeignWidget, SharesTheWindowAndTheKeyboardWithOurOwn)
{
    const auto input = panel->AddNewChild<InputBox>("Input", RectF{10, 60, 200, 40});
    Open();
    GtkWidget* entry = gtk_entry_new();
    Gtk::PlaceForeignWidget(*window->GetNativeWindow(), entry, {0, 0, 200, 40});
    // Placing the same entry again moves it; the click at 100,225 hits only this second rectangle.
    Gtk::PlaceForeignWidget(*window->GetNativeWindow(), entry, {20, 200, 300, 50});
    Settle();

    Click(At(*root, {100, 225}));
    Type("theirs");
    Click(*input);
    Type("ours");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "theirs");
    EXPECT_EQ(input->GetText(), "ours");
}

}
}
