/*
 * Converts text and bitmaps to forms that GTK accepts, and polls the pointer's state.
 */
#include "ZorlinGUI/Native/Gtk/Conversions.h"

#include "ZorlinCore/Graphics/BitmapLock.h"

namespace Zorlin::GUI::Gtk {

String ToValidText(StringRef text)
{
    // Length -1 reads up to the terminating zero, which the String copy supplies.
    const OwnedText valid(g_utf8_make_valid(String(text).c_str(), -1));
    return valid.get();
}

Owned<GdkPixbuf> ToPixbuf(const Bitmap32& bitmap)
{
    const BitmapReadLock source(bitmap);
    if (!source.HasPixels())
        return nullptr;
    constexpr int BitsPerSample = 8;
    const auto [width, height] = source.GetSize();
    Owned<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, BitsPerSample, width, height));
    for (int y = 0; y < height; ++y) {
        // Rows can be padded, so each start is computed from the row stride: three pixels take 12
        // bytes, but the stride may be larger.
        guchar* target = gdk_pixbuf_get_pixels(pixbuf.get()) + y * gdk_pixbuf_get_rowstride(pixbuf.get());
        for (const Pixel& pixel : source.Row(y)) {
            for (const guchar sample : {pixel.r, pixel.g, pixel.b, pixel.a})
                *target++ = sample;
        }
    }
    return pixbuf;
}

guint QueryInputState()
{
    // Asks the device itself, not the last event. The default display must be open.
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    GdkModifierType state{};
    gdk_window_get_device_position(gdk_get_default_root_window(), pointer, nullptr, nullptr, &state);
    return state;
}

}
