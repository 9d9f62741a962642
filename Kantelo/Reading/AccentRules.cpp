/*
 * Finds the accent phrases and the mora after which the pitch of each falls. AssignAccents gathers
 * words as long as JoinsPrevious lets them join, and MarkPhrase folds their accents from left to
 * right with JoinedAccent before it writes the pitch into the moras. Accents count moras from 1,
 * and 0 means that the pitch does not fall. The gathered pointers refer to the caller's vector,
 * which keeps its size throughout.
 */
#include "Kantelo/Reading/AccentRules.h"

#include "Kantelo/Reading/Split.h"

#include <span>

namespace Kantelo {

namespace {

bool IsFunctionWord(const Morpheme& word)
{
    return word.Is("助詞") || word.Is("助動詞");
}

bool StandsAlone(const Morpheme& word)
{
    return word.Is("副詞") || word.Is("接続詞") || word.Is("連体詞") || word.Is("感動詞") || word.Is("記号")
        || word.Is("名詞,副詞可能");
}

// A surname ends a compound and a given name does not continue one, so a full name makes two
// phrases.
bool ContinuesCompound(const Morpheme& previous, const Morpheme& noun)
{
    return previous.Is("名詞") && !previous.IsSuffix() && !previous.Is("名詞,形容動詞語幹")
        && !previous.Is("名詞,固有名詞,人名,姓") && !noun.Is("名詞,形容動詞語幹") && !noun.Is("名詞,固有名詞,人名,名");
}

// The order of the tests matters. A joinsPrevious that is set overrules the rest, and particles,
// auxiliaries and suffixes join even a word that otherwise stands alone.
bool JoinsPrevious(const Morpheme& previous, const Morpheme& word)
{
    if (word.joinsPrevious)
        return *word.joinsPrevious;
    if (IsFunctionWord(word) || word.IsSuffix())
        return true;
    if (StandsAlone(previous) || StandsAlone(word) || word.Is("接頭詞"))
        return false;

    // True after the continuative form of a content word, as in 食べ before 始める or やすい.
    const bool followsStem = previous.conjugatedForm.starts_with("連用") && !IsFunctionWord(previous);
    if (word.Is("形容詞,非自立"))
        return followsStem || (previous.Is("助詞,接続助詞") && IsAmong(previous.surface, "て で"));
    if (previous.Is("接頭詞") || previous.Is("フィラー"))
        return true;
    if (word.Is("動詞"))
        return previous.Is("動詞") && followsStem;
    return word.Is("名詞") && ContinuesCompound(previous, word);
}

struct JoiningRule {
    // Points into the rules it was picked from, and is empty if none applied.
    std::string_view name;
    int shift = 0;
};

/// Picks from "名詞%F1/動詞%F2@0" the rule for the part of speech before.
JoiningRule SelectRule(std::string_view rules, const Morpheme& previous)
{
    // The first entry that fits wins, and one without a condition always fits. From "動詞%F2@1/F1",
    // a verb before gives F2 with shift 1, and a noun gives F1 with shift 0.
    for (const std::string_view entry : Split(rules, '/')) {
        const auto condition = Split(entry, '%');
        // An auxiliary inflects like a verb and takes a verb's rules.
        const bool applies = condition.size() == 1 || previous.Is(condition.front())
            || (condition.front() == "動詞" && previous.Is("助動詞"));
        if (applies) {
            const auto rule = Split(condition.back(), '@');
            return {rule.front(), rule.size() > 1 ? LeadingInteger(rule.back()) : 0};
        }
    }
    return {};
}

/// The accent of a phrase of `length` moras and accent `accent` once `word` has joined it.
int JoinedAccent(int accent, int length, const Morpheme& previous, const Morpheme& word)
{
    // The word's accent moved behind the moras before it: accent 1 after 2 moras becomes 3.
    const int ownAccent = length + word.accent;
    if (previous.Is("接頭詞") && previous.joiningRules.starts_with('P')) {
        const std::string_view rule = previous.joiningRules;
        // Here the prefix decides, and the word's own joining rules are not read. After a prefix
        // of one mora, accent 2 becomes 3, while an unaccented word gets 2 under P2 and 0 under
        // P1.
        if (rule == "P6")
            return 0;
        return word.accent != 0 ? ownAccent : rule == "P2" ? length + 1 : rule == "P1" ? 0 : accent;
    }

    const auto [rule, shift] = SelectRule(word.joiningRules, previous);
    // With 3 moras before, F2 and a shift of 1, accent 0 becomes 4 and accent 2 stays. Names
    // without a case here, the empty one included, also keep the accent.
    if (rule == "F4" || (rule == "F2" && accent == 0) || (rule == "F3" && accent != 0))
        return length + shift;
    if (rule == "F5" || rule == "C4")
        return 0;
    if (rule == "C1")
        return ownAccent;
    if (rule == "C2")
        return length + 1;
    return rule == "C3" ? length : accent;
}

// Needs at least one word.
void MarkPhrase(std::span<Morpheme* const> words)
{
    int accent = words.front()->accent;
    int length = words.front()->MoraCount();
    for (std::size_t index = 1; index < words.size(); ++index) {
        accent = JoinedAccent(accent, length, *words[index - 1], *words[index]);
        length += words[index]->MoraCount();
    }

    // Counts through the whole phrase, not through one word. In 4 moras, accent 2 gives low high
    // low low, and accent 0 takes the length as nucleus and gives low high high high.
    int position = 0;
    for (Morpheme* word : words) {
        for (Mora& mora : word->moras) {
            mora.startsPhrase = ++position == 1;
            mora.high = IsHigh(position, accent > 0 ? accent : length);
        }
    }
}

}

void AssignAccents(std::vector<Morpheme>& morphemes)
{
    std::vector<Morpheme*> phrase;
    for (Morpheme& word : morphemes) {
        // Words without moras neither end a phrase nor count as the previous word.
        if (word.moras.empty())
            continue;
        if (!phrase.empty() && (!word.IsSpoken() || !JoinsPrevious(*phrase.back(), word))) {
            MarkPhrase(phrase);
            phrase.clear();
        }
        if (word.IsSpoken())
            phrase.push_back(&word);
    }
    if (!phrase.empty())
        MarkPhrase(phrase);
}

}
