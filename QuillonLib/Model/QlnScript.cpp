// The block itself: its text and its voice. QlnScriptTokens.cpp and QlnScriptTiming.cpp hold the rest.
#include "QuillonLib/Model/QlnScript.h"

#include "QuillonLib/Model/CaptureLabels.h"
#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"
#include "ZorlinCore/Text/Unicode.h"

#include <charconv>

namespace {

// The token reader takes an object for a list and a short array for a range, as none, which a save would write
// back as none: in a project file, a list or a range of another kind is damage. One left out, or null, is none.
void requireStoredKind(const Zorlin::Property::Value& value, Zorlin::StringRef key, std::size_t leastSize = 0)
{
    // A value that is no object has no members to check and passes as null here. With a least size
    // of 2, [4, 9] passes while [4] and {} are refused.
    const Zorlin::Property::Value& member = value.IsObject() ? value[key] : Zorlin::Property::Value::Null;
    if (!member.IsNull() && !(member.IsArray() && member.Size() >= leastSize)) {
        throw Zorlin::InvalidFormatException(
            Zorlin::String::Format("Value format is incorrect: token edit's \"{}\" is {}", key, member.ToJsonString()));
    }
}

// Walks the tokens, their syllables and the "p" lists of those before the conversion. The value
// must already be known to be an array, which Read checks first.
void requireTokenEditKinds(const Zorlin::Property::Value& tokens)
{
    constexpr std::size_t RangeSize = 2;
    for (const auto& token : tokens.AsArray()) {
        requireStoredKind(token, "r8", RangeSize);
        requireStoredKind(token, "r32", RangeSize);
        requireStoredKind(token, "syl");
        if (token.IsObject() && token["syl"].IsArray()) {
            for (const auto& syllable : token["syl"].AsArray())
                requireStoredKind(syllable, "p");
        }
    }
}

}

template <>
struct Zorlin::Serialization::BoxTraits<Quillon::KanteloModel::TokenEdits> : ListBoxTraits {
    static constexpr StringRef TypeName = "TokenInfoList";

    static Property::Value Write(const Quillon::KanteloModel::TokenEdits& tokens) { return tokens.ToValue(); }

    /// Tokens of another kind would read as none, and the block's edits would be saved so.
    static Quillon::KanteloModel::TokenEdits Read(const Property::Value& value)
    {
        if (!value.IsArray())
            throw InvalidFormatException("Value format is incorrect: \"arr\" is not array");
        requireTokenEditKinds(value);
        return Quillon::KanteloModel::TokenEdits::FromValue(value);
    }
};

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

// The seconds of "[1.5秒]", "[2s]", "[ 3 sec]" or "[4]".
std::optional<float> parseWaitMarker(StringRef text)
{
    if (text.size() < 2 || !text.starts_with('[') || !text.ends_with(']'))
        return std::nullopt;
    const StringRef inside = StringRef(text.substr(1, text.size() - 2)).TrimStart();
    // A leading digit is required because std::from_chars would also accept a minus sign, "inf"
    // and "nan".
    if (inside.IsEmpty() || inside.front() < '0' || inside.front() > '9')
        return std::nullopt;

    const char* const end = inside.data() + inside.size();
    double seconds = 0;
    const auto [numberEnd, error] = std::from_chars(inside.data(), end, seconds, std::chars_format::fixed);
    // Only blanks before the unit are trimmed, so "[2 s]" is a marker and "[2 s ]" is not. The
    // fixed format leaves an exponent over as a unit, which refuses "[1e3]".
    const StringRef unit = StringRef(numberEnd, end - numberEnd).TrimStart();
    if (error != std::errc() || !(unit.IsEmpty() || unit == "秒" || unit == "s" || unit == "sec"))
        return std::nullopt;
    // Beyond what a wait can hold, as a number beyond a double is.
    if (seconds > WaitSecondsRange.Maximum)
        return std::nullopt;
    return static_cast<float>(seconds);
}

// Tells whether the value was new.
bool storeParam(Value& params, StringRef name, float value)
{
    if (params.HasMember(name) && params[name].ToFloat() == value)
        return false;
    params[name] = value;
    return true;
}

Value toFactors(const Value& percentages)
{
    constexpr float percent = 100;
    Value factors;
    for (const auto& [name, percentage] : percentages.AsObject())
        factors[name] = percentage.ToFloat() / percent;
    return factors;
}

}

// Initialize calls shared_from_this, which works only once a std::shared_ptr holds the block, so
// the constructor cannot do this step.
std::shared_ptr<QlnScript> QlnScript::Create(std::shared_ptr<NotifyReceiver> receiver)
{
    auto script = std::make_shared<QlnScript>();
    script->Initialize(std::move(receiver));
    return script;
}

