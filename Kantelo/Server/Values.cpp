/*
 * Converts requests into deliveries and edits, and tokens into nested lists of words, syllables
 * and phonemes. Incoming numbers pass through one reader that applies a range and a default. Both
 * directions use the same keys and the same phoneme order, but a phoneme's "d" goes out as a
 * length and comes in as a factor.
 */
#include "Kantelo/Server/Values.h"

#include <algorithm>

namespace Kantelo {

using Zorlin::Property::Value;

namespace {

constexpr int LowAccent = 8192;
constexpr int HighAccent = 8193;
constexpr int JapaneseLanguage = 0;

// The minimum must not exceed the maximum, or clamping is undefined. The standard is returned
// unclamped, so it has to lie between them.
struct Parameter {
    double minimum;
    double standard;
    double maximum;
};

constexpr Parameter Speed = {0.5, 1, 2};
constexpr Parameter Pitch = {-1.5, 0, 1.5};
constexpr Parameter PauseFactor = {0.5, 1, 2};
constexpr Parameter EmotionWeight = {0, 0, 1};
constexpr Parameter IntonationOffset = {-6, 0, 6};
constexpr Parameter LengthFactor = {0.5, 1, 2};

double Read(const Value& object, Zorlin::StringRef key, const Parameter& parameter)
{
    // Null counts as missing. For Speed, a missing member gives 1, while 3 gives 2 and 0.1 gives
    // 0.5.
    const Value* member = object.FindMember(key);
    if (!member || member->IsNull())
        return parameter.standard;
    return std::clamp<double>(member->ToFloat(), parameter.minimum, parameter.maximum);
}

/// A list that was never filled arrives as an empty object.
std::span<const Value> ElementsOf(const Value& list)
{
    // The span points into the list, which must outlive it. Anything that is not an array counts
    // as empty.
    return list.IsArray() ? list.AsArray() : std::span<const Value>();
}

MoraEdit ReadMoraEdit(const Value& syllable)
{
    // Only the exact HighAccent value makes a mora high; any other number is low.
    MoraEdit edit{syllable["s"].AsString(), syllable["a"].ToInt64() == HighAccent, syllable["u"].ToBool(),
        Read(syllable, "i", IntonationOffset)};
    const auto phonemes = ElementsOf(syllable["p"]);
    // Phonemes are told apart by position: with two, the first is the consonant and the last the
    // vowel, while a single one is the vowel. Factors that are not given keep the edit's own
    // defaults.
    if (phonemes.size() > 1)
        edit.consonantFactor = Read(phonemes.front(), "d", LengthFactor);
    if (!phonemes.empty())
        edit.vowelFactor = Read(phonemes.back(), "d", LengthFactor);
    return edit;
}

Value ToValue(const Phoneme& phoneme)
{
    return Value::CreateObject({{"s", phoneme.symbol}, {"t", phoneme.start}, {"d", phoneme.length}});
}

Value ToValue(const Range& range)
{
    return Value::CreateArray({range.begin, range.end});
}

Value ToValue(const Mora& mora)
{
    Value syllable = Value::CreateObject({{"s", mora.text}, {"a", mora.high ? HighAccent : LowAccent},
        {"i", mora.intonation}, {"ig", false}, {"u", mora.accentEdited}});
    Value& phonemes = syllable["p"] = Value::CreateArray();
    // The consonant must come before the vowel, as ReadMoraEdit relies on that order.
    if (mora.HasConsonant())
        phonemes.Append(ToValue(mora.consonant));
    phonemes.Append(ToValue(mora.vowel));
    return syllable;
}

Value ToValue(const Token& token)
{
    Value word = Value::CreateObject(
        {{"s", token.text}, {"pos", static_cast<int>(token.partOfSpeech)}, {"lang", JapaneseLanguage},
            {"pe", token.readingEdited}, {"r8", ToValue(token.bytes)}, {"r32", ToValue(token.codePoints)}});
    Value& syllables = word["syl"] = Value::CreateArray();
    for (const Mora& mora : token.moras)
        syllables.Append(ToValue(mora));
    return word;
}

}

Delivery ReadDelivery(const Value& request, const std::vector<std::string>& emotions)
{
    const Value& params = request["params"];
    Delivery delivery{Read(params, "speed", Speed), Read(params, "pitch", Pitch), Read(params, "pause", PauseFactor)};
    // Weights follow the narrator's order, not the request's. For "happy" and "sad", a request
    // with only sad at 0.4 gives 0 and 0.4. Emotions the narrator lacks are ignored.
    for (const std::string& key : emotions)
        delivery.emotions.push_back(Read(request["emotions"], key, EmotionWeight));
    return delivery;
}

std::vector<TokenEdit> ReadEdits(const Value& edits)
{
    std::vector<TokenEdit> result;
    for (const Value& token : ElementsOf(edits)) {
        // The token is added first, so that its moras can be filled in place. One without
        // syllables keeps an empty list.
        result.push_back({token["s"].AsString(), token["pe"].ToBool()});
        for (const Value& syllable : ElementsOf(token["syl"]))
            result.back().moras.push_back(ReadMoraEdit(syllable));
    }
    return result;
}

Value TokensToValue(const std::vector<Token>& tokens)
{
    Value list = Value::CreateArray();
    for (const Token& token : tokens)
        list.Append(ToValue(token));
    return list;
}

}
