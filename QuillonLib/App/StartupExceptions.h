#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// The sound output could not be created, opened or started.
class SoundOutException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "sound out exception"; }
};

}

namespace Quillon {

/// The presentation program is missing or does not tell its version.
class FailedToConnectPPTException : public Zorlin::BasicException<std::runtime_error> {
public:
    /// The start-up's progress while it checks the program.
    static constexpr Zorlin::StringRef CheckingText = "LibreOffice の確認中...";

    using BasicException::BasicException;
    const char* GetMessageText() const override { return "failed to connect PowerPoint"; }

    /// The message for the user, which ends with the failure's detail.
    Zorlin::String GetUserText() const
    {
        return Zorlin::String::Format("LibreOffice への接続に失敗しました。"
                                      "LibreOffice Impress が正しくインストールされていない可能性があります。"
                                      "くわしくは、Sprevikの公式ページをご参照ください。\r\n{}",
            what());
    }
};

}
