#include "Quillon/GuardedLoop.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Logger.h"

namespace Quillon {

bool RunGuardedLoop(void (*loop)())
{
    try {
        loop();
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, ExplainFailure(exception));
    } catch (...) {
        Zorlin::Logger::Error("Unknown Error");
        ShowErrorMessageBox(nullptr, UnknownImportErrorText);
    }
    return false;
}

}
