#include "Quillon/GuardedLoop.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Logger.h"

namespace Quillon {

void RunGuardedLoop(void (*loop)())
{
    try {
        loop();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, exception.what());
    } catch (...) {
        Zorlin::Logger::Error("Unknown Error");
        ShowErrorMessageBox(nullptr, UnknownImportErrorText);
    }
}

}
