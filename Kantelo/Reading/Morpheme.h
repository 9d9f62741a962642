#pragma once

#include "Kantelo/Reading/Token.h"

#include <optional>

namespace Kantelo {

/// A word as the dictionary knows it. Several may share one token: "2026" is 二, 千, 二, 十 and 六.
struct Morpheme {
    std::string surface; ///< In the normalized spelling.
    Range bytes; ///< In the typed text.
    Range codePoints; ///< In the typed text.

    /// The dictionary's classes from the widest to the narrowest, each followed by a comma: "名詞,接尾,助数詞,*,".
    std::string category;
    std::string conjugatedForm;
    std::vector<Mora> moras;
    int accent = 0; ///< The last high mora before the pitch falls, counted from 1; 0 when it never falls.
    std::string joiningRules; ///< How the word moves the accent of a phrase that it joins: "C3", "動詞%F2@0/名詞%F1".
    std::optional<bool> joinsPrevious; ///< Overrules the grammar where set.

    /// `prefix` names whole classes: "名詞", "名詞,数".
    bool Is(std::string_view prefix) const
    {
        return category.size() > prefix.size() && category.starts_with(prefix) && category[prefix.size()] == ',';
    }
    bool IsSuffix() const { return category.find(",接尾,") != std::string::npos; }
    bool IsSpoken() const { return !moras.empty() && !moras.front().IsPause(); }
    int MoraCount() const { return static_cast<int>(moras.size()); }
};

}
