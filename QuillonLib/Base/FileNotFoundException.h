#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Quillon {

/// Its message is the path of the missing file.
class FileNotFoundException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "ファイルが見つかりません"; }
};

}
