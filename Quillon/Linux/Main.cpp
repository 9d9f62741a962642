#include "Quillon/Linux/CrashHandler.h"
#include "Quillon/QuillonMain.h"
#include "QuillonLib/Base/InstallationLock.h"

int main(int argumentCount, char** argumentValues)
{
    using namespace Quillon;

    const Zorlin::List<Zorlin::String> arguments(argumentValues + 1, argumentValues + argumentCount);
    if (arguments.Count() == 2 && arguments[0] == ReportCrashOption) {
        ReportCrash(arguments[1]);
        return 0;
    }

    // Before anything is written: a program that an uninstaller has just removed would write its settings back.
    if (!IsStillInstalled(argumentCount > 0 ? argumentValues[0] : ""))
        return 0;

    const InitParams params = InitParams::ForProduct();
    InstallCrashHandler(params);
    return QuillonMain(CommandLine::Parse(arguments), params);
}
