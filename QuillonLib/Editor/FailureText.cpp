/*
 * Turns a failure into the text that the user reads: a sentence in Japanese, then the technical
 * detail on its own line. ExplainFailure picks the sentence by the exception's type and error code
 * through describe, while ExplainSynthesisFailure has only a reason string to go by. Both first
 * ask isForTheUser whether the text can be shown as it stands. Nothing here keeps state.
 */
#include "QuillonLib/Editor/FailureText.h"

#include "Ostrel/Presentation/DamagedPresentationException.h"
#include "Ostrel/Presentation/EncryptedPresentationException.h"
#include "Ostrel/Presentation/MissingPresentationProgramException.h"
#include "Ostrel/Sound/SoundServerException.h"
#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Utility/ComException.h"
#include "QuillonLib/Editor/EditorExceptions.h"

#include <cerrno>

namespace Quillon {

using namespace Zorlin;

namespace {

// Matches derived types too, which is why the order of the checks in describe matters. The pointer
// form of the cast answers null on a mismatch instead of throwing.
template <typename Exception>
bool is(const std::exception& exception)
{
    return dynamic_cast<const Exception*>(&exception) != nullptr;
}

// Only the file's name, without its folder. The general word stands in when no file is known, so
// the sentences built around it still read whole.
String nameOf(const Path& file)
{
    return file.IsEmpty() ? String("ファイル") : String::Format("「{}」", file.GetFileName());
}

// Empty for a failure that has no sentence of its own.
constexpr char KanteloNotAnswering[]
    = "音声合成プログラムKANTELOが応答しません。もう一度お試しください。続く場合は、Sprevikを起動し直してください。";

// The first match wins, so narrow cases stand before broad ones. An empty answer tells
// ExplainFailure that no case fitted.
String describe(const std::exception& exception, const Path& file)
{
    if (is<Ostrel::EncryptedPresentationException>(exception)) {
        return String::Format("{}はパスワードで保護されているため、読み込めません。"
                              "パスワードを外して保存し直してから、もう一度お試しください。",
            nameOf(file));
    }
    if (is<Ostrel::DamagedPresentationException>(exception)) {
        return String::Format("{}を読み込めません。ファイルが壊れているか、プレゼンテーションではありません。"
                              "別のファイルを選ぶか、作成したプログラムで保存し直してから、もう一度お試しください。",
            nameOf(file));
    }
    // After the damaged presentation, so that one keeps its own advice even if its type is a
    // format error as well.
    if (is<InvalidFormatException>(exception)) {
        return String::Format("{}の内容を読み取れません。ファイルが壊れているか、形式が正しくありません。"
                              "ファイルを確かめてから、もう一度お試しください。",
            nameOf(file));
    }
    if (is<Ostrel::MissingPresentationProgramException>(exception)) {
        return "LibreOffice Impressが見つかりません。LibreOffice "
               "Impressをインストールしてから、もう一度お試しください。";
    }
    if (is<Ostrel::ComException>(exception))
        return "LibreOfficeが応答しないか、途中で終了しました。もう一度お試しください。";
    // The cases with an error code come before the general one for reading and writing, which
    // would otherwise hide the cause if the exception is of its types too.
    if (const auto* failed = dynamic_cast<const SystemCallException*>(&exception);
        failed && failed->GetCode() == ENOSPC) {
        // Without a file the sentence tells only of the full disk, instead of naming a nameless
        // file.
        const String sentence = file.IsEmpty()
            ? String("ディスクの空き容量が足りません。")
            : String::Format("ディスクの空き容量が足りないため、{}を書き込めませんでした。", nameOf(file));
        return sentence + "空き容量を増やしてから、もう一度お試しください。";
    }
    if (const auto* failed = dynamic_cast<const SystemCallException*>(&exception);
        failed && (failed->GetCode() == EMFILE || failed->GetCode() == ENFILE)) {
        // The limit is this process's, or the system's: a new start of the program, or fewer others, leave room.
        return String::Format("開いているファイルが多すぎるため、{}を開けませんでした。"
                              "Sprevik を起動し直すか、ほかのプログラムを終了してから、もう一度お試しください。",
            nameOf(file));
    }
    // Trying again would not help with a device or pipe, so this sentence does not suggest it.
    if (const auto* failed = dynamic_cast<const SystemCallException*>(&exception);
        failed && failed->GetCode() == ENODEV) {
        return String::Format("{}を開けません。通常のファイルではなく、デバイスやパイプです。", nameOf(file));
    }
    // Changing permissions does not make a read-only file system writable, so the user is sent to
    // another place.
    if (const auto* failed = dynamic_cast<const SystemCallException*>(&exception);
        failed && failed->GetCode() == EROFS) {
        return String::Format("{}"
                              "は読み取り専用の場所にあるため、書き込めませんでした。書き込める場所を選んでから、もう一"
                              "度お試しください。",
            nameOf(file));
    }
    // Other error codes end here only if their exception is one of these two types; otherwise they
    // go on to the checks below.
    if (is<IOException>(exception) || is<FileSystemException>(exception)) {
        return String::Format(
            "{}を読み書きできませんでした。場所と書き込みの権限を確かめてから、もう一度お試しください。", nameOf(file));
    }
    if (is<Ostrel::SoundServerException>(exception))
        return "サウンドサーバーが応答しません。サウンドの設定を確かめてから、もう一度お試しください。";
    if (is<Ostrel::Kantelo::StartKanteloFailedException>(exception)
        || is<Ostrel::Kantelo::KanteloRequestException>(exception)) {
        return KanteloNotAnswering;
    }
    return {};
}

// For the failures that no one foresaw, so that the developers' text never comes first.
constexpr char UnexpectedFailure[] = "予期しないエラーが発生しました。もう一度お試しください。";

// Looks at the first byte alone: in UTF-8 "音" begins with 0xE9, while ASCII stays below 0x80.
// Without the cast, a signed char would hold 0xE9 as -23 and fail the test. A text that opens with
// a Latin letter therefore counts as the developers', whatever follows.
bool isForTheUser(StringRef text)
{
    // The user's texts are Japanese, and the developers' ones are not.
    return !text.empty() && static_cast<unsigned char>(text.front()) >= 0x80;
}

}

String ExplainFailure(const std::exception& exception, const Path& file, StringRef failure)
{
    const String detail = exception.what();
    if (isForTheUser(detail))
        return failure + detail;
    // The unexpected-failure sentence is used only if both parts are empty. With a `failure` given
    // and no case fitting, that opening stands alone before the detail.
    const String sentence = failure + describe(exception, file);
    return (sentence.empty() ? String(UnexpectedFailure) : sentence) + "\r\n" + detail;
}

String ExplainSynthesisFailure(StringRef reason)
{
    // The editor's own reason begins with the program's name.
    if (isForTheUser(reason) || reason == QM_ERR_Editor_KanteloLost)
        return QM_Error_KanteloConnection + String(reason);
    // The same sentence as describe gives for the speech program's exceptions, so both ways of
    // failing read alike.
    const String sentence = QM_Error_KanteloConnection + String(KanteloNotAnswering);
    // An empty reason adds no line break, so the text does not end in a blank line.
    return reason.empty() ? sentence : sentence + "\r\n" + String(reason);
}

// The exception's type is not looked at: whatever was thrown, the sentence blames the sound
// server, and only the last line differs.
String ExplainSoundOutFailure(const std::exception& exception)
{
    return String::Format("音声を出力できません。サウンドサーバーが応答しません。"
                          "サウンドの設定を確かめてから、もう一度お試しください。\r\n{}",
        exception.what());
}

}
