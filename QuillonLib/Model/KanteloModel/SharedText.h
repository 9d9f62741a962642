#pragma once

#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Quillon::KanteloModel {

/// A short text of a prediction, such as a mora's "カ" or a phoneme's "ky". Each different text is kept once for the
/// whole program, so that each of the hundreds of thousands of moras and phonemes of a long script takes only the 4
/// bytes of its number in that table. Any thread may make one, and read any that it was given.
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
    bool operator==(const SharedText& other) const { return m_number == other.m_number; }
    bool operator==(const char* text) const { return Get() == Zorlin::StringRef(text); }

private:
    /// From 1 in the order that the texts were first made; 0 for the empty text.
    std::uint32_t m_number = 0;
};

}
