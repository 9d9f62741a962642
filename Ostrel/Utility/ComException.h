#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// The presentation program refused a call, did not answer it in time, or died.
class ComException : public Zorlin::BasicException<std::runtime_error> {
public:
    ComException(Zorlin::StringRef step, Zorlin::StringRef reason)
        : BasicException(Zorlin::String::Format("{}: {}", step, reason))
    {
    }

    const char* GetMessageText() const override { return "プレゼンテーションソフトの操作に失敗しました"; }
};

}
