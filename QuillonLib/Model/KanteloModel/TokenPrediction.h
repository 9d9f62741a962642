#pragma once

#include "QuillonLib/Model/KanteloModel/TokenInfo.h"

#include <memory>
#include <span>

namespace Quillon::KanteloModel {

/// The words of a prediction, which nothing edits: held flat, in one array each of words, moras and phonemes and one
/// text for all the words. A list of TokenInfo gives each word and each mora a list of its own, some 260 bytes for a
/// word of two moras; here it takes some 100. A copy shares the arrays with the original, so a block's prediction with
/// the user's edits takes nothing of its own where the edits change nothing.
class TokenPrediction {
public:
    /// One mora, without its phonemes.
    struct Mora {
        SharedText Text;
        int Accent = Syllable::NoAccent;
        float Intonation = 0;
        std::uint32_t FirstPhoneme = 0;
        bool IsAccentProvisional = false;
        bool IsUserAccent = false;

        bool operator==(const Mora&) const = default;
    };

    TokenPrediction() = default;

    /// Reads what TokenInfo::ListFromValue reads, and throws where it throws.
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
    struct Word {
        std::uint32_t TextStart = 0; ///< In Data::text.
        std::uint32_t TextEnd = 0;
        int PartOfSpeech = 0;
        int Language = 0;
        TokenInfo::Range ByteRange;
        TokenInfo::Range CodePointRange;
        std::uint32_t FirstMora = 0;
        bool IsReadingEdited = false;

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
    std::size_t getMoraEnd(std::size_t word) const;
    std::size_t getPhonemeEnd(std::size_t mora) const;

    /// Null for no words. Never changed once made.
    std::shared_ptr<const Data> m_data;
};

}
