/*
 * Fills a drag's content from bytes, text or paths; text is stored through SetData, with its
 * format set afterwards.
 */
#include "ZorlinGUI/Native/DropData.h"

#include "ZorlinCore/Files/MemoryStream.h"

namespace Zorlin::GUI {

void DropData::SetData(const void* bytes, int size)
{
    auto content = std::make_shared<MemoryStream>();
    content->Write(bytes, std::max(size, 0));
    // Writing leaves the position at the end, and readers expect the start.
    content->Seek(0, SeekOrigin::Begin);
    stream = std::move(content);
}

void DropData::SetText(StringRef text)
{
    SetData(text.data(), static_cast<int>(text.size()));
    format = DataFormats::Text;
}

void DropData::SetFiles(const List<Path>& paths)
{
    files = paths;
    format = DataFormats::Files;
}

String DropData::GetBytes() const
{
    return stream ? String(stream->GetView()) : String();
}

}
