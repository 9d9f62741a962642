#pragma once

#include "Kantelo/Reading/Token.h"

namespace Kantelo {

/// A text respelled as the dictionary expects it, which remembers where each piece came from.
///
/// Letters and signs become full-width. A number in Arabic digits shrinks to one placeholder digit, so that the
/// dictionary sees a numeral but cannot take the number apart.
class NormalizedText {
public:
    /// One typed character with its combining marks, or one whole number.
    struct Piece {
        std::size_t offset = 0; ///< In bytes of the normalized text.
        Range bytes; ///< In the typed text.
        Range codePoints; ///< In the typed text.
        std::string number; ///< As SpellNumber takes it; empty for a character.
    };

    /// Throws std::invalid_argument for text that is not UTF-8.
    explicit NormalizedText(std::string_view typed);

    const std::string& Text() const { return m_text; }
    const std::vector<Piece>& Pieces() const { return m_pieces; }

    /// The piece that holds the byte at `offset` of the normalized text.
    const Piece& PieceAt(std::size_t offset) const;

private:
    void append(std::u32string_view typed, std::u32string_view spelling, std::string number);

    std::string m_text;
    std::vector<Piece> m_pieces;
};

}
