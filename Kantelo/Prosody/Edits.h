#pragma once

#include "Kantelo/Reading/Token.h"

namespace Kantelo {

struct MoraEdit {
    std::string text;
    bool high = false;
    bool accentEdited = false;
    double intonationOffset = 0;
    double consonantFactor = 1;
    double vowelFactor = 1;
};

/// What the user has made of one word.
struct TokenEdit {
    std::string text;
    bool readingEdited = false;
    std::vector<MoraEdit> moras;
};

/// Applies each edit to the word of the same text, in order. The edits may stem from an older version of the text:
/// those that fit no word are ignored. Returns whether anything changed.
bool ApplyEdits(std::vector<Token>& tokens, const std::vector<TokenEdit>& edits);

}
