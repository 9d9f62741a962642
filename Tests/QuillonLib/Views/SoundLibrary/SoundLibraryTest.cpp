/*
 * Exercises the sound picker, its folder tree and the popup that sets a script's sound, on a
 * library of small files written to disk for each test. The fixture writes the sounds before it
 * opens a project with one script. Tests then show a picker or the popup and find rows by name in
 * the list of the open folder, so a test has to open the folder that holds a sound before clicking
 * it. Playback is checked by measuring the bell's tone at the speaker, and favourites also by the
 * text of their stored file.
 */
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Sounds/AudioItemCategory.h"
#include "QuillonLib/Sounds/AudioItemFolder.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemPopupListPanel.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"
#include "QuillonLib/Views/SoundLibrary/SeSettingPopup.h"
#include "Tests/Support/Views/ViewTest.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Controls/Slider.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

// From a row's left edge.
constexpr float LeftColumnX = -10;
constexpr float PlayMarkX = 12;
constexpr float NameX = 60;

class SoundLibrary : public ViewTest {
protected:
    SoundLibrary()
    {
        AddEffect("動物/鳥/鳩.wav");
        AddEffect("動物/Dog bark.wav");
        AddEffect("動物/dog whine.wav");
        // Has a WAV file's extension but no sound in it: the picker lists it, and playing it has
        // to stay silent.
        FileSystem::WriteAtomically(GetSeLibraryFolder() / "damaged.wav", "RIFF nothing");
        OpenProject({{{"台詞"}}});
        script = editor->CurrentSlide()->Scripts[0];
    }

    Ptr<AudioItemSelectBox> ShowPicker(bool isBgm = false)
    {
        auto picker = MakePtr<AudioItemSelectBox>(isBgm);
        picker->UpdateLibraryItems();
        ShowView(picker, {320, 300});
        return picker;
    }

    Ptr<Widget> ShowSePopup()
    {
        auto panel = MakePtr<Widget>();
        ShowView(panel, {600, 640});
        // Parts the popup's edits from what the test did before, so that one Undo takes back the
        // popup's changes but keeps a sound set beforehand.
        editor->BeginEditGroup();
        MakePtr<SeSettingPopup>(script, editor)->ShowPopup(panel.Get(), {10, 10}, {});
        Settle();
        return panel;
    }

    static std::vector<std::string> GetShownNames()
    {
        const auto list = Find<AudioItemListBox>("listBox");
        std::vector<std::string> names;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetRow(row).visible)
                names.push_back(list->GetItems()[row]->GetName());
        }
        return names;
    }

    // The name may lack its extension.
    static Vector2I RowOf(StringRef name, float x = NameX)
    {
        const auto list = Find<AudioItemListBox>("listBox");
        const auto item = list->FindItem([&](const auto& candidate) { return candidate->GetName().starts_with(name); });
        const RectF row = list->GetRow(list->GetItems().IndexOf(item)).rect;
        return At(*list, {row.x + x, row.Center().y});
    }

    // The amplitude of the bell in the next tenth of a second.
    double Listen() { return MeasureAmplitude(speaker->Listen(4800), 800, 0, 0.1); }

    // Initialised before the constructor's body runs, so the bell is in the library by the time
    // the project opens. Its 800 Hz tone of amplitude 0.25 lasts 30 seconds, so silence soon after
    // a click is not just the sound's natural end.
    const String bell = AddEffect("bell.wav", MakeTone(800, 30, 0.25f));
    ScriptPtr script;
};

