#pragma once

#include "QuillonLib/Model/QlnDocument.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <string>

namespace Quillon {

inline constexpr char QM_ERR_Editor_KanteloLost[] = "KANTELOに接続されていません";
inline constexpr char QM_ERR_Editor_KanteloHasNoVoice[] = "KANTELOに有効なボイスがありません";
inline constexpr char QM_ERR_Editor_AlreadyCaptureing[] = "既にキャプチャを行っています";
inline constexpr char QM_ERR_Editor_PreparationCanceled[] = "録画の準備処理が中止されました";
inline constexpr char QM_ERR_FailedToReadPpt[] = "プレゼンテーションファイルの読み込みに失敗しました";
inline constexpr char QM_ERR_Unknwon[] = "プレゼンテーションファイルの読み込み中に不明なエラーが発生しました";
inline constexpr char QM_Error_KanteloConnection[] = "音声の合成に失敗しました。";
inline constexpr char QM_SyncPPT_ERR_Canceled[] = "同期処理が中止されました";
inline constexpr char QM_ERR_Editor_ScriptTooLong[]
    = "このスライドのセリフが長くなりすぎるため、この編集は行いませんでした。"
      "1枚のスライドのセリフは1MB（日本語でおよそ35万文字）までです。";
inline const std::string QM_ERR_Editor_ProjectScriptTooLong
    = std::string("プロジェクト全体のセリフが長くなりすぎるため、"
                  "この編集は行いませんでした。")
    + ProjectScriptBoundText;
inline constexpr char QM_SyncPPT_ERR_EmptySlide[] = "スライドが0枚のプレゼンテーションファイルとは同期できません。";

/// A presentation has no slides.
class EmptySlideException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "Presentation file is empty."; }
};

/// Its message says which operation the user has cancelled.
class CanceledException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "Cancelled"; }
};

/// Which bound of a project file's script an edit or a deck would pass.
enum class ScriptBound {
    Slide, ///< MaxSlideScriptBytes, of one slide.
    Project, ///< MaxProjectScriptBytes, of all the slides together.
};

/// An edit would give a slide, or all of them, more script than a project file may hold, so that the saved project
/// could not be opened.
class ScriptTooLongException : public std::runtime_error {
public:
    explicit ScriptTooLongException(ScriptBound bound = ScriptBound::Slide)
        : runtime_error(
            bound == ScriptBound::Slide ? std::string(QM_ERR_Editor_ScriptTooLong) : QM_ERR_Editor_ProjectScriptTooLong)
    {
    }
};

/// A deck of which the import settings would give a slide, or all of the project's slides, more script than a project
/// file may hold. Its text names the file and the slide, and what the user can do.
class DeckScriptTooLongException : public std::runtime_error {
public:
    DeckScriptTooLongException(Zorlin::StringRef fileName, int slideNumber)
        : runtime_error(
            Zorlin::String::Format("「{}」の{}枚目のスライドは、テキストかノートからできるセリフが長すぎるため、"
                                   "読み込みませんでした。プレゼンテーションファイルでこのスライドのテキストか"
                                   "ノートを短くしてから、もう一度お試しください。"
                                   "1枚のスライドのセリフは1MB（日本語でおよそ35万文字）までです。",
                fileName, slideNumber))
    {
    }

    /// For the slides together: no one of them is too long.
    explicit DeckScriptTooLongException(Zorlin::StringRef fileName)
        : runtime_error(
            Zorlin::String::Format("「{}」は、テキストかノートからできるセリフがプロジェクト全体で長すぎるため、"
                                   "読み込みませんでした。プレゼンテーションファイルでスライドのテキストか"
                                   "ノートを短くしてから、もう一度お試しください。{}",
                fileName, ProjectScriptBoundText))
    {
    }
};

/// A slide of a narrated copy whose sound is longer than a WAV file holds. Its text names the slide.
class NarratedCopyTooLongException : public std::runtime_error {
public:
    explicit NarratedCopyTooLongException(int slideNumber)
        : runtime_error(Zorlin::String::Format("{}枚目のスライドは長すぎるため、音声を埋め込めません。"
                                               "1枚のスライドの長さは約12時間までです。",
            slideNumber))
    {
    }
};

/// A project that was never saved needs to be given a path.
class ProjectFilePathNotSetException : public std::runtime_error {
public:
    ProjectFilePathNotSetException()
        : runtime_error("プロジェクトに保存先のパスが設定されていません")
    {
    }
};

}
