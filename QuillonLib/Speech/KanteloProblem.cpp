/*
 * Turns the state of the speech program and its list of unusable voice files into Japanese text
 * for the user. Both functions only build the text and leave the showing to their caller. An empty
 * result means there is nothing to tell, so a caller can test for that before it opens a box.
 */
#include "QuillonLib/Speech/KanteloProblem.h"

namespace Quillon {

Zorlin::StringRef DescribeKanteloProblem(KanteloState state)
{
    // Each state has its own case and there is no default, so a compiler that warns of unhandled
    // enumerators will point out a new state without a text.
    switch (state) {
    case KanteloState::StartFailed:
        return "KANTELOの起動に失敗しました。KANTELOが正しくインストールされていない可能性があります。\r\n"
               "Sprevikの全機能を利用するには、KANTELOが必要です。";
    case KanteloState::NotAnswering:
        return "KANTELOが応答しません。KANTELOを終了するか、ほかの重いプログラムを終了してから、Sprevikを起動し直してく"
               "ださい。\r\n"
               "Sprevikの全機能を利用するには、KANTELOが必要です。";
    case KanteloState::TooFewFiles:
        return "同時に開けるファイルの数が足りないため、KANTELOを起動できません。"
               "開けるファイルの数の上限（ulimit -n）を上げてから、Sprevikを起動し直してください。\r\n"
               "Sprevikの全機能を利用するには、KANTELOが必要です。";
    case KanteloState::InvalidVersion:
        return "KANTELOが対応バージョンではありません。Sprevikを終了し、KANTELOを最新版に更新してください。";
    case KanteloState::NoVoice:
        return "KANTELOに有効なボイスがありません。"
               "Sprevikを終了し、KANTELOでボイスのインストールとアクティベーションを行ってください。";
    case KanteloState::Running:
        break;
    }
    return {};
}

Zorlin::String DescribeLeftOutVoices(const Zorlin::List<Ostrel::Kantelo::LeftOutVoiceInfo>& voices)
{
    if (voices.IsEmpty())
        return {};
    Zorlin::String text
        = "次のボイスファイルはKANTELOで使えないため、読み込みませんでした。ほかのボイスは使えます。\r\n";
    // A box of many more lines would not fit on the screen.
    constexpr size_t MostNamed = 10;
    for (size_t index = 0; index < std::min(voices.size(), MostNamed); ++index)
        text += Zorlin::String::Format("{} ({})\r\n", voices[index].File, voices[index].Reason);
    // Twelve voices give ten lines and then one that counts the other 2; exactly ten give no such
    // line.
    if (voices.size() > MostNamed)
        text += Zorlin::String::Format("ほか{}個のファイル\r\n", voices.size() - MostNamed);
    return text + "ファイルを確かめてから、Sprevikを起動し直してください。";
}

}
