#pragma once

#include "Kantelo/Reading/Morpheme.h"

namespace Kantelo {

/// Joins words into accent phrases by the dictionary's rules, and marks each mora as high or low.
void AssignAccents(std::vector<Morpheme>& morphemes);

/// The Tokyo pattern of a phrase whose last high mora is `nucleus`. Both count from 1.
constexpr bool IsHigh(int position, int nucleus)
{
    return position == 1 ? nucleus == 1 : position <= nucleus;
}

}
