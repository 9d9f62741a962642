#pragma once

#include "QuillonLib/Base/WaitSeconds.h"
#include "QuillonLib/Model/KanteloModel/TokenEdits.h"
#include "QuillonLib/Model/PptObjects/PptShape.h"
#include "QuillonLib/Model/PptObjects/PptTimeLine.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/QlnSeBase.h"
#include "QuillonLib/Model/QlnSlide.h"
#include "ZorlinCore/Serialization/BoxingObject.h"

#include <limits>

// What the program's own inputs and commands can give each kind of stored number. A project file is read within
// these; the inputs that give such numbers take their bounds from here too.
namespace Quillon::ValueRanges {

template <typename T>
using Range = Zorlin::Serialization::ValueRange<T>;

/// A sound's level, where 1 leaves it as it is.
inline constexpr Range<float> Volume{0, 2};
inline constexpr Range<float> WaitSeconds = WaitSecondsRange;
/// A position across the room that a splitter divides.
inline constexpr Range<float> Level{0, 1};
/// A slide's side in points, from an inch to the 56 inches that a presentation file allows.
inline constexpr Range<float> SlideSide{72, 4032};
/// A line or a column of text, which the editor counts in an int.
inline constexpr Range<std::int64_t> TextPosition{0, std::numeric_limits<int>::max()};

inline constexpr Range<QlnBgmMode> BgmMode{QlnBgmMode::Stop, QlnBgmMode::Start};
/// Any number is kept as it was stored: one that names neither choice waits for nothing.
inline constexpr Range<QlnWaitType> WaitType{
    QlnWaitType{std::numeric_limits<std::int64_t>::min()}, QlnWaitType{std::numeric_limits<std::int64_t>::max()}};
inline constexpr Range<QlnTokenEditMode> TokenEditMode{QlnTokenEditMode::None, QlnTokenEditMode::Duration};

/// Seconds of a presentation's effect, which it counts in thousandths in an unsigned int; an infinity is one without
/// end.
inline constexpr Range<float> PresentationSeconds{0, std::numeric_limits<unsigned>::max() / 1000.0f, true};
/// The same of a slide's transition, which always ends: an infinity there is damage.
inline constexpr Range<float> TransitionSeconds{PresentationSeconds.Minimum, PresentationSeconds.Maximum};
/// A slide's number, which the slide list shows; -1 for one that the editor numbers by its place.
inline constexpr Range<std::int64_t> SlideNumber{-1, std::numeric_limits<int>::max()};
/// How often an effect repeats, which a presentation counts in thousandths in an unsigned int.
inline constexpr Range<std::int64_t> RepeatCount{0, std::numeric_limits<unsigned>::max() / 1000};
/// A shape's id, which a presentation counts in an int.
inline constexpr Range<std::int64_t> ShapeId{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
/// The paragraph that an effect animates, from 1; -1 for the whole shape, as an import gives it.
inline constexpr Range<std::int64_t> TargetParagraph{-1, std::numeric_limits<int>::max()};
/// The rows or the columns of a table, which an import counts in an int.
inline constexpr Range<std::int64_t> TableLineCount{0, std::numeric_limits<int>::max()};
/// The largest coordinate of a presentation file in points: it counts 12700 EMUs to the point in an int's range of
/// points.
inline constexpr float LargestCoordinate = std::numeric_limits<int>::max();
/// A shape's place and size in points, within what a presentation file holds: a size is not negative.
inline constexpr Range<Zorlin::RectF> ShapeBounds{{-LargestCoordinate, -LargestCoordinate, 0, 0},
    {LargestCoordinate, LargestCoordinate, LargestCoordinate, LargestCoordinate}};

/// A block's voice settings in per cent.
inline constexpr Range<float> SpeedPercent{50, 200};
inline constexpr Range<float> PitchPercent{-150, 150};
inline constexpr Range<float> PausePercent{50, 200};
inline constexpr Range<float> VoiceVolumePercent{0, 200};
/// The same by their keys; a key of no setting is kept as it is.
struct VoiceSetting {
    Zorlin::StringRef Key;
    Range<float> Percent;
};
inline constexpr VoiceSetting VoiceSettings[]{
    {"speed", SpeedPercent}, {"pitch", PitchPercent}, {"pause", PausePercent}, {"volume", VoiceVolumePercent}};
/// The weight of one of a narrator's emotions, in per cent.
inline constexpr Range<float> EmotionPercent{0, 100};
/// A syllable's pitch in an edit, from the one predicted, in units of 2 semitones: the token row shows pitches from
/// -3 to 3, and an edit can move any of them to any other.
inline constexpr Range<float> IntonationOffset{-6, 6};
/// A phoneme's length in an edit, as a factor of the one predicted.
inline constexpr Range<float> DurationFactor{0.5f, 2};

/// A syllable's accent: the editor and the speech program give none but these.
inline constexpr int Accents[]{
    KanteloModel::Syllable::NoAccent, KanteloModel::Syllable::LowAccent, KanteloModel::Syllable::HighAccent};
/// A phoneme's start in a prediction, in seconds from the start of the voice.
inline constexpr Range<float> PhonemeTime = WaitSecondsRange;
/// A place in a block's text, in bytes or in code points, as a token's range gives it: a block holds no more text than
/// its slide may.
inline constexpr Range<int> TextOffset{0, static_cast<int>(MaxSlideScriptBytes)};

/// Reads the voice settings and the emotion weights of a block within their ranges, as LimitToRange does; a setting
/// that the program does not know keeps any finite number, which the speech program is given as it is. Throws
/// Zorlin::InvalidFormatException for a value that is no object of numbers.
void LimitVoiceSettings(Zorlin::Property::Value& settings, Zorlin::Property::Value& emotions);
/// Reads the pitches, lengths, times and text ranges of a block's token edits within their ranges. An accent that is
/// none of Accents throws Zorlin::InvalidFormatException.
void LimitTokenEdits(KanteloModel::TokenEdits& tokens);

/// The presentation program's own numbers, of which the model names only some: any other is kept.
template <typename Enumeration>
inline constexpr Range<Enumeration> PresentationNumber{
    Enumeration{std::numeric_limits<int>::min()}, Enumeration{std::numeric_limits<int>::max()}};

}
