#pragma once

#include "Kantelo/Reading/Morpheme.h"
#include "Kantelo/Reading/NormalizedText.h"

#include <memory>

namespace MeCab {
class Tagger;
}

namespace Kantelo {

/// Splits a text into words and looks up their readings and accents.
class Dictionary {
public:
    static constexpr const char* SystemFolder = "/var/lib/mecab/dic/open-jtalk/naist-jdic";

    /// Throws std::runtime_error when the folder holds no usable dictionary.
    explicit Dictionary(const std::string& folder = SystemFolder);

    /// Numbers come back spelled out as numerals. Words that the dictionary cannot read have no moras.
    std::vector<Morpheme> Analyse(const NormalizedText& text) const;

private:
    std::shared_ptr<MeCab::Tagger> m_tagger;
};

}
