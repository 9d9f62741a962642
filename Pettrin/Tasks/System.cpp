/*
 * Holds a task back while the main program runs, by checking and asking in turn; the caller's
 * callback does the asking, and the wording comes from here.
 */
#include "Pettrin/Tasks/System.h"

#include "Pettrin/Tasks/SetupCanceledException.h"

#include <thread>

namespace Quillon::Setup {

Zorlin::StringRef GetProgramRunningQuestion(bool uninstalls)
{
    static constexpr Zorlin::StringRef ForInstalling
        = "\"Sprevik\"が起動中です。インストールを継続するには\"Sprevik\"を終了して「はい」をクリックしてください。\r\n"
          "インストールを中止する場合は「いいえ」をクリックしてください。";
    static constexpr Zorlin::StringRef ForUninstalling
        = "\"Sprevik\"が起動中です。アンインストールを継続するには\"Sprevik\"を終了して「はい」をクリックしてください。"
          "\r\n"
          "アンインストールを中止する場合は「いいえ」をクリックしてください。";
    return uninstalls ? ForUninstalling : ForInstalling;
}

void WaitUntilProgramEnds(const Zorlin::Path& program, const std::function<bool()>& askToEnd)
{
    constexpr std::chrono::seconds PauseAfterAnswer(1);
    while (IsProgramRunning(program)) {
        if (!askToEnd())
            ZORLIN_THROW(SetupCanceledException("Sprevik is running"));
        // A yes only leads to another check, so this gives a closing program time to go before the
        // question returns.
        std::this_thread::sleep_for(PauseAfterAnswer);
    }
}

}
