#pragma once

#include "QuillonLib/Model/KanteloModel/TokenInfo.h"

#include <memory>
#include <span>

namespace Quillon::KanteloModel {

/// The words of a prediction, which nothing edits: held flat, in one array each of words, moras and phonemes and one
/// text for all the words, each array made to size. A list of TokenInfo gives each word and each mora a list of its
/// own, some 250 bytes for a word of two moras of a phoneme each; here it takes some 95. A copy shares the arrays with
/// the original, so a block's prediction with the user's edits takes nothing of its own where the edits change nothing.
class TokenPrediction {
public:
    /// One mora, without its phonemes: 16 bytes, for the flags share the word of its first phoneme's index.
    struct Mora {
        /// Beyond the phonemes that a prediction can hold, for the 30 bits of FirstPhoneme.
        static constexpr std::size_t PhonemeLimit = std::size_t{1} << 30;

        SharedText Text;
        int Accent = Syllable::NoAccent;
        float Intonation = 0;
        std::uint32_t FirstPhoneme : 30 = 0; ///< Below PhonemeLimit.
        bool IsAccentProvisional : 1 = false;
        bool IsUserAccent : 1 = false;

        bool operator==(const Mora&) const = default;
    };

    TokenPrediction() = default;

    /// Reads what TokenInfo::ListFromValue reads, and throws where it throws; std::length_error beyond 4 GiB of text,
    /// 2^31 moras or 2^30 phonemes, which no block reaches that the speech program voices.
    static TokenPrediction FromValue(const Zorlin::Property::Value& value);

    std::size_t size() const { return m_data ? m_data->words.size() : 0; }
    bool IsEmpty() const { return size() == 0; }

    // The indexes of the words must be below size().

    /// The word with its moras and phonemes, made anew.
    TokenInfo GetToken(std::size_t word) const;
    Zorlin::List<TokenInfo> ToList() const;

    Zorlin::StringRef GetText(std::size_t word) const;
    TokenInfo::Range GetByteRange(std::size_t word) const;
    std::span<const Mora> GetMoras(std::size_t word) const;
    std::span<const Phoneme> GetPhonemes(std::size_t word) const;

    /// Those of the word's first mora.
    std::span<const Phoneme> GetFirstMoraPhonemes(std::size_t word) const;
    /// Of all the phonemes, in seconds.
    float GetTotalDuration() const;

    bool operator==(const TokenPrediction& other) const;

private:
    /// A word's text and moras start where the previous word's end, so only their ends are kept.
    struct Word {
        /// Beyond the moras that a prediction can hold, for the 31 bits of MoraEnd.
        static constexpr std::size_t MoraLimit = std::size_t{1} << 31;

        std::uint32_t TextEnd = 0; ///< In Data::text.
        int PartOfSpeech = 0;
        int Language = 0;
        TokenInfo::Range ByteRange;
        TokenInfo::Range CodePointRange;
        std::uint32_t MoraEnd : 31 = 0; ///< Below MoraLimit.
        bool IsReadingEdited : 1 = false;

        bool operator==(const Word&) const = default;
    };

    struct Data {
        Zorlin::String text;
        Zorlin::List<Word> words;
        Zorlin::List<Mora> moras;
        Zorlin::List<Phoneme> phonemes;

        bool operator==(const Data&) const = default;
    };

    void add(const TokenInfo& token, Data& data);
    std::size_t getTextStart(std::size_t word) const;
    std::size_t getMoraStart(std::size_t word) const;
    std::size_t getPhonemeEnd(std::size_t mora) const;

    /// Null for no words. Never changed once made.
    std::shared_ptr<const Data> m_data;
};

}
