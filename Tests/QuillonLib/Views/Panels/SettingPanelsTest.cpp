/*
 * Checks the panels that change voice, music, sound effect, project and import settings. Most
 * tests open a project, show one panel, work its controls by mouse and keyboard, then read the
 * model and undo the change. They pin down how many undo steps a change makes and how a panel
 * follows the caret, the selection or the current slide. The import panel is the exception: it
 * writes straight into a settings record, with no project open.
 */
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Views/Panels/BatchChangePanel.h"
#include "QuillonLib/Views/Panels/ImportSettingPanel.h"
#include "QuillonLib/Views/Panels/SELibPanel.h"
#include "QuillonLib/Views/Panels/ScriptParamPanel.h"
#include "QuillonLib/Views/Panels/SlideSettingPanel.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemSelectBox.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"
#include "Tests/QuillonLib/Views/Panels/PanelTest.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Controls/CheckBox.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;

namespace {

class SettingPanelsTest : public Testing::PanelTest {
protected:
    static constexpr SizeF PanelSize{320, 500};

    static float valueOf(StringRef slider) { return Find<Slider>(slider)->GetValue(); }

    void doubleClickRow(const AudioItemSelectBox& picker, int index)
    {
        const auto& list = *picker.GetListBox();
        DoubleClick(At(list, list.GetRow(index).rect.Center()));
    }

    // Opens the button's picker, and double-clicks the first sound of the library.
    void pickFirstSound(StringRef button)
    {
        click(button);
        const auto picker = GetPopup<AudioSelectPopup>()->GetLibraryList();
        // The picker may open in another folder. Row 0 of the top folder must be a sound here, so
        // the test has to add its sound outside any subfolder.
        picker->GetPathBar()->SetPath("すべて");
        doubleClickRow(*picker, 0);
        ASSERT_TRUE(PumpUntil([] { return !GetPopup(); }));
    }
};

}

TEST_F(SettingPanelsTest, AVoiceSliderShowsTheFirstActiveBlockAndSetsAllAtItsRelease)
{
    OpenProject({{{"一", "二", "三"}}, {}});
    // Block 2 is never given a speed. It reads 100 and not the fallback 0, so a new block already
    // carries a value.
    const auto speeds = [&] {
        return std::vector{std::as_const(block(0)).GeneralParams.GetFloat("speed", 0),
            std::as_const(block(1)).GeneralParams.GetFloat("speed", 0),
            std::as_const(block(2)).GeneralParams.GetFloat("speed", 0)};
    };
    block(0).SetGeneralParam("speed", 80);
    // 300 is above the slider's range. The slider shows 200 for it, but the block keeps 300, as
    // the undo below proves.
    block(1).SetGeneralParam("speed", 300);
    showPanel<ScriptParamPanel>(PanelSize);
    slide().SetCaret({1, 1});
    EXPECT_EQ(valueOf("速さ"), 200);
    // The selection covers blocks 0 and 1, and the slider takes its value from the first.
    slide().SetSelectRange({0, 0}, {1, 1});
    EXPECT_EQ(valueOf("速さ"), 80);

    const auto slider = Find<Slider>("速さ");
    MoveMouse(At(*slider, slider->GetKnobRect().Center()));
    PressButton();
    // The far left of the slider stands for its lowest value, 50. While the button is held nothing
    // can be undone yet; the release sets both selected blocks in one step.
    MoveMouse(At(*slider, {0, 5}));
    EXPECT_FALSE(canUndo());
    ReleaseButton();
    EXPECT_THAT(speeds(), ElementsAre(50, 50, 100));
    undo();
    EXPECT_THAT(speeds(), ElementsAre(80, 300, 100));
    EXPECT_EQ(valueOf("速さ"), 80);
    // If the drag had added a step for each movement, something would still be left to undo here.
    EXPECT_FALSE(canUndo());

    // The second slide was made without lines, so there is no block to set.
    goToSlide(1);
    EXPECT_FALSE(slider->IsEnable());
}

TEST_F(SettingPanelsTest, AVoiceSliderTurnsToTheBlockThatMovesUnderTheCaret)
{
    OpenProject({{{"一", "二"}}});
    block(0).SetGeneralParam("speed", 80);
    block(1).SetGeneralParam("speed", 120);
    showPanel<ScriptParamPanel>(PanelSize);
    editor->RemoveScriptLine(project().Slides[0], 0, {});
    EXPECT_EQ(valueOf("速さ"), 120);
    undo();
    EXPECT_EQ(valueOf("速さ"), 80);
}

