#pragma once

#include "QuillonLib/Model/KanteloModel/TokenEdits.h"
#include "QuillonLib/Model/QlnScriptSE.h"

#include <optional>

namespace Quillon {

class AutoCaptureOperation;
class QlnProject;
class QlnSlide;

enum class QlnScriptBlockType { Click, Wait, Speech };

enum class QlnPredictState { Outdated, Requested, Predicted };

/// One line of a slide's narration: spoken text, a wait such as "[1.5秒]" or an empty line, or the click marker.
///
/// Offsets count bytes of Text, and characters are grapheme clusters. Every change of the text, the voice settings or
/// the tokens makes the prediction Outdated.
class QlnScript final : public QlnObject, public std::enable_shared_from_this<QlnScript> {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnScript";
    static constexpr Zorlin::StringRef ClickMarker = "[クリック]";

    /// Bytes of Text, without End.
    struct ByteRange {
        std::uint64_t Start = 0;
        std::uint64_t End = 0;

        bool operator==(const ByteRange&) const = default;
    };

    /// An empty block that belongs to no slide.
    static std::shared_ptr<QlnScript> Create(std::shared_ptr<Zorlin::NotifyReceiver> receiver);

    /// For readers, which call Initialize next. Others use Create.
    QlnScript();

    Zorlin::StringRef GetTypeName() const override { return TypeName; }
    void Initialize(std::shared_ptr<Zorlin::NotifyReceiver> receiver) override;
    void FinishReading() override;

    // The text.

    /// Derives BlockType and WaitTime from the text. Editing the text does not do so by itself.
    void UpdateTextBlocks();

    /// Announces nothing: for a block that nobody shows yet.
    void SetText(Zorlin::StringRef text);

    /// An offset beyond the end counts as the end.
    void InsertText(std::uint64_t offset, Zorlin::StringRef text);
    void RemoveText(std::uint64_t offset, std::uint64_t length);

    /// Joins the text and the token edits of another block into this one; an empty block also takes its voice.
    /// Throws Zorlin::OutOfRangeException for an offset beyond the end.
    void InsertScript(std::uint64_t offset, const std::shared_ptr<QlnScript>& other);

    /// A block of no slide with a part of the text, that part's token edits and the same voice, but no sound effect.
    /// Throws Zorlin::OutOfRangeException for an offset beyond the end.
    std::shared_ptr<QlnScript> CreateSubScript(std::uint64_t offset, std::uint64_t length) const;

    /// The character that starts at the offset, or their count at the end; -1 inside a character or beyond the end.
    std::int64_t GetSegmentIndexAtOffset(std::uint64_t offset) const;
    /// Where a character starts, limited to the text.
    std::int64_t GetSegmentStartOffset(std::int64_t characterIndex) const;

    // The voice.

    void SetMute(bool mute);
    /// Announces nothing; QlnSlide::SetScriptNarrator does.
    void SetNarratorName(Zorlin::StringRef name);
    void SetGeneralParam(Zorlin::StringRef name, float value);
    void SetEmotionParam(Zorlin::StringRef name, float weight);
    void CopyVoiceSettingsFrom(const std::shared_ptr<QlnScript>& other);

    /// What the speech program needs to synthesise the block.
    Zorlin::Property::Value CreateTtsRequest() const;

    /// The block's step in a recording: a click, a wait or a voice that has no samples yet.
    std::shared_ptr<AutoCaptureOperation> CreateCaptureOperation();

    // Times, in seconds from the block's start. A sound effect that is waited for comes before the voice.

    double EstimatedDuration() const;
    /// When the word at the character starts to be spoken; 0 for the first character, or without such a word.
    double GetCharTimeRange(int characterIndex) const;
    /// When the word before the character has been spoken.
    double GetCharTime(int characterIndex) const;
    /// The first character of the word that is being spoken, and that word; the character count when none is.
    int GetCharIndexAtTime(double time, KanteloModel::TokenInfo& token) const;

    // Prediction. Both operations throw std::logic_error on any thread but the GUI thread.

    /// The identifier for a new request. Answers to earlier ones are ignored from now on.
    std::uint64_t StartPrediction();