TEST_F(SoundLibrary, PickerBrowsesFoldersAndFilters)
{
    const auto picker = ShowPicker();
    const auto bar = picker->GetPathBar();
    EXPECT_THAT(GetShownNames(), ElementsAre("使用中の音声", "最近使用した音声", "すべて"));
    EXPECT_FALSE(Find("upFolderButton")->IsEnable());
    DoubleClick(RowOf("すべて"));
    DoubleClick(RowOf("動物", NameX + 40)); // Not on the same spot, which would continue the series of clicks.
    EXPECT_EQ(bar->GetPath(), "すべて/動物");
    EXPECT_THAT(GetShownNames(), UnorderedElementsAre("鳥", HasSubstr("Dog bark"), HasSubstr("dog whine")));
    MoveMouse(RowOf("Dog", PlayMarkX));
    SaveScreenshot(*picker, "sound-picker");

    Click(*Find("filterBox"));
    // Each word must occur in the name, in any order, and the double space adds no empty word:
    // only "dog whine" has both. The further word B then leaves nothing, as that name has no b and
    // "Dog bark" has no "whi".
    Type("whi  dog");
    EXPECT_THAT(GetShownNames(), ElementsAre(HasSubstr("dog whine")));
    Type(" B");
    EXPECT_THAT(GetShownNames(), IsEmpty());
    Click(*Find("filterClearButton"));
    DoubleClick(RowOf("鳥"));
    EXPECT_THAT(GetShownNames(), ElementsAre(HasSubstr("鳩")));

    Click(*Find("upFolderButton"));
    EXPECT_EQ(bar->GetPath(), "すべて/動物");
    Click(At(*bar, bar->GetSegments()[0].nameRect.Center()));
    EXPECT_EQ(bar->GetPath(), "すべて");
    // Back returns to the path shown before, not to the parent: the up button led to すべて/動物 and
    // the path bar to すべて, so Back gives すべて/動物.
    Click(CenterOf(*picker->GetListBox()), MouseButton::Back);
    EXPECT_EQ(bar->GetPath(), "すべて/動物");

    Click(At(*bar, bar->GetSegments()[0].arrowRect.Center()));
    ASSERT_TRUE(GetPopup<AudioItemPopupListPanel>());
    // Three entries of 22 each and 8 more make 74. The first segment's arrow lists the three top
    // categories, and y 14 falls on the first.
    EXPECT_EQ(GetPopup()->GetClientSize(), (SizeF{150, 3 * 22 + 8}));
    SaveScreenshot(*picker, "sound-folder-popup");
    Click(At(*GetPopup(), {60, 14}));
    EXPECT_EQ(bar->GetPath(), "使用中の音声");
    Click(*Find("homeButton"));
    EXPECT_EQ(bar->GetPath(), "");

    // The keys: Escape leaves the folder, and Return opens the highlighted one.
    const auto openFolderPopup = [&] {
        // Repeats the click on each check until the popup is up, so that the keys pressed
        // afterwards go to it.
        return PumpUntil([&] {
            Click(At(*bar, bar->GetSegments()[0].arrowRect.Center()));
            return GetPopup<AudioItemPopupListPanel>() != nullptr;
        });
    };
    ASSERT_TRUE(openFolderPopup());
    PressKeys("Down");
    PressKeys("Escape");
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(bar->GetPath(), "");
    ASSERT_TRUE(openFolderPopup());
    // The first Down highlights the first entry and the second Down the next, so Enter opens the
    // second category.
    for (const char* key : {"Down", "Down", "Enter"})
        PressKeys(key);
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(bar->GetPath(), "最近使用した音声");
}

TEST_F(SoundLibrary, PickerListsUsedAndRecentSoundsOfItsOwnLibrary)
{
    editor->SetScriptSe(script, editor->FindSeItem(bell));
    // The missing gone.wav is left out and the bell, entered twice, is listed once; the order
    // stays.
    GetApplication().GetPreferences().RecentSeItems = {"%SE_LIB%/動物/鳥/鳩.wav", "%SE_LIB%/gone.wav", bell, bell};
    const auto picker = ShowPicker();
    picker->GetPathBar()->SetPath("使用中の音声");
    EXPECT_THAT(GetShownNames(), ElementsAre(HasSubstr("bell")));
    picker->GetPathBar()->SetPath("最近使用した音声");
    EXPECT_THAT(GetShownNames(), ElementsAre(HasSubstr("鳩"), HasSubstr("bell")));

    // The fixture adds sound effects only, so a picker for music has to come up empty.
    const auto music = MakePtr<AudioItemSelectBox>(true);
    music->UpdateLibraryItems();
    EXPECT_THAT(music->GetAllCategory()->Children, IsEmpty());
}

