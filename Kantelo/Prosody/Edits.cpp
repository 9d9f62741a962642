/*
 * Carries the user's edits over to tokens that were read anew. ApplyEdits pairs tokens and edits
 * through Align, and Apply then either rebuilds the moras of a token from its edit or adjusts the
 * existing ones. The pairs are pointers into the caller's edits, which must stay unchanged
 * meanwhile.
 */
#include "Kantelo/Prosody/Edits.h"

#include "Kantelo/Reading/Kana.h"

#include <algorithm>
#include <cstdint>

namespace Kantelo {

namespace {

/// Bounds the table of the alignment. Words beyond it, in a text that was changed at both ends, lose their edits.
constexpr std::size_t MaxAlignedWords = 2000;

/// The edit of each token, or null: the longest common subsequence of their texts.
std::vector<const TokenEdit*> Align(const std::vector<Token>& tokens, const std::vector<TokenEdit>& edits)
{
    std::vector<const TokenEdit*> matches(tokens.size());
    std::size_t start = 0;
    std::size_t tokenEnd = tokens.size();
    std::size_t editEnd = edits.size();
    // Equal words at both ends are paired without the table. One changed word among 5000 leaves a
    // single row and column to align.
    for (; start < std::min(tokenEnd, editEnd) && tokens[start].text == edits[start].text; ++start)
        matches[start] = &edits[start];
    // Stops at the words already paired from the front, so that none is paired twice.
    while (start < std::min(tokenEnd, editEnd) && tokens[tokenEnd - 1].text == edits[editEnd - 1].text)
        matches[--tokenEnd] = &edits[--editEnd];

    const std::size_t rows = std::min(tokenEnd - start, MaxAlignedWords);
    const std::size_t columns = std::min(editEnd - start, MaxAlignedWords);
    const auto isSame
        = [&](std::size_t row, std::size_t column) { return tokens[start + row].text == edits[start + column].text; };
    // Each cell holds how many words can still be paired from its row and column on. The extra row
    // and column stay zero and stand for the ends.
    std::vector common(rows + 1, std::vector<int>(columns + 1));
    for (std::size_t row = rows; row-- > 0;) {
        for (std::size_t column = columns; column-- > 0;) {
            common[row][column] = isSame(row, column) ? common[row + 1][column + 1] + 1
                                                      : std::max(common[row + 1][column], common[row][column + 1]);
        }
    }

    // Follows the larger count, and skips a token on a tie. With tokens X A Y and edits A Z, X is
    // skipped because 1 >= 0, A is paired, and Y stays null.
    for (std::size_t row = 0, column = 0; row < rows && column < columns;) {
        if (isSame(row, column))
            matches[start + row++] = &edits[start + column++];
        else if (common[row + 1][column] >= common[row][column + 1])
            ++row;
        else
            ++column;
    }
    return matches;
}

bool Adjust(Mora& mora, const MoraEdit& edit)
{
    // Without accentEdited the pitch of the new reading stands, whatever the edit holds.
    const bool flips = edit.accentEdited && !mora.IsPause() && mora.high != edit.high;
    mora.high ^= flips;
    mora.accentFlipped = flips;
    mora.accentEdited = edit.accentEdited;
    mora.intonationOffset = edit.intonationOffset;
    mora.consonant.lengthFactor = edit.consonantFactor;
    mora.vowel.lengthFactor = edit.vowelFactor;
    // Tells whether the edit departs from the defaults, even where the pitch already agreed with
    // it.
    return edit.accentEdited || edit.intonationOffset != 0 || edit.consonantFactor != 1 || edit.vowelFactor != 1;
}

void Reread(Token& token, const TokenEdit& edit)
{
    std::vector<Mora> moras;
    for (const MoraEdit& moraEdit : edit.moras) {
        const bool isPause = moraEdit.text.empty() || moraEdit.text == "pau" || moraEdit.text == "sil";
        const std::string_view vowelBefore = moras.empty() ? "" : moras.back().vowel.symbol;
        for (Mora& mora : isPause ? std::vector{MakePause(Pause::Comma)} : SplitMoras(moraEdit.text, vowelBefore)) {
            mora.partOfSpeech = token.partOfSpeech;
            // Set before Adjust compares the pitch, so a reread mora never counts as flipped.
            mora.high = moraEdit.high && !isPause;
            Adjust(mora, moraEdit);
            moras.push_back(std::move(mora));
        }
    }
    if (!moras.empty()) {
        moras.front().startsWord = true;
        // Reads the old first mora, so it must come before the moras are replaced. A token that
        // had none starts a phrase.
        moras.front().startsPhrase = token.moras.empty() || token.moras.front().startsPhrase;
    }
    token.moras = std::move(moras);
    token.readingEdited = true;
}

bool Apply(Token& token, const TokenEdit& edit)
{
    if (edit.readingEdited) {
        Reread(token, edit);
        return true;
    }
    // If the word is now read differently, the values belong to other moras and are dropped.
    // Equality also means equal counts, on which the indexing below relies.
    if (!std::ranges::equal(token.moras, edit.moras, {}, &Mora::text, &MoraEdit::text))
        return false;

    bool changed = false;
    for (std::size_t index = 0; index < token.moras.size(); ++index)
        changed |= Adjust(token.moras[index], edit.moras[index]);
    return changed;
}

}

bool ApplyEdits(std::vector<Token>& tokens, const std::vector<TokenEdit>& edits)
{
    const auto matches = Align(tokens, edits);
    bool changed = false;
    // The |= does not short-circuit, so later tokens still get their edits once something has
    // changed.
    for (std::size_t index = 0; index < tokens.size(); ++index)
        changed |= matches[index] && Apply(tokens[index], *matches[index]);
    return changed;
}

}
