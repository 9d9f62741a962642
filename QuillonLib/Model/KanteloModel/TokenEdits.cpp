/*
 * Keeps a list of words in which an entry either owns its token or holds the number of a word in
 * one shared prediction. Merge and FromValue decide which by comparing a word with what the
 * prediction would give for it, and the readers then take either kind through the same calls. An
 * entry without its own token needs m_prediction, and its number counts in that prediction alone,
 * so whatever adds such an entry must first set or match the pointer. Changing a word through Edit
 * gives it its own token and leaves the prediction, which other lists may share, as it was.
 */
#include "QuillonLib/Model/KanteloModel/TokenEdits.h"

#include "QuillonLib/Model/TokenAlignment.h"

#include <algorithm>
#include <ranges>

namespace Quillon::KanteloModel {

using namespace Zorlin;
using Property::Value;

TokenEdits::TokenEdits(List<TokenInfo> tokens)
{
    m_entries.reserve(tokens.size());
    for (TokenInfo& token : tokens)
        m_entries.push_back({std::make_unique<TokenInfo>(std::move(token))});
}

TokenEdits::TokenEdits(std::initializer_list<TokenInfo> tokens)
    : TokenEdits(List<TokenInfo>(tokens))
{
}

// Shares the prediction but copies each owned token, so that an edit in one list does not show in
// the other.
TokenEdits::TokenEdits(const TokenEdits& other)
    : m_prediction(other.m_prediction)
{
    m_entries.reserve(other.size());
    for (const Entry& entry : other.m_entries)
        m_entries.push_back(copyOf(entry));
}

TokenEdits& TokenEdits::operator=(const TokenEdits& other)
{
    // The copy is complete before anything here is replaced, so an exception while copying leaves
    // this list as it was. The inner assignment takes a temporary and so is the move assignment,
    // not this one again.
    if (this != &other)
        *this = TokenEdits(other);
    return *this;
}

TokenEdits::~TokenEdits() = default;

TokenEdits::Entry TokenEdits::copyOf(const Entry& entry)
{
    return {entry.own ? std::make_unique<TokenInfo>(*entry.own) : nullptr, entry.word};
}

TokenEdits TokenEdits::Merge(const TokenEdits& edited, const TokenPrediction& predicted)
{
    const auto steps
        = AlignTokenLists(edited.size(), predicted.size(), [&](std::size_t oldIndex, std::size_t newIndex) {
              // Words are matched by their text alone; a changed reading or accent does not keep
              // two words from being paired.
              return edited.GetText(oldIndex) == predicted.GetText(newIndex);
          });

    TokenEdits merged;
    merged.m_prediction = std::make_shared<const TokenPrediction>(predicted);
    merged.m_entries.reserve(
        std::ranges::count_if(steps, [](const TokenEditOp& step) { return step.Kind != TokenEditKind::Delete; }));
    for (const TokenEditOp& step : steps) {
        if (step.Kind == TokenEditKind::Delete)
            continue;
        const auto word = static_cast<std::uint32_t>(step.NewIndex);
        // A word of the prediction alone has no edits to keep, so its number is enough.
        if (step.Kind == TokenEditKind::Insert) {
            merged.m_entries.push_back({nullptr, word});
            continue;
        }
        TokenInfo token = edited[step.OldIndex];
        TokenInfo fresh = predicted.GetToken(word);
        token.MergePrediction(fresh);
        fresh.ClearProsody();
        // The fresh token, its prosody cleared, is what makePredicted will give for this number.
        // If the merged token equals it, nothing is lost by keeping the number alone.
        merged.m_entries.push_back({token == fresh ? nullptr : std::make_unique<TokenInfo>(std::move(token)), word});
    }
    // With every word owned, nothing reads the prediction any more and it is let go. This is so
    // for an empty list too, as all_of is true of no entries.
    if (std::ranges::all_of(merged.m_entries, [](const Entry& entry) { return entry.own != nullptr; }))
        merged.m_prediction.reset();
    return merged;
}

TokenEdits TokenEdits::FromValue(const Value& value)
{
    if (!value.IsArray())
        return {};
    // Read flat, as a prediction is: most of the words hold no edit, and are read from there until the next one.
    TokenEdits edits;
    edits.m_prediction = std::make_shared<const TokenPrediction>(TokenPrediction::FromValue(value));
    edits.m_entries.reserve(edits.m_prediction->size());
    for (std::uint32_t word = 0; word < edits.m_prediction->size(); ++word) {
        TokenInfo token = edits.m_prediction->GetToken(word);
        // The flat form holds accents, readings and flags as they were read, and makePredicted
        // changes only intonations and durations. So a word with a user's accent can still be read
        // from there, while one with an intonation of 0.5 or a duration of 1.2 needs its own
        // token.
        const bool isEdited = token != edits.makePredicted(word);
        edits.m_entries.push_back({isEdited ? std::make_unique<TokenInfo>(std::move(token)) : nullptr, word});
    }
    return edits;
}

Value TokenEdits::ToValue() const
{
    Property::ValueArray tokens;
    tokens.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        tokens.push_back((*this)[i].ToValue());
    return tokens;
}

// Builds a new token on each call. The entry must have no token of its own, as only then is
// m_prediction sure to be set.
TokenInfo TokenEdits::makePredicted(std::uint32_t word) const
{
    TokenInfo token = m_prediction->GetToken(word);
    token.ClearProsody();
    return token;
}

TokenInfo TokenEdits::operator[](std::size_t index) const
{
    const Entry& entry = m_entries[index];
    return entry.own ? *entry.own : makePredicted(entry.word);
}

StringRef TokenEdits::GetText(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    return entry.own ? StringRef(entry.own->Text) : m_prediction->GetText(entry.word);
}

TokenInfo& TokenEdits::Edit(std::size_t index)
{
    Entry& entry = m_entries[index];
    // Starts from the cleared form, so the word reads the same just before and just after it
    // becomes the block's own. A second call gives the same token again.
    if (!entry.own)
        entry.own = std::make_unique<TokenInfo>(makePredicted(entry.word));
    return *entry.own;
}

List<TokenInfo> TokenEdits::ToList() const
{
    List<TokenInfo> tokens;
    tokens.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        tokens.Add((*this)[i]);
    return tokens;
}

TokenInfo& TokenEdits::Add(TokenInfo token)
{
    return *m_entries.emplace_back(std::make_unique<TokenInfo>(std::move(token))).own;
}

void TokenEdits::Insert(std::size_t index, const List<TokenInfo>& tokens)
{
    std::vector<Entry> added;
    added.reserve(tokens.size());
    for (const TokenInfo& token : tokens)
        added.push_back({std::make_unique<TokenInfo>(token)});
    // An index past the end appends: 9 in a list of 3 words inserts at 3. The entries are moved,
    // since their unique_ptr cannot be copied.
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, size())),
        std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void TokenEdits::AddFrom(const TokenEdits& other, std::size_t index)
{
    const Entry& entry = other.m_entries[index];
    // A word's number means nothing in another prediction. A list without a prediction takes over
    // the other's; one with a different prediction gets the word as a token of its own. The
    // pointers are compared, so two predictions of equal content count as different.
    if (!entry.own && (!m_prediction || m_prediction == other.m_prediction)) {
        m_prediction = other.m_prediction;
        m_entries.push_back(copyOf(entry));
    } else {
        Add(other[index]);
    }
}

bool TokenEdits::operator==(const TokenEdits& other) const
{
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        const Entry& entry = m_entries[i];
        const Entry& theirs = other.m_entries[i];
        // The same number in the same prediction gives the same word, so no tokens are built for
        // it. Any other pair is compared by content, and an owned token can equal one that is read
        // from a prediction.
        const bool isSameWord
            = !entry.own && !theirs.own && m_prediction == other.m_prediction && entry.word == theirs.word;
        if (!isSameWord && (*this)[i] != other[i])
            return false;
    }
    return true;
}

bool TokenEdits::operator==(const List<TokenInfo>& tokens) const
{
    return size() == tokens.size() && std::ranges::all_of(std::views::iota(std::size_t{0}, size()), [&](std::size_t i) {
        return (*this)[i] == tokens[i];
    });
}

}
