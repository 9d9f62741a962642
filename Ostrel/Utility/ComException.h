#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

/// The presentation program refused a call, did not answer it in time, or died.
class ComException : public Zorlin::BasicException<std::runtime_error> {
public:
    enum Kind { Failed, Unanswered };

    ComException(Zorlin::StringRef step, Zorlin::StringRef reason, Kind kind = Failed)
        : BasicException(Zorlin::String::Format("{}: {}", step, reason))
        , m_kind(kind)
    {
    }

    const char* GetMessageText() const override { return "プレゼンテーションソフトの操作に失敗しました"; }
    /// Whether the program was given up on because it had stopped answering.
    bool IsUnanswered() const { return m_kind == Unanswered; }

private:
    Kind m_kind;
};

}
