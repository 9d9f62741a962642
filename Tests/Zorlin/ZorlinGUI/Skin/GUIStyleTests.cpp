/*
 * Checks color sets derived from one color, the defaults of a style, and how a style is saved to
 * and read from JSON. Loaded parses JSON text and loads it over a default style, so a key that the
 * text lacks shows its default. Colors whose expected numbers are rounded are compared through
 * IsColor. Refused input is matched by both exception type and message.
 */
#include "ZorlinGUI/Skin/GUIStyle.h"

#include "Tests/Support/Basics/ExpectFailure.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Property/Value.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;

// The distance in red, green and blue and the difference in alpha are added and share one
// tolerance. Numbers rounded to four decimals pass, while one step of an 8-bit channel, 1/255 or
// about 0.0039, fails.
MATCHER_P(IsColor, expected, "")
{
    const Color difference{arg.r - expected.r, arg.g - expected.g, arg.b - expected.b, arg.a - expected.a};
    return std::hypot(difference.r, difference.g, difference.b) + std::abs(difference.a) < 1e-3f;
}

constexpr Color Gray(float level)
{
    return {level, level, level};
}

GUIStyle Loaded(StringRef json)
{
    GUIStyle style;
    style.Load(Value::ParseJson(json));
    return style;
}

TEST(GUIColorSet, DarkColorsLightUpAndLightOnesDarken)
{
    // The first color of a row is also the input. The largest channel sets the brightness and the
    // others scale with it: 0.75 drops to 0.6 when hovered, so 0.25 becomes 0.25 * 0.6 / 0.75 =
    // 0.2. A dark color gains 0.2 when hovered instead. Pressed takes off 0.2 but stops at 0,
    // Disabled is gray, and alpha is kept.
    const GUIColorSet cases[] = {
        {Gray(0), Gray(0.2f), Gray(0), Gray(0)},
        {Gray(0.7f), Gray(0.55f), Gray(0.5f), Gray(0.4f)},
        {{0.25f, 0.5f, 0.75f}, {0.2f, 0.4f, 0.6f}, {0.1833f, 0.3667f, 0.55f}, Gray(0.45f)},
        {{0.5f, 0, 0, 0.3f}, {0.7f, 0, 0, 0.3f}, {0.3f, 0, 0, 0.3f}, Gray(0.5f).WithAlpha(0.3f)},
    };
    for (const GUIColorSet& expected : cases) {
        const auto set = GUIColorSet::FromColor(expected.Normal);
        EXPECT_THAT(set.Hovered, IsColor(expected.Hovered));
        EXPECT_THAT(set.Pressed, IsColor(expected.Pressed));
        EXPECT_THAT(set.Disabled, IsColor(expected.Disabled));
    }
}

TEST(GUIStyle, DerivesItsDefaultsFromThePalette)
{
    const GUIStyle style;
    EXPECT_THAT(style.Base.ActiveColor.Pressed, IsColor(Color{0.8549f, 0.645f, 0.4812f}));
    EXPECT_THAT(style.TransparentIconButton.BackColor.Disabled, IsColor(Color{0.649f, 0.6329f, 0.6249f}));
    EXPECT_THAT(style.Dock.TabBackColor.Normal, IsColor(Color{0.4422f, 0.2609f, 0.1636f}));
    // 167 / 255 is about 0.655 and still counts as dark, so hovering adds 0.2, whereas 0.7 in the
    // cases above already darkens.
    EXPECT_THAT(style.CancelButton.BackColor.Hovered, IsColor(Gray(167 / 255.0f + 0.2f)));
    EXPECT_EQ(style.FontSize.Large.px, 17);
}

TEST(GUIStyle, SavedValuesComeBackThroughText)
{
    GUIStyle changed;
    changed.Menu.PanelMargin = {1, 2, 3, 4};
    // 9 points at 144 dpi make 9 * 144 / 72 = 18 pixels, the number expected after loading.
    changed.Menu.ItemFontSize = FontSize(9, 144);
    changed.Slider.DefaultSize = {10, 20};
    changed.Dock.TabForeColor = GUIColorSet::FromColor({0.1f, 0.2f, 0.3f, 0.4f});
    changed.TextBox.InnerMarginX = 99;
    const Value tree = changed.Save();

    std::size_t keyCount = 0;
    for (const auto& [name, group] : tree.AsObject())
        keyCount += group.Size();
    // Both totals change when a value joins or leaves the saved ones, so they have to be updated
    // with it.
    EXPECT_EQ(tree.Size(), 17u);
    EXPECT_EQ(keyCount, 136u);

    const GUIStyle loaded = Loaded(tree.ToJsonString());
    EXPECT_EQ(loaded.Save(), tree);
    EXPECT_EQ(loaded.Menu.PanelMargin, changed.Menu.PanelMargin);
    EXPECT_EQ(loaded.Menu.ItemFontSize.px, 18);
    EXPECT_EQ(loaded.Dock.TabForeColor, changed.Dock.TabForeColor);
    EXPECT_EQ(loaded.TextBox.InnerMarginX, 5) << "it is not among the exchangeable values";
}

