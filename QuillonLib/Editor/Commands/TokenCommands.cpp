/*
 * Corrects the accents and readings of a block's tokens by calls on the script, keeping what undo
 * needs. For an accent that is the old number and a flag, for a reading a copy of the whole token.
 * The brackets change no token: they raise and lower a count in the editor.
 */
#include "QuillonLib/Editor/Commands/TokenCommands.h"

#include "QuillonLib/Editor/ProjectEditor.h"

namespace Quillon {

using KanteloModel::TokenInfo;

SetSyllableAccentCommand::SetSyllableAccentCommand(
    WeakEditor editor, const ScriptPtr& script, std::int64_t token, std::int64_t syllable, int accent)
    : EditCommand(std::move(editor))
    , m_script(RequireTarget(script, "script"))
    , m_token(token)
    , m_syllable(syllable)
    , m_newAccent(accent)
{
    if (const auto old = script->GetSyllable(token, syllable)) {
        m_oldAccent = old->Accent;
        m_wasUnedited = !old->IsUserAccent;
    }
}

void SetSyllableAccentCommand::perform()
{
    m_script->SetSyllableAccent(m_token, m_syllable, m_newAccent);
}

void SetSyllableAccentCommand::undo()
{
    // An accent 2 that was no user's choice, changed to 3, returns to 2 by the first call; one
    // that the user had chosen returns by the second.
    if (m_wasUnedited)
        m_script->RestoreSyllableAccent(m_token, m_syllable, m_oldAccent);
    else
        m_script->SetSyllableAccent(m_token, m_syllable, m_oldAccent);
}

// copyToken() reads m_script and m_token, so both must stay declared ahead of m_before.
TokenReadingCommand::TokenReadingCommand(WeakEditor editor, const ScriptPtr& script, std::int64_t token)
    : EditCommand(std::move(editor))
    , m_script(RequireTarget(script, "script"))
    , m_token(token)
    , m_before(copyToken())
{
}

TokenInfo TokenReadingCommand::copyToken() const
{
    const auto& tokens = m_script->EditTokenList;
    // An index outside the list gives an empty token.
    return tokens.IsValidIndex(m_token) ? tokens[m_token] : TokenInfo();
}

void TokenReadingCommand::perform()
{
    changeReading();
    // Copied only after the change, since redo restores this result without calling
    // changeReading() again.
    m_after = copyToken();
}

void TokenReadingCommand::restore(const TokenInfo& state)
{
    m_script->RestoreToken(m_token, state.IsReadingEdited, state.Syllables);
}

SetTokenPronCommand::SetTokenPronCommand(
    WeakEditor editor, const ScriptPtr& script, std::int64_t token, Zorlin::StringRef katakana)
    : TokenReadingCommand(std::move(editor), script, token)
    , m_katakana(katakana)
{
}

void SetTokenPronCommand::changeReading()
{
    m_script->SetTokenPron(m_token, m_katakana);
}

ResetTokenPronCommand::ResetTokenPronCommand(WeakEditor editor, const ScriptPtr& script, std::int64_t token)
    : TokenReadingCommand(std::move(editor), script, token)
{
}

void ResetTokenPronCommand::changeReading()
{
    try {
        m_script->ResetTokenPron(m_token);
    } catch (const std::exception& exception) {
        // The exception ends here, so perform() still copies the token as it then is.
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

TokenEditBracket::TokenEditBracket(WeakEditor editor, const ScriptPtr& script)
    : EditCommand(std::move(editor))
    , m_script(RequireTarget(script, "script"))
{
}

void TokenEditBracket::holdPredictions() const
{
    if (const auto editor = lockEditor())
        editor->AddTokenEditDepth(1);
}

void TokenEditBracket::releasePredictions() const
{
    if (const auto editor = lockEditor()) {
        // Lowered first, so that the request meets a count without this bracket, such as 0 after
        // 1.
        editor->AddTokenEditDepth(-1);
        editor->PredictAfterTokenEdit(m_script);
    }
}

}