TEST_F(SettingPanelsTest, OnlyTheEmotionsThatAllActiveNarratorsOfferHaveSliders)
{
    // A voice file's name joins narrator and emotion. The files are written before speech starts,
    // so that the narrators are there when the panel asks for them.
    for (const char* name : {"a_normal", "a_angry", "a_happy", "a_sad", "b_normal", "b_sad", "b_shy"})
        FileSystem::WriteAtomically(
            Testing::GetVoicesFolder() / (String(name) + ".htsvoice"), Testing::MakeJapaneseVoice());
    StartSpeech();
    OpenProject({{{"一", "二", "三", "四"}}});
    for (int line = 0; const char* narrator : {"a", "nobody", "b", "a"})
        slide().SetScriptNarrator(line++, narrator);
    const auto panel = showPanel<ScriptParamPanel>(PanelSize);
    const auto emotions = [&] {
        std::vector<std::string> names;
        for (const auto& child : panel->GetChildren()) {
            if (child.As<Slider>())
                names.push_back(child->GetName());
        }
        // The first four sliders are the general voice settings, and the emotions follow them. The
        // panel must therefore hold at least four sliders.
        return std::vector(names.begin() + 4, names.end());
    };
    // The caret's block belongs to a. Its normal voice gets no slider.
    EXPECT_THAT(emotions(), UnorderedElementsAre("angry", "happy", "sad"));
    SaveScreenshot(*panel, "voice-emotions");

    slide().SetSelectRange({0, 0}, {1, 2});
    EXPECT_THAT(emotions(), ElementsAre("sad"));
    dragSlider(*Find<Slider>("sad"), 1.1f);
    EXPECT_EQ(block(2).EmotionParams.GetFloat("sad", 0), 100);
    undo();
    EXPECT_EQ(valueOf("sad"), 0);

    // The fallback narrator offers no emotions, so nothing is common to the selection any more.
    editor->ChangeScriptNarrator(project().Slides[0], 2, Testing::FallbackNarrator);
    EXPECT_THAT(emotions(), IsEmpty());
}

TEST_F(SettingPanelsTest, TheMusicBoxOffersWhatFitsTheSlidesBefore)
{
    const String key = AddMusic("waltz.wav");
    OpenProject({{{""}}, {{""}}});
    const auto panel = showPanel<SlideSettingPanel>(PanelSize);
    const auto box = Find<SelectBox<TextItem>>("bgmMode");
    const auto choices = [&] {
        std::vector<std::string> texts;
        // A hidden row gives an empty text but keeps its index, so starting music is choice 2 on
        // the first slide as well.
        for (int index = 0; index < box->GetItemCount(); ++index)
            texts.push_back(box->GetRow(index).visible ? box->GetItems()[index]->GetText() : "");
        return texts;
    };
    // The first slide has no music before it to stop, so that row is hidden. The second slide
    // follows one that starts music and gets all three choices.
    EXPECT_THAT(choices(), ElementsAre("BGMなし", "", "BGMを開始"));
    EXPECT_FALSE(Find("bgmButton")->IsEnable());
    // Showing the panel fills in its controls, which must not count as an edit.
    EXPECT_FALSE(canUndo());

    choose(*box, 2);
    pickFirstSound("bgmButton");
    // The box takes percent and the slide stores a factor: 150 becomes 1.5.
    typeInto(*Find<Slider>("bgmVolume")->GetNumInput(), "150\n");
    typeInto(*Find("bgmDelay"), "2.5\n");
    EXPECT_THAT(std::tie(slide().BgmMode, slide().BgmItem, slide().BgmVolume, slide().BgmDelay),
        FieldsAre(QlnBgmMode::Start, key, 1.5f, 2.5f));
    SaveScreenshot(*panel, "slide-settings");
    slide().SetBgmItem("%BGM_LIB%/old/gone.wav");
    // A sound that is not in the library is still named, by its path without the library prefix.
    EXPECT_EQ(Find("bgmButton")->GetText(), "old/gone.wav");

    goToSlide(1);
    EXPECT_THAT(choices(), ElementsAre("前のBGMを継続", "BGMを停止", "BGMを変更"));
    choose(*box, 1);
    EXPECT_EQ(slide(1).BgmMode, QlnBgmMode::Stop);
}

TEST_F(SettingPanelsTest, EachChangeOfTheTransitionSoundIsOneStep)
{
    const String key = AddEffect("bell.wav");
    OpenProject({{{""}}});
    showPanel<SlideSettingPanel>(PanelSize);
    const QlnSlideSE& effect = *slide().SE;
    // Without a sound there is no volume to set.
    EXPECT_FALSE(Find("seVolume")->IsEnable());
    pickFirstSound("seButton");
    click("seWait");
    dragSlider(*Find<Slider>("seVolume"), 1.1f);
    EXPECT_THAT(std::tie(effect.AudioItem, effect.WaitType, effect.Volume), FieldsAre(key, QlnWaitType::NoWait, 2));
    // The undo takes back the volume alone, from 2 to 1. The wait type was a step of its own and
    // stays.
    undo();
    EXPECT_EQ(valueOf("seVolume"), 1);
    EXPECT_EQ(effect.WaitType, QlnWaitType::NoWait);

    click("seButton");
    Click(*GetPopup<AudioSelectPopup>()->GetRemoveButton());
    EXPECT_EQ(effect.AudioItem, "");
    slide().SE->SetAudioItem("%SE_LIB%/gone.wav");
    EXPECT_EQ(Find("seButton")->GetText(), "gone.wav");
}

