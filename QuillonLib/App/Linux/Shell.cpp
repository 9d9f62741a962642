/*
 * Opens files, folders and addresses with the desktop's default programs through GIO, and shows a
 * file in the file manager over D-Bus. Failures travel as optional texts, where no value means
 * success, until a message box tells them. Showing a file runs on a pool thread, because the bus
 * call may block for seconds, and returns to the GUI thread only to report a failure.
 */
#include "QuillonLib/App/Shell.h"

#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <gio/gio.h>

namespace Quillon {

using namespace Zorlin;

namespace {

String toUri(const Path& file)
{
    // The path is made absolute first, because g_filename_to_uri refuses a relative one and
    // returns null.
    g_autofree char* uri = g_filename_to_uri(FileSystem::GetAbsolutePath(file).c_str(), nullptr, nullptr);
    return uri;
}

std::optional<String> openUri(const String& uri)
{
    g_autoptr(GError) error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error))
        return std::nullopt;
    ZORLIN_WARNING(error->message);
    return String(error->message);
}

/// Through the interface that the file managers of most desktops share.
bool selectInFileManager(const String& uri)
{
    constexpr int TimeoutMilliseconds = 5000;
    constexpr const char* Name = "org.freedesktop.FileManager1";

    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return false;
    // The "^as" in the format below reads a C array of strings up to its null, so the closing
    // nullptr is required.
    const char* const uris[] = {uri.c_str(), nullptr};
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply
        = g_dbus_connection_call_sync(bus, Name, "/org/freedesktop/FileManager1", Name, "ShowItems",
            g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, TimeoutMilliseconds, nullptr, &error);
    // One that is slow to start will still show the file.
    return reply || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
}

// The scheme decides: "mailto:x" is an address, while "/home/a.txt" has none and is treated as a
// path.
bool isAddress(const String& target)
{
    return g_uri_peek_scheme(target.c_str()) != nullptr;
}

/// Why the desktop could not open a target, as far as can be told.
const char* describeFailure(const String& target)
{
    return !isAddress(target) && !FileSystem::Exists(target)
        ? "その場所にファイルもフォルダーもありません。"
        : "開くためのプログラムがこのデスクトップにないか、起動できませんでした。";
}

}

std::optional<String> OpenWithShell(StringRef target)
{
    const String text = target;
    return openUri(isAddress(text) ? text : toUri(text));
}

void OpenWithShellOrTell(StringRef target)
{
    const auto failure = OpenWithShell(target);
    if (!failure)
        return;
    ShowErrorMessageBox(
        nullptr, String::Format("「{}」を開けませんでした。{}\r\n{}", target, describeFailure(target), *failure));
}

void ShowInExplorer(const Path& file)
{
    // The path is captured by value, since the caller's reference may be gone when the task runs.
    ThreadPool::Spawn([file] {
        if (selectInFileManager(toUri(file)))
            return;
        // Without a file manager that answers on the bus, the containing folder is opened instead,
        // with nothing selected in it.
        const Path folder = FileSystem::GetAbsolutePath(file.GetParent());
        if (auto failure = openUri(toUri(folder))) {
            GuiThread::Post([folder, reason = describeFailure(folder.ToString()), failure = std::move(*failure)] {
                ShowErrorMessageBox(nullptr,
                    String::Format("フォルダーのオープンに失敗しました。{}\r\n{}\r\n{}", reason, folder, failure));
            });
        }
    });
}

}
