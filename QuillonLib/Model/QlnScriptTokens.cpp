// A block's predictions, and the user's edits of them.
#include "QuillonLib/Model/QlnScript.h"

#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Model/QlnNotifiers.h"

namespace Quillon {

using namespace Zorlin;
using namespace KanteloModel;
using Property::Value;

namespace {

// For an answer that does not say how long its voice is.
float estimateVoiceDuration(const TokenPrediction& tokens)
{
    constexpr float leadingSilence = 0.05f;
    constexpr float trailingSilence = 0.8f;

    // A total of 2 seconds gives 0.05 + 2 + 0.8 = 2.85 seconds.
    return leadingSilence + tokens.GetTotalDuration() + trailingSilence;
}

}

std::uint64_t QlnScript::StartPrediction()
{
    // One counter for all blocks, without a lock: the check for the GUI thread is what keeps the
    // numbers unique.
    static std::uint64_t nextRequestId = 0;

    RequireGuiThread();
    PredictRequestId = nextRequestId++;
    PredictState = QlnPredictState::Requested;
    return PredictRequestId;
}

void QlnScript::UpdateTtsTokens(
    std::uint64_t requestId, const Value& initialTokens, const Value& tokens, const Value& answer)
{
    RequireGuiThread();
    // After requests 7 and 8 of this block, the answer to 7 ends here and leaves the state as it
    // is.
    if (requestId != PredictRequestId)
        return;

    // Read first: a value that is no token list throws before anything changes.
    TokenPrediction initial = TokenPrediction::FromValue(initialTokens);
    // Without the user's edits, the two are the same, and are kept once.
    TokenPrediction predicted = tokens == initialTokens ? initial : TokenPrediction::FromValue(tokens);
    PredictState = QlnPredictState::Predicted;
    IsRefusedAsTooLong = false;
    // Only the first token is examined and stands for the whole list. An empty list counts as
    // located, as it has no ranges to miss.
    m_areInitialTokensLocated
        = initialTokens.IsArray() && (initialTokens.Size() == 0 || initialTokens[0].HasMember("r8"));
    InitialTokenList = std::move(initial);
    PredictedTokenList = std::move(predicted);
    // Merge reads the new InitialTokenList, so that has to be in place before. The old
    // EditTokenList supplies the user's edits.
    EditTokenList = TokenEdits::Merge(EditTokenList, *InitialTokenList);
    // Brings BlockType up to date with the text, because the test below relies on it. Clicks and
    // waits keep their VoiceDuration, which EstimatedDuration does not read for them.
    UpdateTextBlocks();
    Notify<ScriptTtsTokensChangedNotifier>(shared_from_this());

    if (BlockType == QlnScriptBlockType::Speech) {
        const Value* duration = answer.FindMember("adur");
        setTime(VoiceDuration, duration ? duration->ToFloat() : estimateVoiceDuration(PredictedTokenList));
    }
}

// The ranges in EditTokenList go stale as the text is edited; only those of the last prediction can be trusted.
bool QlnScript::areTokensLocated() const
{
    // Both lists are read with the same index, so their sizes must agree. Tokens added by
    // insertTokens make them differ, and from then on insertTokens and copyTokens do nothing until
    // the sizes match again.
    return InitialTokenList && InitialTokenList->size() == EditTokenList.size()
        && (EditTokenList.IsEmpty() || m_areInitialTokensLocated);
}

void QlnScript::insertTokens(std::uint64_t offset, const List<TokenInfo>& tokens)
{
    const auto insertAt = [&](std::size_t index) { EditTokenList.Insert(index, tokens); };

    // Without a prediction there are no ranges to search, so the tokens go to the front.
    if (!InitialTokenList)
        return insertAt(0);
    if (!areTokensLocated())
        return;
    if (EditTokenList.IsEmpty())
        return insertAt(0);
    for (std::size_t i = 0; i < EditTokenList.size(); ++i) {
        const TokenInfo::Range range = InitialTokenList->GetByteRange(i);
        // Both ends count, and the first match wins. With words at bytes 0 to 6 and 6 to 12,
        // offset 6 matches the first, and the tokens go between the two. Where no range holds the
        // offset, nothing is inserted. The std::cmp functions compare by value even if one side is
        // signed and the other is not.
        if (std::cmp_less_equal(range.Start, offset) && std::cmp_less_equal(offset, range.End))
            return insertAt(i + 1);
    }
}

void QlnScript::copyTokens(std::int64_t start, std::int64_t end, TokenEdits& copies) const
{
    if (!areTokensLocated())
        return;
    for (std::size_t i = 0; i < EditTokenList.size(); ++i) {
        const TokenInfo::Range range = InitialTokenList->GetByteRange(i);
        // Takes only words that lie wholly inside. With words at 0 to 6 and 6 to 12, a part from 3
        // to 12 gets the second word, and the one that is cut is left out.
        if (range.Start >= start && range.End <= end)
            copies.AddFrom(EditTokenList, i);
    }
}

Value QlnScript::TokensToValue() const
{
    return EditTokenList.ToValue();
}

std::optional<Syllable> QlnScript::GetSyllable(std::int64_t token, std::int64_t syllable) const
{
    if (!EditTokenList.IsValidIndex(token))
        return std::nullopt;
    const TokenInfo edited = EditTokenList[token];
    if (!isIndexOf(edited.Syllables, syllable))
        return std::nullopt;
    return edited.Syllables[syllable];
}

Syllable* QlnScript::findSyllable(std::int64_t token, std::int64_t syllable)
{
    if (!EditTokenList.IsValidIndex(token))
        return nullptr;
    // Edit gives access to the token in the list itself, whereas GetSyllable works on a copy.
    TokenInfo& edited = EditTokenList.Edit(token);
    return isIndexOf(edited.Syllables, syllable) ? &edited.Syllables[syllable] : nullptr;
}

void QlnScript::SetSyllableAccent(std::int64_t token, std::int64_t syllable, int accent)
{
    setAccent(findSyllable(token, syllable), accent, true);
}

void QlnScript::RestoreSyllableAccent(std::int64_t token, std::int64_t syllable, int accent)
{
    setAccent(findSyllable(token, syllable), accent, false);
}

void QlnScript::setAccent(Syllable* syllable, int accent, bool isUserAccent)
{
    // A null syllable ends here too, so the callers need not check what findSyllable returns. An
    // accent that is already set leaves the flags alone and announces nothing.
    if (!syllable || !assign(syllable->Accent, accent))
        return;
    syllable->IsAccentProvisional = false;
    syllable->IsUserAccent = isUserAccent;
    announceEdit<SyllableAccentChangedNotifier>();
}

void QlnScript::SetSyllableIntonation(std::int64_t token, std::int64_t syllable, float intonation)
{
    if (Syllable* edited = findSyllable(token, syllable); edited && assign(edited->Intonation, intonation))
        announceEdit<SyllableIntonationChangedNotifier>();
}

void QlnScript::SetSyllableDuration(std::int64_t token, std::int64_t syllable, float factor)
{
    Syllable* edited = findSyllable(token, syllable);
    if (!edited)
        return;
    bool isChanged = false;
    // The factor applies to vowel-like phonemes, and the others go back to 1. A factor of 1.5 on a
    // consonant and a vowel gives 1 and 1.5. All phonemes are set before the single announcement.
    for (Phoneme& phoneme : edited->Phonemes)
        isChanged |= assign(phoneme.Duration, phoneme.IsVowelLike() ? factor : 1.0f);
    if (isChanged)
        announceEdit<SyllableDurationChangedNotifier>();
}

void QlnScript::SetTokenPron(std::int64_t token, StringRef katakana)
{
    // Typing the reading that the token already has is no edit: IsReadingEdited and the prediction
    // state stay as they are.
    if (!EditTokenList.IsValidIndex(token) || EditTokenList[token].GetReading() == katakana)
        return;
    EditTokenList.Edit(token).SetReading(katakana);
    announceEdit<TokenPronChangedNotifier>();
}

void QlnScript::ResetTokenPron(std::int64_t token)
{
    if (!EditTokenList.IsValidIndex(token) || !EditTokenList[token].IsReadingEdited)
        return;
    if (!InitialTokenList || !isIndexOf(*InitialTokenList, token))
        return;
    // The index alone does not prove that both lists mean the same word, since inserted tokens
    // shift those behind them. Only a token with the same text takes the predicted reading.
    if (InitialTokenList->GetText(token) == EditTokenList.GetText(token))
        EditTokenList.Edit(token).SetFromPrediction(InitialTokenList->GetToken(token));
    announceEdit<TokenPronChangedNotifier>();
}

void QlnScript::RestoreToken(std::int64_t token, bool isReadingEdited, List<Syllable> syllables)
{
    if (!EditTokenList.IsValidIndex(token))
        return;
    TokenInfo& edited = EditTokenList.Edit(token);
    // Replaces all syllables, so accents, intonations and durations come back with the reading.
    // Nothing is compared: a valid index makes the prediction Outdated even if the values are the
    // same.
    edited.Syllables = std::move(syllables);
    edited.IsReadingEdited = isReadingEdited;
    announceEdit<TokenPronChangedNotifier>();
}

}