QlnScript::QlnScript()
    : SE(std::make_shared<QlnScriptSE>())
    , GeneralParams(Value::CreateObject({{"speed", 100.0f}, {"pitch", 0.0f}, {"pause", 100.0f}, {"volume", 100.0f}}))
{
}

void QlnScript::Initialize(std::shared_ptr<NotifyReceiver> receiver)
{
    QlnObject::Initialize(receiver);
    SE->Initialize(receiver);
    SE->Owner = shared_from_this();
}

// Passing the text through SetText replaces invalid bytes and marks the prediction as outdated.
// The block type is not derived here; UpdateTextBlocks does that.
void QlnScript::FinishReading()
{
    ValueRanges::LimitVoiceSettings(GeneralParams, EmotionParams);
    ValueRanges::LimitTokenEdits(EditTokenList);
    SetText(Text);
    SE->Owner = shared_from_this();
}

// BlockType, WaitTime and VoiceDuration are not stored, so UpdateTextBlocks has to derive the type
// and the wait again after reading.
void QlnScript::describeMembers(Serialization::MemberList& members)
{
    members.Add("Owner", Owner);
    members.Add("Text", Text);
    members.Add("Mute", Mute);
    members.Add("NarratorName", NarratorName);
    members.Add("GeneralParams", GeneralParams);
    members.Add("EmotionParams", EmotionParams);
    members.Add("EditTokenList", EditTokenList);
    members.AddRequired("SE", SE);
}

// Both links are weak, so the result is null for a block outside a slide or a slide outside a
// project.
std::shared_ptr<QlnProject> QlnScript::findProject() const
{
    const auto slide = Owner.lock();
    return slide ? slide->Owner.lock() : nullptr;
}

// Sorts the block by its text, the first match deciding: the click marker, the empty line, a wait
// marker, and all else is speech. "[2s]" gives a wait of 2 seconds, and an empty text waits for
// the project's BlankWaitTime. Without a project an empty text keeps the earlier WaitTime, and
// speech leaves both times untouched.
void QlnScript::UpdateTextBlocks()
{
    if (Text == ClickMarker) {
        BlockType = QlnScriptBlockType::Click;
        setTime(VoiceDuration, 0);
        setTime(WaitTime, 0);
    } else if (Text.IsEmpty()) {
        BlockType = QlnScriptBlockType::Wait;
        setTime(VoiceDuration, 0);
        if (const auto project = findProject())
            setTime(WaitTime, project->BlankWaitTime);
    } else if (const auto seconds = parseWaitMarker(Text)) {
        setTime(WaitTime, *seconds);
        setTime(VoiceDuration, 0);
        BlockType = QlnScriptBlockType::Wait;
    } else {
        BlockType = QlnScriptBlockType::Speech;
    }
}

void QlnScript::setTime(double& time, double seconds)
{
    if (assign(time, seconds))
        Notify<ScriptDurationChangedNotifier>(shared_from_this());
}

void QlnScript::SetText(StringRef text)
{
    // A deck or a project file may hold stray bytes, and a line with one could be neither shown nor edited.
    Text = ReplaceInvalidUtf8(text);
    PredictState = QlnPredictState::Outdated;
}

void QlnScript::InsertText(std::uint64_t offset, StringRef text)
{
    const String inserted = text; // The view may be one of Text.
    // An offset past the end means the end: 9 in a text of 5 bytes becomes 5, and 5 is what gets
    // announced.
    offset = std::min<std::uint64_t>(offset, Text.size());
    Text.insert(offset, inserted);
    announceEdit<DoneScriptTextInsertNotifier>(offset, inserted);
}

// The length is announced as asked, not as removed: in a text of 5 bytes, offset 3 and length 10
// take 2 bytes and report 10. An offset at or beyond the end removes nothing but is still
// announced.
void QlnScript::RemoveText(std::uint64_t offset, std::uint64_t length)
{
    if (offset < Text.size())
        Text.erase(offset, length);
    announceEdit<DoneScriptTextRemovedNotifier>(offset, static_cast<std::int64_t>(length));
}

void QlnScript::requireOffset(std::uint64_t offset) const
{
    if (offset > Text.size())
        throw OutOfRangeException("invalid string position");
}

void QlnScript::InsertScript(std::uint64_t offset, const std::shared_ptr<QlnScript>& other)
{
    if (!other)
        return;
    requireOffset(offset);
    // An empty block takes on the voice of what it receives; this has to be decided before
    // InsertText fills it. The mute flag of a click is not taken over.
    if (Text.IsEmpty()) {
        CopyVoiceSettingsFrom(other);
        Mute = other->Mute && other->BlockType != QlnScriptBlockType::Click;
    }
    insertTokens(offset, other->EditTokenList.ToList());
    InsertText(offset, other->Text);
}