TEST_F(SoundLibrary, PlayMarkPlaysUntilAnotherClickAndADamagedFileIsSilent)
{
    ShowPicker()->GetPathBar()->SetPath("すべて");
    // Each round starts the bell and ends it with another click: on the damaged file's play mark,
    // at the same place on a folder's row, or on the bell's own name.
    for (const auto& [name, x] : {std::pair("damaged", PlayMarkX), {"動物", PlayMarkX}, {"bell", NameX}}) {
        Click(RowOf("bell", PlayMarkX));
        EXPECT_TRUE(PumpUntil([&] { return std::abs(Listen() - 0.25) < 0.01; }));
        Click(RowOf(name, x));
        EXPECT_EQ(Listen(), 0) << name;
    }
    EXPECT_TRUE(PumpUntil([&] { return editor->FindSeItem(bell)->GetDuration() > 29; }))
        << "shown rows load their length";
}

TEST_F(SoundLibrary, RightClickTogglesAFavourite)
{
    ShowPicker()->GetPathBar()->SetPath("すべて");
    Click(RowOf("動物"), MouseButton::Right);
    EXPECT_FALSE(GetPopup());
    for (const bool isFavorite : {true, false}) {
        Click(RowOf("bell"), MouseButton::Right);
        Click(*Find("fav"));
        EXPECT_EQ(editor->IsFavoriteItem(editor->FindSeItem(bell)), isFavorite);
        EXPECT_EQ(FileSystem::ReadAllBytes(GetFavoriteFilePath()).Contains("bell.wav"), isFavorite);
    }
}

TEST_F(SoundLibrary, AFavouriteWhoseFileIsMissingIsKeptAndMarkedAgainOnceItIsBack)
{
    const Path file = GetSeLibraryFolder() / "bell.wav";
    const Path aside = FileSystem::GetHomeDirectory() / "bell.wav";
    const auto picker = ShowPicker();
    // The favourites are read from their file again, then the library is scanned again.
    const auto reload = [&] {
        GetApplication().LoadFavoriteSeItemPaths();
        bool isLoaded = false;
        // Added before the load starts so that its signal can't be missed; the address of isLoaded
        // is the key by which Remove finds the handler.
        editor->FavoriteItemsChanged.Add(&isLoaded, [&] { isLoaded = true; });
        editor->StartLoadSoundFiles();
        ASSERT_TRUE(PumpUntil([&] { return isLoaded; }));
        editor->FavoriteItemsChanged.Remove(&isLoaded);
        picker->UpdateLibraryItems();
        picker->GetPathBar()->SetPath("すべて");
    };
    const auto toggleFavourite = [&](StringRef name) {
        Click(RowOf(name), MouseButton::Right);
        Click(*Find("fav"));
    };
    const auto stored = [] { return String(FileSystem::ReadAllBytes(GetFavoriteFilePath())); };

    picker->GetPathBar()->SetPath("すべて");
    toggleFavourite("bell");
    ASSERT_TRUE(FileSystem::RenameWithoutReplacing(file, aside));
    reload();
    // Marking another sound writes the favourites file anew while the bell is missing from the
    // library, which is when its entry could be lost.
    toggleFavourite("damaged");
    EXPECT_THAT(stored(), AllOf(HasSubstr("bell.wav"), HasSubstr("damaged.wav")));

    ASSERT_TRUE(FileSystem::RenameWithoutReplacing(aside, file));
    reload();
    EXPECT_TRUE(editor->IsFavoriteItem(editor->FindSeItem(bell)));
    toggleFavourite("bell");
    EXPECT_THAT(stored(), AllOf(Not(HasSubstr("bell.wav")), HasSubstr("damaged.wav")));
}

TEST_F(SoundLibrary, SoundsFromOutsideTheLibraryUpsetNeitherTreeNorPopup)
{
    const auto stranger = std::make_shared<AudioItem>("/elsewhere/deep/stranger.wav", "stranger");
    AudioItemTree tree(GetSeLibraryFolder());
    tree.SetLibraryItems({stranger});
    EXPECT_THAT(tree.FindFolderItem(tree.GetNavigationPath(*stranger))->Children, ElementsAre(stranger));

    // The popup is given a sound that its library list doesn't hold, so nothing is selected and
    // there is nothing to confirm.
    const auto popup = MakePtr<AudioSelectPopup>(false, stranger, true);
    EXPECT_EQ(popup->GetLibraryList()->GetListBox()->GetSelectedItem(), nullptr);
    EXPECT_FALSE(popup->GetSetButton()->IsEnable());
}

