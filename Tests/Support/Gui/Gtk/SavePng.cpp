/*
 * Writes a bitmap as a PNG file through GdkPixbuf, first creating the folder of the path's
 * absolute form; a failed conversion or write throws.
 */
#include "Tests/Support/Gui/Desktop.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"

namespace Testing {

void SavePng(const Zorlin::Bitmap32& bitmap, const Zorlin::String& path)
{
    Zorlin::FileSystem::CreateDirectories(Zorlin::FileSystem::GetAbsolutePath(path).GetParent());
    const auto pixbuf = Zorlin::GUI::Gtk::ToPixbuf(bitmap);
    if (!pixbuf || !gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", nullptr, nullptr))
        throw std::runtime_error("cannot write " + path);
}

}
