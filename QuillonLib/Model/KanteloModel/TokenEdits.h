#pragma once

#include "QuillonLib/Model/KanteloModel/TokenPrediction.h"

#include <initializer_list>

namespace Quillon::KanteloModel {

/// A block's words with the user's edits: a list of TokenInfo, in which a word that nothing has changed since a
/// prediction is no copy of its own but is read from that prediction, as a word the prediction brings in is made
/// (its prosody cleared). A long block is mostly such words: a list of tokens gave each some 260 bytes, here it
/// takes 16.
///
/// Words are given by value; Edit gives one to change, which from then on is the block's own.
class TokenEdits {
public:
    TokenEdits() = default;
    TokenEdits(Zorlin::List<TokenInfo> tokens);
    TokenEdits(std::initializer_list<TokenInfo> tokens);
    TokenEdits(const TokenEdits& other);
    TokenEdits& operator=(const TokenEdits& other);
    TokenEdits(TokenEdits&&) noexcept = default;
    TokenEdits& operator=(TokenEdits&&) noexcept = default;
    ~TokenEdits();

    /// The edits after a prediction, as TokenInfo::MergePrediction takes it word by word: the words that the
    /// prediction and the edits share keep the user's edits that still apply, and those of the prediction alone come in
    /// with their prosody cleared. Those that then hold no edit are read from the prediction.
    static TokenEdits Merge(const TokenEdits& edited, const TokenPrediction& predicted);

    /// Throws as TokenInfo::ListFromValue throws.
    static TokenEdits FromValue(const Zorlin::Property::Value& value);
    /// What TokenInfo::ListToValue writes of ToList(), made a word at a time.
    Zorlin::Property::Value ToValue() const;

    std::size_t size() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool IsValidIndex(std::int64_t index) const { return index >= 0 && std::cmp_less(index, size()); }

    // The indexes must be below size().

    TokenInfo operator[](std::size_t index) const;
    Zorlin::StringRef GetText(std::size_t index) const;
    /// The word made the block's own, to change; valid until the list changes.
    TokenInfo& Edit(std::size_t index);

    Zorlin::List<TokenInfo> ToList() const;
    TokenInfo& Add(TokenInfo token = {});
    void Insert(std::size_t index, const Zorlin::List<TokenInfo>& tokens);
    /// Adds another list's word; one read from a prediction stays so.
    void AddFrom(const TokenEdits& other, std::size_t index);

    /// Calls the function with each word to change. One read from a prediction stays so where it changes nothing.
    template <typename Function>
    void ChangeEach(Function&& function)
    {
        for (Entry& entry : m_entries) {
            if (entry.own) {
                function(*entry.own);
                continue;
            }
            TokenInfo token = makePredicted(entry.word);
            function(token);
            if (token != makePredicted(entry.word))
                entry.own = std::make_unique<TokenInfo>(std::move(token));
        }
    }

    /// As lists of TokenInfo.
    bool operator==(const TokenEdits& other) const;
    bool operator==(const Zorlin::List<TokenInfo>& tokens) const;

private:
    struct Entry {
        /// Null for a word read from the prediction.
        std::unique_ptr<TokenInfo> own;
        /// The word of the prediction.
        std::uint32_t word = 0;
    };

    TokenInfo makePredicted(std::uint32_t word) const;
    static Entry copyOf(const Entry& entry);

    /// Null without a word read from a prediction.
    std::shared_ptr<const TokenPrediction> m_prediction;
    std::vector<Entry> m_entries;
};

}
