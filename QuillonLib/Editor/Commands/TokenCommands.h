#pragma once

// The commands that correct a block's prediction. Those for intonation and duration are plain ValueCommands.

#include "QuillonLib/Editor/Commands/EditCommand.h"
#include "QuillonLib/Model/KanteloModel/TokenInfo.h"

namespace Quillon {

/// Undoing the user's first choice also frees the accent for later predictions.
class SetSyllableAccentCommand final : public EditCommand {
public:
    SetSyllableAccentCommand(
        WeakEditor editor, const ScriptPtr& script, std::int64_t token, std::int64_t syllable, int accent);
    bool IsValid() const override { return m_oldAccent != m_newAccent; }

private:
    void perform() override;
    void undo() override;

    const ScriptPtr m_script;
    const std::int64_t m_token;
    const std::int64_t m_syllable;
    const int m_newAccent;
    int m_oldAccent = 0;
    bool m_wasUnedited = false;
};

/// Undo and redo give back the very syllables that the token had before and after the first run.
class TokenReadingCommand : public EditCommand {
protected:
    TokenReadingCommand(WeakEditor editor, const ScriptPtr& script, std::int64_t token);

    virtual void changeReading() = 0;

    const ScriptPtr m_script;
    const std::int64_t m_token;
    const KanteloModel::TokenInfo m_before;

private:
    void perform() final;
    void undo() final { restore(m_before); }
    void redo() final { restore(m_after); }

    KanteloModel::TokenInfo copyToken() const;
    void restore(const KanteloModel::TokenInfo& state);

    KanteloModel::TokenInfo m_after;
};

class SetTokenPronCommand final : public TokenReadingCommand {
public:
    SetTokenPronCommand(WeakEditor editor, const ScriptPtr& script, std::int64_t token, Zorlin::StringRef katakana);
    bool IsValid() const override { return m_katakana != m_before.GetReading(); }

private:
    void changeReading() override;

    const Zorlin::String m_katakana;
};

class ResetTokenPronCommand final : public TokenReadingCommand {
public:
    ResetTokenPronCommand(WeakEditor editor, const ScriptPtr& script, std::int64_t token);
    bool IsValid() const override { return m_before.IsReadingEdited; }

private:
    void changeReading() override;
};

/// One of the pair that encloses a series of corrections. Each undoes what the other does, so that the block is
/// predicted once after the series, in whichever direction that runs.
class TokenEditBracket : public EditCommand {
public:
    TokenEditBracket(WeakEditor editor, const ScriptPtr& script);

protected:
    void holdPredictions() const;
    void releasePredictions() const;

private:
    const ScriptPtr m_script;
};

class BeginTokenEditCommand final : public TokenEditBracket {
public:
    using TokenEditBracket::TokenEditBracket;

private:
    void perform() override { holdPredictions(); }
    void undo() override { releasePredictions(); }
};

class EndTokenEditCommand final : public TokenEditBracket {
public:
    using TokenEditBracket::TokenEditBracket;

private:
    void perform() override { releasePredictions(); }
    void undo() override { holdPredictions(); }
};

}
