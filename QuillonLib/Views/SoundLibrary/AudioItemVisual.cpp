/*
 * Builds and updates the figures of list rows and tree nodes for sounds and their containers.
 * CreateItemVisual gives a row its group and a record of the elements in it; UpdateItemVisual
 * later finds that record by its type and sets colours, texts and positions from the row's state.
 * The kind of record made for an item therefore has to match the one its update looks for,
 * otherwise the update leaves the row as it is.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemVisual.h"

#include "QuillonLib/Sounds/AudioItemCategory.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemListOwner.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// From the row's top-left corner.
constexpr RectF IconRect{2, 2, 20, 20};
// Its x counts from the frame margin, since the mark lies in the column left of the row;
// updateSoundRow moves it there.
constexpr RectF CheckMarkRect{4, 6, 16, 12};
constexpr float TextLeft = 28;

constexpr float CurrentOutlineWidth = 2;
constexpr Color Grey = Color::FromBytes(128, 128, 128);
constexpr Color HoveredPlayMarkColor = Color::FromBytes(100, 149, 237);

struct SoundSkinElem : SkinElem {
    explicit SoundSkinElem(GroupElement& group)
        : SkinElem(group)
    {
        // The elements declared below already exist when this body runs. Icon and mark are shaped
        // once, as if the row lay at the origin, and each update only moves their groups.
        SetPicture(*playIcon, ImageResources::GetInstance().CirclePlaySolid, IconRect);
        checkMark->SetPath(CurrentSkin().MakeCheckMarkPath(CheckMarkRect));
    }

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>("Text");
    Ptr<GroupElement> playGroup = figure.AddNew<GroupElement>();
    Ptr<BitmapElement> playIcon = playGroup->AddNew<BitmapElement>();
    Ptr<GroupElement> checkGroup = figure.AddNew<GroupElement>("CheckMark");
    Ptr<PathElement> checkMark = checkGroup->AddNew<PathElement>();
};

struct AudioItemFolderSkinElem : SkinElem {
    explicit AudioItemFolderSkinElem(GroupElement& group)
        : SkinElem(group)
    {
        SetPicture(*openIcon, ImageResources::GetInstance().FolderOpen, IconRect, Grey);
        SetPicture(*closedIcon, ImageResources::GetInstance().FolderSolid, IconRect, Grey);
    }

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>("Text");
    Ptr<GroupElement> iconGroup = figure.AddNew<GroupElement>();
    Ptr<BitmapElement> openIcon = iconGroup->AddNew<BitmapElement>("Open");
    Ptr<BitmapElement> closedIcon = iconGroup->AddNew<BitmapElement>("Closed");
};

/// In a tree a category shows nothing.
struct AudioItemCategorySkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<MutableTextElement> text = figure.AddNew<MutableTextElement>("Text");
};

template <typename Record>
void createRow(SelectItemLayoutStatus& row)
{
    row.figure = MakePtr<GroupElement>();
    row.skinElem = MakePtr<Record>(*row.figure);
}

// Empty when the row has no figure yet or was built with another record. The updates return early
// then, which is also what keeps a category blank in a tree.
template <typename Record>
Record* findRecord(const SelectItemLayoutStatus& row)
{
    return row.figure ? dynamic_cast<Record*>(row.skinElem.Get()) : nullptr;
}

const AudioItemListOwner* findOwner(const SelectItemLayoutStatus& row)
{
    return dynamic_cast<const AudioItemListOwner*>(row.owner);
}

void updateBackground(RectElement& background, const SelectItemLayoutStatus& row)
{
    const auto& look = GetQuillonGUIStyle()->SelectBox;
    SetBox(background, row.rect, (row.selected ? look.SelectedItemBackColor : look.ItemBackColor).Get(row.GetState()));
}

// The current sound keeps its mark, at 0.8 or, when hovered, at 1. Another sound shows one only
// under the mouse: full over the left column, where a click would land on the mark, and a faint
// 0.3 over the rest of the row.
float getCheckMarkOpacity(const SelectItemLayoutStatus& row, bool isCurrent)
{
    if (isCurrent)
        return row.hovered ? 1 : 0.8f;
    if (row.hovered)
        return row.inLeftColumn ? 1 : 0.3f;
    return 0;
}

void updateSoundRow(AudioItem& item, const Ptr<const Font>& font, const SelectItemLayoutStatus& row,
    const SelectItemDrawStatus& box, const Margin& margin)
{
    // Rows are updated many times, so a pending request must not be repeated. The callback is
    // empty because nothing here waits for the result.
    if (item.GetInfoState() != AudioItem::LoadState::Loaded && !item.HasPendingInfoRequest())
        item.LoadAudioInfo([](const auto&) {});

    const auto* skin = findRecord<SoundSkinElem>(row);
    if (!skin)
        return;
    // The current sound is recognised by its address, so the owner must have been given the very
    // object that is listed, not an equal one.
    const auto* owner = findOwner(row);
    const bool isCurrent = owner && owner->GetCurrentItem() == &item;

    skin->playGroup->SetTransform(Matrix3x3::Translation(row.rect.Position()));
    skin->playIcon->SetColor(item.IsPlayMarkHovered() ? HoveredPlayMarkColor : Grey);

    updateBackground(*skin->background, row);
    // The width goes back to 0 for other rows, because the same element is kept when the current
    // sound changes.
    SetOutline(*skin->background, isCurrent ? CurrentOutlineWidth : 0, Color::Black());

    const float opacity = box.leftColumn ? getCheckMarkOpacity(row, isCurrent) : 0;
    skin->checkGroup->SetVisible(opacity > 0);
    // Placed by the margin and not by the row's left edge: with a left margin of 3 and a row at y
    // 50, the mark covers x 7 to 23 and y 56 to 68.
    skin->checkGroup->SetTransform(Matrix3x3::Translation(margin.left, row.rect.y));
    skin->checkMark->SetFillBrush(Grey.WithAlpha(opacity));

    const auto& look = GetQuillonGUIStyle()->SelectBox;
    const auto& colors = row.selected ? look.SelectedItemTextColor : look.ItemTextColor;
    SetCaption(*skin->text, font, item.GetName(), colors.Get(row.GetState()));
    PlaceText(*skin->text, row.rect.x + TextLeft, row.rect);
}

// An owner that is an AudioItemListOwner supplies its own label font; for others the given font is
// used. The text is grey even in a selected row, where only the background changes.
void updateFolderRow(const AudioItem& item, const Ptr<const Font>& font, const SelectItemLayoutStatus& row, bool isOpen)
{
    const auto* skin = findRecord<AudioItemFolderSkinElem>(row);
    if (!skin)
        return;

    skin->iconGroup->SetTransform(Matrix3x3::Translation(row.rect.Position()));
    skin->openIcon->SetVisible(isOpen);
    skin->closedIcon->SetVisible(!isOpen);
    updateBackground(*skin->background, row);

    const auto* owner = findOwner(row);
    SetCaption(*skin->text, owner ? owner->GetLabelFont() : font, item.GetName(), Grey);
    PlaceText(*skin->text, row.rect.x + TextLeft, row.rect);
}

}

void AudioItemVisual::CreateItemVisual(AudioItem& item, SelectItemLayoutStatus& row)
{
    if (item.IsContainer())
        createRow<AudioItemFolderSkinElem>(row);
    else
        createRow<SoundSkinElem>(row);
}

// Only in a tree do categories get the record without background and icon; in a list they look
// like folders. The cast picks the overload for rows, as a plain call with `node` would call this
// method again without end.
void AudioItemVisual::CreateItemVisual(AudioItem& item, TreeNodeItemLayoutStatus& node)
{
    if (dynamic_cast<AudioItemCategory*>(&item))
        createRow<AudioItemCategorySkinElem>(node);
    else
        CreateItemVisual(item, static_cast<SelectItemLayoutStatus&>(node));
}

void AudioItemVisual::UpdateItemVisual(AudioItem& item, SelectBoxStyle, const Font& font,
    const SelectItemLayoutStatus& row, const SelectItemDrawStatus& box)
{
    if (item.IsContainer())
        updateFolderRow(item, font, row, false);
    else
        updateSoundRow(item, font, row, box, box.frameMargin);
}

void AudioItemVisual::UpdateItemVisual(AudioItem& item, const Font& font, const TreeNodeItemLayoutStatus& node,
    const SelectItemDrawStatus& box, const Margin& margin)
{
    if (item.IsContainer())
        updateFolderRow(item, font, node, node.expanded);
    else
        updateSoundRow(item, font, node, box, margin);
}

}
