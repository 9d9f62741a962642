/*
 * Leads a text through all the steps of reading and returns its tokens. One vector of morphemes
 * passes from the dictionary through unknown words, numerals, counters and accents, and is then
 * gathered into tokens. Each token takes its text from the typed string, not from the normalized
 * one.
 */
#include "Kantelo/Reading/Reader.h"

#include "Kantelo/Reading/AccentRules.h"
#include "Kantelo/Reading/Counters.h"
#include "Kantelo/Reading/Numbers.h"
#include "Kantelo/Reading/UnknownWords.h"

namespace Kantelo {

namespace {

// A narrow class comes before the wider one that holds it.
constexpr std::pair<std::string_view, PartOfSpeech> Categories[] = {
    {"名詞,固有名詞", PartOfSpeech::ProperNoun},
    {"名詞,代名詞", PartOfSpeech::Pronoun},
    {"名詞,数", PartOfSpeech::Numeral},
    {"名詞,形容動詞語幹", PartOfSpeech::AdjectivalNoun},
    {"名詞,接尾", PartOfSpeech::Suffix},
    {"名詞", PartOfSpeech::Noun},
    {"動詞", PartOfSpeech::Verb},
    {"形容詞", PartOfSpeech::Adjective},
    {"副詞", PartOfSpeech::Adverb},
    {"連体詞", PartOfSpeech::Adnominal},
    {"接続詞", PartOfSpeech::Conjunction},
    {"感動詞", PartOfSpeech::Interjection},
    {"フィラー", PartOfSpeech::Interjection},
    {"助詞", PartOfSpeech::Particle},
    {"助動詞", PartOfSpeech::Auxiliary},
    {"接頭詞", PartOfSpeech::Prefix},
};

PartOfSpeech Classify(const Morpheme& morpheme)
{
    for (const auto& [category, partOfSpeech] : Categories) {
        if (morpheme.Is(category))
            return partOfSpeech;
    }
    // Whatever matches no row, such as punctuation, counts as a symbol.
    return PartOfSpeech::Symbol;
}

/// Morphemes that share typed characters become one token.
std::vector<Token> GatherTokens(std::vector<Morpheme> morphemes, std::string_view text)
{
    std::vector<Token> tokens;
    for (Morpheme& morpheme : morphemes) {
        const PartOfSpeech partOfSpeech = Classify(morpheme);
        // A morpheme that starts before the last token ends is added to it. The five numerals of
        // "2026" all cover bytes 0 to 4, so they form one token, which keeps the class of the
        // first.
        if (tokens.empty() || morpheme.bytes.begin >= tokens.back().bytes.end)
            tokens.push_back({{}, morpheme.bytes, morpheme.codePoints, partOfSpeech, false, {}});

        Token& token = tokens.back();
        token.bytes.end = morpheme.bytes.end;
        token.codePoints.end = morpheme.codePoints.end;
        for (Mora& mora : morpheme.moras) {
            mora.partOfSpeech = partOfSpeech;
            // Compares addresses to find the first mora of the morpheme, so one token can hold
            // several word starts.
            mora.startsWord = &mora == morpheme.moras.data();
            token.moras.push_back(std::move(mora));
        }
    }
    // Done last, because a token's end may still move while morphemes are being added.
    for (Token& token : tokens)
        token.text = text.substr(token.bytes.begin, token.bytes.end - token.bytes.begin);
    return tokens;
}

}

std::vector<Token> ReadText(const Dictionary& dictionary, std::string_view text)
{
    std::vector<Morpheme> morphemes = dictionary.Analyse(NormalizedText(text));
    ReadUnknownWords(morphemes);
    // Writes only `joinsPrevious` and `joiningRules`, so it has to come before the accents are
    // assigned.
    PhraseNumerals(morphemes);
    ApplyCounterReadings(morphemes);
    AssignAccents(morphemes);
    return GatherTokens(std::move(morphemes), text);
}

}