// Builds a block from a byte range with the same voice and mute state, but with a fresh sound
// effect of its own. A length past the end is cut by substr.
std::shared_ptr<QlnScript> QlnScript::CreateSubScript(std::uint64_t offset, std::uint64_t length) const
{
    requireOffset(offset);
    auto part = Create(GetNotifyReceiver());
    part->Text = Text.substr(offset, length);
    part->NarratorName = NarratorName;
    part->GeneralParams = GeneralParams;
    part->EmotionParams = EmotionParams;
    part->Mute = Mute;
    // If the token edits cannot be copied, the part still comes back with its text and voice.
    try {
        // Keeps the end of the range from wrapping: with offset 10 and the largest 64-bit length,
        // the plain sum would come out as 9.
        const std::uint64_t longest = std::numeric_limits<std::int64_t>::max() - offset;
        copyTokens(offset, offset + std::min(length, longest), part->EditTokenList);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    return part;
}

// Counts whole characters up to the byte offset. With two characters of 3 bytes each, offset 3
// gives 1 and offset 4 gives -1, since it falls inside the second; an offset past the text gives
// -1 too.
std::int64_t QlnScript::GetSegmentIndexAtOffset(std::uint64_t offset) const
{
    std::uint64_t start = 0;
    std::int64_t index = 0;
    for (const StringRef character : Text.SplitGraphemes()) {
        if (start >= offset)
            break;
        start += character.size();
        ++index;
    }
    return start == offset ? index : -1;
}

std::int64_t QlnScript::GetSegmentStartOffset(std::int64_t characterIndex) const
{
    if (characterIndex <= 0)
        return 0;
    const List<StringRef> characters = Text.SplitGraphemes();
    // The characters are views into Text, so the distance between the data pointers is the byte
    // offset. In "aéb", with é in 2 bytes, index 2 gives 3, and an index past the last character
    // gives the size of the text.
    return isIndexOf(characters, characterIndex) ? characters[characterIndex].data() - Text.data() : std::ssize(Text);
}

void QlnScript::SetMute(bool mute)
{
    if (assign(Mute, mute))
        Notify<MuteChangedNotifier>(shared_from_this());
}

void QlnScript::SetNarratorName(StringRef name)
{
    if (assign(NarratorName, name))
        PredictState = QlnPredictState::Outdated;
}

void QlnScript::SetGeneralParam(StringRef name, float value)
{
    if (storeParam(GeneralParams, name, value))
        announceEdit<ScriptGeneralParamChangedNotifier>(String(name), value);
}

void QlnScript::SetEmotionParam(StringRef name, float weight)
{
    if (storeParam(EmotionParams, name, weight))
        announceEdit<ScriptEmotionParamChangedNotifier>(String(name), weight);
}

// Merges rather than replaces: a parameter that the other block lacks keeps its value here. The
// setters pass on only the values that differ.
void QlnScript::CopyVoiceSettingsFrom(const std::shared_ptr<QlnScript>& other)
{
    if (!other)
        return;
    SetNarratorName(other->NarratorName);
    for (const auto& [name, value] : other->GeneralParams.AsObject())
        SetGeneralParam(name, value.ToFloat());
    for (const auto& [name, weight] : other->EmotionParams.AsObject())
        SetEmotionParam(name, weight.ToFloat());
}

Value QlnScript::CreateTtsRequest() const
{
    Value request;
    request["text"] = Text;
    request["narrator"] = NarratorName;
    request["params"] = toFactors(GeneralParams);
    request["emotions"] = toFactors(EmotionParams);
    request["edit"] = TokensToValue();
    return request;
}

std::shared_ptr<AutoCaptureOperation> QlnScript::CreateCaptureOperation()
{
    using enum QlnVideoLogType;

    // The text may have changed since the type was last derived. For speech, VoiceDuration has to
    // be known already, as this call does not compute it.
    UpdateTextBlocks();
    if (BlockType == QlnScriptBlockType::Click)
        return std::make_shared<AutoCaptureOperationClick>("", NextEffect, CaptureLabels::NextEffect);
    if (BlockType == QlnScriptBlockType::Wait)
        return std::make_shared<AutoCaptureOperationWait>("", EndEffect, CaptureLabels::EffectWait, WaitTime);

    auto voice = std::make_shared<AutoCaptureOperationPlayVoice>("", EndEffect, Text, VoiceDuration);
    voice->Script = shared_from_this();
    // A block outside a project leaves the operation's volume as constructed.
    if (const auto project = findProject())
        voice->Volume = project->ScaleVoiceVolume(1);
    return voice;
}

}
