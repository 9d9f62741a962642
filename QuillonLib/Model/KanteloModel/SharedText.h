#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon::KanteloModel {

/// A short text of a prediction, such as a mora's "カ" or a phoneme's "ky". Each different text is kept once for the
/// whole program, so that each of the hundreds of thousands of moras and phonemes of a long script takes only a pointer
/// for it. Any thread may make one.
class SharedText {
public:
    SharedText() = default;
    SharedText(Zorlin::StringRef text);
    SharedText(const char* text)
        : SharedText(Zorlin::StringRef(text))
    {
    }
    SharedText(const Zorlin::String& text)
        : SharedText(Zorlin::StringRef(text))
    {
    }

    const Zorlin::String& Get() const;

    /// Two of the same text share it.
    bool operator==(const SharedText& other) const { return m_text == other.m_text; }
    bool operator==(const char* text) const { return Get() == Zorlin::StringRef(text); }

private:
    /// Null for the empty text. Never freed.
    const Zorlin::String* m_text = nullptr;
};

}