TEST(GUIStyle, ReadsEveryNotation)
{
    // Names are looked up in Base and may lead to further names: ButtonHeight gives InputHeight
    // and so 40. RGB keeps the low eight bits of each number, so 511 counts as 255 and 256 as 0,
    // which makes Ink pure red. A color set of one element uses it for all four states.
    const GUIStyle style = Loaded(R"json({
        "Base": {"ButtonHeight": "InputHeight", "InputHeight": 40, "AccentColor": ["Ink"], "Ink": "RGB ( 511, 0,256 )"},
        "FontSize": {"Normal": 12},
        "Window": {"BackColor": 4281558681},
        "PrimaryButton": {"BackColor": "AccentColor", "DefaultSize": [128, null]},
        "Label": {"TextColor": [[1, 0, 0], 3368601, "Ink", [0, 0, 1, 0.5]]},
        "Menu": {"PanelMargin": [8, "ButtonHeight", 8, 8]}})json");
    // A bare number is a size in points at 96 dpi: 12 * 96 / 72 = 16.
    EXPECT_EQ(style.FontSize.Normal.px, 16);
    // 4281558681 is 0xFF336699 with alpha in the top byte. 3368601, used for the label, is
    // 0x336699, whose top byte is 0, so that color has an alpha of 0.
    EXPECT_THAT(style.Window.BackColor, IsColor(Color{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(style.PrimaryButton.BackColor, GUIColorSet::Uniform({1, 0, 0}));
    EXPECT_EQ(style.PrimaryButton.DefaultSize, (SizeF{128, 0}));
    EXPECT_THAT(style.Label.TextColor.Hovered, IsColor(Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_THAT(style.Label.TextColor.Disabled, IsColor(Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(style.Menu.PanelMargin.right, 40);
    EXPECT_EQ(style.Menu.ItemHeight, 32) << "an absent key keeps its value";
}

TEST(GUIStyle, RefusesMalformedValues)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Label": {"DefaultHeight": true}})", "Invalid Expression of Float"},
        {R"({"Slider": {"DefaultSize": [128]}})", "Invalid Expression of Size"},
        {R"({"Slider": {"DefaultSize": [128, "a"]}})", "value is not number"},
        {R"({"Window": {"BackColor": 0.5}})", "Invalid Expression of Color"},
        {R"({"Label": {"TextColor": {"Normal": 0}}})", "Lack member of GUIColorSet"},
        {R"({"Label": {"TextColor": [0, 0]}})", "Lack array size for GUIColorSet"},
        {R"({"Label": {"TextColor": 0}})", "Invalid Expression of GUIColorSet"},
        {R"({"FontSize": {"Normal": {"Dpi": 96}}})", "Lack member of FontSize"},
        {R"({"FontSize": {"Normal": []}})", "Value is not Object"},
        {R"({"Menu": {"PanelMargin": 1}})", "Value is not Array"},
        {R"({"Menu": {"PanelMargin": [1, 2, 3]}})", "Lack member of Margin"},
        {R"({"Base": {"InputRound": "A", "A": "InputRound"}})", "Circular const: A"},
    };
    for (const auto& [json, message] : cases)
        EXPECT_FAILURE(Loaded(json), InvalidFormatException, message) << json;

    // A color set takes a string as a name to look up, so the RGB notation is not parsed here.
    // Base must be present, even if empty, to get this message; without it the lookup fails like
    // the NoBase case below.
    EXPECT_FAILURE(Loaded(R"json({"Base": {}, "Label": {"TextColor": "RGB(1,2,3)"}})json"), InvalidOperationException,
        "Not found const: RGB(1,2,3)");
    for (const char* json : {"[]", R"({"Label": 1})", R"({"Label": {"DefaultHeight": "NoBase"}})"})
        EXPECT_FAILURE(Loaded(json), InvalidOperationException, "value is not ObjectType") << json;
}

}
