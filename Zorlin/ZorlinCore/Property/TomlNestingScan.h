#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorlin::Property {

/// How deep the tree of a TOML text nests, told from the text alone before the parser sees it. The parser builds a
/// table for each part of a dotted key or header, and both it and the tree recurse once a level, so a header of some
/// ten thousand parts would run off the stack before the tree could be checked.
///
/// Each node of the tree is counted at its depth, the members of the root at 1, so that the scan refuses a text
/// exactly when its tree would be deeper than the limit. A part of a header that names an array of tables passes its
/// last element, a level of its own, so the scan keeps the arrays that "[[" headers made, by their keys.
///
/// Where the text leaves TOML's grammar, as with a string that does not end where it must, the parser stops. Should it
/// read on, the scan skips nothing from there: every bracket and dot counts as a level, and a dot as two.
class TomlNestingScan {
public:
    /// Stops at the first node deeper than `limit`.
    TomlNestingScan(std::string_view text, std::size_t limit);

    bool IsTooDeep() const { return m_deepest > m_limit; }

    /// The depth of the deepest node, 0 for a text that holds none. Past the limit, where the scan stopped.
    std::size_t GetDeepest() const { return m_deepest; }

private:
    enum class Place {
        LineStart, ///< before a key or a header
        Header, ///< inside the brackets of a header
        KeyStart, ///< before a key of an inline table
        Key, ///< in a key, before its "="
        Value, ///< before a value: after "=", or in an array
        AfterValue, ///< in or after a value that holds nothing, or after a header
    };

    /// A table or an array of tables that a "[[" header named, with those below it in its last element.
    struct HeaderTable {
        bool isArray = false;
        std::map<std::string, std::size_t, std::less<>> members; ///< indices in m_headerTables
    };

    /// An array or inline table around the current place.
    struct Container {
        char bracket;
        std::size_t depth; ///< of the container itself, which its key or its place in an array gives
    };

    void take(char character);
    void takeString();
    void beginToken();
    void newLine();
    void dot();
    void equals();
    void open(char bracket);
    void close(char bracket);
    void comma();
    void closeHeader();
    void endHeaderPart();
    /// The table that the part being read names in the one reached so far, made when it is not there.
    std::size_t enterHeaderTable();

    /// Where the string whose first quote is at `start` ends, or npos where it does not end where TOML says it must.
    std::size_t findStringEnd(std::size_t start) const;
    bool opensMultiLineString(std::size_t start) const;
    /// The key that a string spells, or nothing for a multi-line one or one with an escape that TOML does not know.
    std::optional<std::string> decodeKey(std::size_t start, std::size_t end) const;

    bool isInArray() const { return !m_open.empty() && m_open.back().bracket == '['; }
    /// The depth of the table that holds the key at the current place.
    std::size_t keyBase() const { return m_open.empty() ? m_tableDepth : m_open.back().depth; }
    std::size_t headerDepth() const { return m_headerParts + m_headerArrays + (m_isArrayHeader ? 1 : 0); }
    void reachHeader();
    void reach(std::size_t depth);

    /// From the character just taken on, every bracket and dot is a level.
    void leaveGrammar();
    void count(char character);

    std::string_view m_text;
    std::size_t m_limit;
    std::size_t m_at = 0;
    std::size_t m_deepest = 0;
    bool m_isCounting = false;

    Place m_place = Place::LineStart;
    std::vector<Container> m_open;
    /// The depth of the node that the key being read names, and of the one that takes the value after its "=".
    std::size_t m_keyDepth = 0;
    std::size_t m_valueDepth = 0;

    /// The header being read: its parts so far, the key of the part being read, and the arrays of tables that its
    /// earlier parts passed. The last table that it reached in m_headerTables, or none once it left them.
    std::size_t m_headerParts = 0;
    std::string m_headerKey;
    std::size_t m_headerArrays = 0;
    bool m_isArrayHeader = false;
    std::optional<std::size_t> m_headerTable;
    /// The depth of the table that the last header opened.
    std::size_t m_tableDepth = 0;
    /// The root first.
    std::vector<HeaderTable> m_headerTables = {HeaderTable()};
};

}
