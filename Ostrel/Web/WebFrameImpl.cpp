/*
 * Holds what the web frame does on every platform: it builds file URLs, and on each change of size
 * turns the client area, as trimmed by ContentRectHook, into whole physical pixels for
 * placeWebView.
 */
#include "Ostrel/Web/WebFrameImpl.h"

#include "ZorlinCore/Files/FileSystem.h"

#include <cmath>

namespace Ostrel {

using namespace Zorlin;

namespace {

int ToWholePixels(float pixels)
{
    return static_cast<int>(std::lround(pixels));
}

}

String WebFrameImpl::ToFileUrl(const Path& file)
{
    // The components are encoded one by one, so that the slashes between them stay as they are.
    List<String> components = FileSystem::GetAbsolutePath(file).ToString().Split("/");
    for (String& component : components)
        component = String::UrlEncode(component);
    return "file://" + String::Join(components, "/");
}

WebFrameImpl::WebFrameImpl()
{
    SetMainWidget(MakePtr<GUI::Widget>());
    SizeChanged += [this] { layOutContent(); };
}

void WebFrameImpl::layOutContent()
{
    // The size may change before there is a native window to lay out.
    if (!IsCreated())
        return;
    const RectF client = GetClientRect();
    RectF webView = client;
    if (ContentRectHook)
        ContentRectHook(client, webView);
    const RectF pixels = TransformLogicalToPhysical(webView);
    // A window that is too small for the controls still leaves the page a pixel.
    placeWebView({ToWholePixels(pixels.x), ToWholePixels(pixels.y), std::max(1, ToWholePixels(pixels.width)),
        std::max(1, ToWholePixels(pixels.height))});
}

}
