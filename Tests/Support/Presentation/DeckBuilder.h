#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// A slide of 960 x 540 points. Its title has the shape id 2 and its body the id 3. Texts are XML.
struct TestSlide {
    int id = 0; ///< Gives the slide its name, wherever it is moved. From 256; by default 256 plus its index.
    std::string title;
    std::vector<std::string> body;
    bool buildsBody = false; ///< Each paragraph of the body appears on a click of its own.
    std::vector<std::string> notes;
    bool isHidden = false;
    double transitionSeconds = 0;
    /// A WAV file's bytes, played with the transition, as a presentation program keeps it.
    std::string transitionSound;
    std::string moreShapes; ///< XML for the end of the shape tree.
    std::string moreElements; ///< XML for the end of the slide, such as a transition or timing of the test's own.
    /// An MP4 file's bytes, shown as a video at ClipPlace that the slide's first click starts. It takes the place
    /// of any other timing. The picture shown before it plays is the PNG file in clipPoster.
    std::string clip;
    std::string clipPoster;
};

/// For TestSlide::moreShapes: a pure red rectangle that covers the whole slide, so that a picture of the slide can be
/// told from a blank one.
inline constexpr const char* RedSlide
    = R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Red"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="12192000" cy="6858000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
      R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:spPr></p:sp>)";

/// Where a slide's clip lies, in points from the slide's top left corner.
struct ClipPlace {
    static constexpr int Left = 240, Top = 135, Width = 480, Height = 270;
};

/// The entries of a zip file by name. The slides of a built deck are "ppt/slides/slide1.xml" and so on.
using DeckParts = std::map<std::string, std::string>;

DeckParts MakeDeckParts(const std::vector<TestSlide>& slides);
DeckParts ReadParts(const std::string& file);
/// Both answer the file's path.
std::string WriteParts(const std::string& file, const DeckParts& parts);
std::string WriteDeck(const std::string& file, const std::vector<TestSlide>& slides);
/// Adds or replaces a part of the deck: `start`, then `bytes` of noise, stored uncompressed as media that deflate
/// cannot shrink are, so that every copy of it takes as long as its size. Answers the file's path.
std::string AddStoredNoise(
    const std::string& file, const std::string& part, std::uint64_t bytes, std::string_view start = {});
/// A file of `start`, then that many bytes of noise, which no compression shrinks. The noise differs for each count.
void WriteNoiseFile(const std::string& file, std::uint64_t bytes, std::string_view start = {});

/// XML for an effect that makes a shape, or one of its paragraphs (from 1), appear.
std::string MakeEffect(const std::string& nodeType, int shapeId, int paragraph = 0, int milliseconds = 1);
/// XML for a slide's timing, from the effects of each click.
std::string MakeTiming(const std::vector<std::string>& groups);

/// The sample that the build makes: five slides, of which the second has three clicks and the fourth is hidden.
std::string GetSampleDeckPath();

}