TEST_F(SettingPanelsTest, EachChangeOfTheWholeProjectIsOneStep)
{
    OpenProject({{{""}}});
    showPanel<BatchChangePanel>(PanelSize);
    EXPECT_FALSE(canUndo());
    typeInto(*Find("blankWaitTime"), "3\n");
    typeInto(*Find<Slider>("wholeSeVolume")->GetNumInput(), "120\n");
    // The drags go past the ends of the bars and stop at 0 and 2.
    dragSlider(*Find<Slider>("wholeBgmVolume"), -0.1f);
    dragSlider(*Find<Slider>("wholeVoiceVolume"), 1.1f);
    EXPECT_THAT(std::tie(project().BlankWaitTime, project().SeVolume, project().BgmVolume, project().VoiceVolume),
        FieldsAre(3, 1.2f, 0, 2));
    undo();
    // The last drag is undone to the default 0.7, while the music volume set just before it stays
    // at 0.
    EXPECT_EQ(valueOf("wholeVoiceVolume"), 0.7f);
    EXPECT_EQ(valueOf("wholeBgmVolume"), 0);
}

TEST_F(SettingPanelsTest, TheEffectLibraryAssignsToTheCaretsBlockAndFollowsIt)
{
    const String bell = AddEffect("bells/bell.wav");
    const String drum = AddEffect("drums/drum.wav");
    OpenProject({{{"一", "二", "三"}}});
    block(1).SE->SetAudioItem(drum);
    Preferences& preferences = GetApplication().GetPreferences();
    preferences.SetSeLibInitialPath("すべて");
    const auto panel = showPanel<SELibPanel>(PanelSize);
    const auto picker = Find<AudioItemSelectBox>("libList");
    const auto selectedKey = [&] {
        const auto item = picker->GetListBox()->GetSelectedItem();
        return item ? item->GetPath() : "";
    };

    const auto& list = *picker->GetListBox();
    Click(At(list, {5, list.GetRow(0).rect.Center().y}));
    // A click on the folder's row assigns nothing, and the double-click enters the folder, which
    // the preferences remember. Row 0 is the bell from then on.
    doubleClickRow(*picker, 0);
    EXPECT_FALSE(canUndo()) << "a folder is no sound";
    EXPECT_EQ(preferences.GetSeLibInitialPath(), "すべて/bells");
    // A single click near the left edge is enough to assign the sound to the caret's block.
    Click(At(list, {5, list.GetRow(0).rect.Center().y}));
    EXPECT_EQ(block(0).SE->AudioItem, bell);
    EXPECT_EQ(selectedKey(), bell);

    panel->Focus();
    slide().SetCaret({0, 1});
    // The drum lies in another folder, so the list has to change folders to select it.
    EXPECT_EQ(selectedKey(), drum);
    EXPECT_TRUE(panel->IsFocused()) << "following the caret must not take the keyboard";
    slide().SetCaret({0, 2});
    // A block without a sound clears the selection but leaves the list in the drum's folder, which
    // is why row 0 is the drum below.
    EXPECT_EQ(selectedKey(), "");
    doubleClickRow(*picker, 0);
    EXPECT_EQ(block(2).SE->AudioItem, drum);
    undo();
    EXPECT_THAT(std::tie(block(0).SE->AudioItem, block(2).SE->AudioItem), FieldsAre(bell, ""));
}

TEST_F(SettingPanelsTest, TheImportSettingsGoStraightIntoTheirRecord)
{
    StartSpeech();
    const auto setting = std::make_shared<QlnImportSetting>();
    setting->Narrator = "nobody";
    setting->ClickTexts = "a";
    const auto panel = MakePtr<ImportSettingPanel>(setting);
    ShowInWindow(panel, panel->GetSize());
    // The narrator in the record is not on offer, so the panel writes the one that its selector
    // shows into the record.
    EXPECT_EQ(setting->Narrator, Find("narratorSelector")->Inspect()["Narrator"].AsString());
    EXPECT_NE(setting->Narrator, "nobody");
    SaveScreenshot(*panel, "import-settings");

    click("advancedLink");
    WaitUntilActive(*GetPopup());
    EXPECT_TRUE(Find<CheckBox>("clickReplenishment")->IsChecked()) << "also while it is not available";
    // Muting the note is not available until the note is read, so this click changes nothing.
    click("muteNote");
    EXPECT_FALSE(setting->MuteNote);
    // The order matters: readNote comes before muteNote, which needs it, and muteInitialScript
    // before readInitialScript, which switches reading off.
    for (const char* name : {"readNote", "muteNote", "muteInitialScript", "readInitialScript", "skipPreviewVideo"})
        click(name);
    Click(*Find("clickTexts"));
    Type(";b");
    SaveScreenshot(*GetPopup(), "import-settings-advanced");
    // Reading the note is switched off again, and the mute setting below it keeps its value.
    click("readNote");
    click("closeButton");
    EXPECT_FALSE(GetPopup());
    EXPECT_THAT(std::tie(setting->ReadIntialScript, setting->MuteIntialScript, setting->ReadNote, setting->MuteNote,
                    setting->ClickReplenishment, setting->ClickTexts, setting->SkipPreviewVideo),
        FieldsAre(false, true, false, true, true, "a;b", true));
}
