#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon::KanteloModel {

/// The name of a phoneme, such as "a", "ky" or "pau". Each different name is kept once for the whole program, so that
/// each of the hundreds of thousands of phonemes of a long script takes only a pointer for it. Any thread may make one.
class PhonemeSymbol {
public:
    PhonemeSymbol() = default;
    PhonemeSymbol(Zorlin::StringRef name);
    PhonemeSymbol(const char* name)
        : PhonemeSymbol(Zorlin::StringRef(name))
    {
    }
    PhonemeSymbol(const Zorlin::String& name)
        : PhonemeSymbol(Zorlin::StringRef(name))
    {
    }

    const Zorlin::String& Get() const;

    /// Two of the same name share it.
    bool operator==(const PhonemeSymbol& other) const { return m_name == other.m_name; }
    bool operator==(const char* name) const { return Get() == Zorlin::StringRef(name); }

private:
    /// Null for the empty name. Never freed.
    const Zorlin::String* m_name = nullptr;
};

}
