#pragma once

#include "ZorlinCore/Text/StringRef.h"

namespace Zorlin {

/// Reads UTF-8 text by bytes or lines. Read lines while Peek is not -1.
class TextReader {
public:
    /// The next byte without consuming it, or -1 at the end.
    virtual int Peek() = 0;

    /// The next byte, or 0 at the end.
    virtual int Read() = 0;

    /// The next line without its LF or CR LF; valid until the next call.
    virtual StringRef ReadLine() = 0;

protected:
    ~TextReader() = default;
};

}
