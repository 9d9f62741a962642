/*
 * Lists sounds and lets a playable one be dragged out as JSON. The base's drag event leads to
 * dragItem, which packs the item's paths into drop data under the application's own format.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemListBox.h"

#include "QuillonLib/App/QuillonApplication.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;

namespace {

constexpr Margin ScrollMargin{.top = 3, .bottom = 3};

}

AudioItemListBox::AudioItemListBox(bool isBgm)
    : SelectBox(SelectBoxStyle::List)
    , m_isBgm(isBgm)
{
    dragEnabled = true;
    leftColumn = true;
    placeholderText = "項目がありません";
    ItemDragStart += [this](const AudioItem* item) { dragItem(item); };
}

void AudioItemListBox::SetCurrentItem(const AudioItem* item)
{
    AudioItemListOwner::SetCurrentItem(item);
    // The base only stores the pointer, so the frame would stay on the old row without this.
    Redraw();
}

Margin AudioItemListBox::GetScrollMargin() const
{
    return ScrollMargin;
}

Value AudioItemListBox::Inspect() const
{
    auto properties = SelectBox::Inspect();
    // A reference to the array inside properties, so the names appended below end up in the
    // result.
    auto& names = properties["ItemNames"] = Value::CreateArray();
    for (const auto& item : GetItems())
        names.Append(item->GetName());
    return properties;
}

void AudioItemListBox::dragItem(const AudioItem* item)
{
    if (!item || !item->IsPlayable())
        return;

    const String json
        = Value::CreateObject({{"filePath", item->GetExpandedPath().ToString()}, {"pathString", item->GetPath()}})
              .ToJsonString();
    const auto data = CreateDropData();
    data->format = QuillonApplication::GetInstance().AudioItemClipboardFormat;
    data->SetData(json.data(), static_cast<int>(json.size()));
    // Only copying is offered, and nothing is removed from the list here.
    DoDragDrop({data}, DropEffect::Copy);
}

}
