#pragma once

#include "Kantelo/Reading/Dictionary.h"

namespace Kantelo {

/// The words of a text with their moras and accents, not yet timed.
/// Throws std::invalid_argument for text that is not UTF-8.
std::vector<Token> ReadText(const Dictionary& dictionary, std::string_view text);

}