TEST_F(SoundLibrary, TreeNodesOpenWithTheirFolderAndCategoriesShowNothing)
{
    // Taken by reference so that a folder or category keeps its own type; by value it would be cut
    // down to an AudioItem. The first icon in the figure's last child is the open one, and a
    // category may have no icons at all.
    const auto isOpenIconShown = [](AudioItem&& item, bool expanded) {
        TreeNodeItemLayoutStatus node;
        node.expanded = expanded;
        AudioItemVisual::CreateItemVisual(item, node);
        AudioItemVisual::UpdateItemVisual(item, AudioItemListOwner().GetLabelFont(), node, {}, {});
        const auto& icons = node.figure->GetChildren().back()->GetChildren();
        return !icons.empty() && icons.front()->IsVisible();
    };
    EXPECT_TRUE(isOpenIconShown(AudioItemFolder("%SE_LIB%/動物"), true));
    EXPECT_FALSE(isOpenIconShown(AudioItemFolder("%SE_LIB%/動物"), false));
    EXPECT_FALSE(isOpenIconShown(AudioItemCategory("すべて"), true));
}

TEST_F(SoundLibrary, SePopupSetsVolumeAndWaitInOneUndoStep)
{
    editor->SetScriptSe(script, editor->FindSeItem(bell));
    editor->SetProjectSeVolume(0.25f);
    const auto panel = ShowSePopup();
    EXPECT_FALSE(Find("noticeBox")->IsVisible());
    SaveScreenshot(*panel, "se-popup");

    const auto slider = Find<Slider>("volumeSlider");
    Drag(At(*slider, slider->GetKnobRect().Center()), At(*slider, {slider->GetWidth() - 1, 10}));
    EXPECT_EQ(script->SE->Volume, 2);
    EXPECT_TRUE(PumpUntil([&] { return std::abs(Listen() - 0.25 * 0.178) < 0.002; }));

    // The check box closes the popup, which also ends the sound heard since the slider was
    // dragged.
    Click(*Find("waitCheckBox"));
    EXPECT_EQ(script->SE->WaitType, QlnWaitType::NoWait);
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(Listen(), 0);

    editor->GetCommandManager().Undo();
    EXPECT_EQ(std::tuple(script->SE->AudioItem, script->SE->Volume, script->SE->WaitType),
        std::tuple(bell, 1.0f, QlnWaitType::WaitForEnd));
}

TEST_F(SoundLibrary, SePopupReplacesAMissingFileButNeverByAFolder)
{
    script->SE->SetAudioItem("%SE_LIB%/gone.wav");
    const auto panel = ShowSePopup();
    EXPECT_EQ(Find("noticeBox")->GetText(), "ファイルがありません: " + (GetSeLibraryFolder() / "gone.wav").ToString());
    SaveScreenshot(*panel, "se-popup-missing");

    Click(*Find("selectButton"));
    DoubleClick(RowOf("すべて"));
    // A click in the left column applies a sound at once, as with damaged.wav below, but a folder
    // must change nothing, neither by that click nor by the button after it.
    Click(RowOf("動物", LeftColumnX));
    Click(*Find("setButton"));
    EXPECT_EQ(script->SE->AudioItem, "%SE_LIB%/gone.wav");
    // A double click sets the sound and closes only the list, so the popup behind it is there
    // again with its notice gone.
    DoubleClick(RowOf("bell"));
    EXPECT_EQ(script->SE->AudioItem, bell);
    ASSERT_TRUE(GetPopup<SeSettingPopup>());
    EXPECT_FALSE(Find("noticeBox")->IsVisible());
    EXPECT_THAT(Find("selectButton")->GetText(), HasSubstr("bell"));

    Click(*Find("selectButton"));
    EXPECT_EQ(Find<AudioItemListBox>("listBox")->GetSelectedItem(), editor->FindSeItem(bell));
    SaveScreenshot(*panel, "sound-select-popup");
    Click(RowOf("damaged", LeftColumnX));
    EXPECT_EQ(script->SE->AudioItem, "%SE_LIB%/damaged.wav");

    Click(*Find("selectButton"));
    Click(*Find("removeButton"));
    EXPECT_EQ(script->SE->AudioItem, "");
    EXPECT_FALSE(GetPopup());
}

}
}