    /// Applies an answer and its members "itokens" and "tokens", keeping the user's edits of the words that remain.
    void UpdateTtsTokens(std::uint64_t requestId, const Zorlin::Property::Value& initialTokens,
        const Zorlin::Property::Value& tokens, const Zorlin::Property::Value& answer);

    // Edits of EditTokenList. An index outside its list does nothing.

    Zorlin::Property::Value TokensToValue() const;
    /// None when there is none.
    std::optional<KanteloModel::Syllable> GetSyllable(std::int64_t token, std::int64_t syllable) const;
    void SetSyllableAccent(std::int64_t token, std::int64_t syllable, int accent);
    /// Undoes SetSyllableAccent: later predictions may change the accent again.
    void RestoreSyllableAccent(std::int64_t token, std::int64_t syllable, int accent);
    void SetSyllableIntonation(std::int64_t token, std::int64_t syllable, float intonation);
    void SetSyllableDuration(std::int64_t token, std::int64_t syllable, float factor);
    void SetTokenPron(std::int64_t token, Zorlin::StringRef katakana);
    /// Brings back the predicted reading in place of a retyped one.
    void ResetTokenPron(std::int64_t token);
    /// Undoes the two above.
    void RestoreToken(std::int64_t token, bool isReadingEdited, Zorlin::List<KanteloModel::Syllable> syllables);

    std::weak_ptr<QlnSlide> Owner;
    std::shared_ptr<QlnScriptSE> SE; ///< Never empty.
    Zorlin::String Text;
    bool Mute = false;
    Zorlin::String NarratorName;
    Zorlin::Property::Value GeneralParams; ///< "speed", "pitch", "pause" and "volume", in per cent.
    Zorlin::Property::Value EmotionParams; ///< Weights in per cent, by the keys of the narrator's emotions.
    /// The words as the user edited them, of the text as it stood at the last prediction. Those that nothing has
    /// changed are read from InitialTokenList.
    KanteloModel::TokenEdits EditTokenList;

    // Not stored.
    QlnScriptBlockType BlockType = QlnScriptBlockType::Speech;
    double WaitTime = 0;
    // The predictions are kept flat, not in their value form nor as lists of tokens, which take some ten and some
    // three times the memory: a slide of script has hundreds of thousands of moras.
    /// The last prediction without the user's edits; none before the first.
    std::optional<KanteloModel::TokenPrediction> InitialTokenList;
    /// The last prediction with them. Where they change nothing, it shares the arrays of InitialTokenList.
    KanteloModel::TokenPrediction PredictedTokenList;
    QlnPredictState PredictState = QlnPredictState::Outdated;
    std::uint64_t PredictRequestId = 0;
    /// The speech program refused to read the text, as it stood at the last request, for its length. Until an answer.
    bool IsRefusedAsTooLong = false;
    double VoiceDuration = 0;
    double StartTime = 0; ///< Seconds from the slide's start.
    Zorlin::List<ByteRange> Highlights; ///< The hits of the text search.

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;

    std::shared_ptr<QlnProject> findProject() const;
    void requireOffset(std::uint64_t offset) const;
    void setTime(double& time, double seconds);

    void insertTokens(std::uint64_t offset, const Zorlin::List<KanteloModel::TokenInfo>& tokens);
    void copyTokens(std::int64_t start, std::int64_t end, KanteloModel::TokenEdits& copies) const;
    bool areTokensLocated() const;
    /// Whether the last prediction gave the tokens' byte ranges, which InitialTokenList holds.
    bool m_areInitialTokensLocated = false;
    /// Null when there is none; valid until the list changes.
    KanteloModel::Syllable* findSyllable(std::int64_t token, std::int64_t syllable);
    void setAccent(KanteloModel::Syllable* syllable, int accent, bool isUserAccent);

    template <typename Notifier, typename... Arguments>
    void announceEdit(const Arguments&... arguments)
    {
        PredictState = QlnPredictState::Outdated;
        Notify<Notifier>(shared_from_this(), arguments...);
    }
};

using QlnScriptList = Zorlin::List<std::shared_ptr<QlnScript>>;

}
