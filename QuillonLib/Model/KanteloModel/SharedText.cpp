#include "QuillonLib/Model/KanteloModel/SharedText.h"

#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Quillon::KanteloModel {

using namespace Zorlin;

namespace {

/// The texts by their numbers, in blocks that double in size: block b holds the numbers from 2^b to 2^(b+1) - 1. Blocks
/// are only added, and never move, so a text is read without the lock while another thread adds one: a thread reads
/// only numbers that were made before they reached it, and with them the block and the text.
class Texts {
public:
    std::uint32_t Find(StringRef text)
    {
        const std::scoped_lock lock(m_mutex);
        if (const auto found = m_numbers.find(std::string_view(text)); found != m_numbers.end())
            return found->second;
        return add(text);
    }

    const String& Get(std::uint32_t number) const
    {
        const auto block = static_cast<std::size_t>(std::bit_width(number) - 1);
        return m_blocks[block][number - (std::uint32_t{1} << block)];
    }

private:
    static constexpr std::size_t BlockCount = std::numeric_limits<std::uint32_t>::digits;

    std::uint32_t add(StringRef text)
    {
        if (m_count == std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("Too many different texts of predictions");
        const std::uint32_t number = m_count + 1;
        const auto block = static_cast<std::size_t>(std::bit_width(number) - 1);
        const std::uint32_t first = std::uint32_t{1} << block;
        if (number == first)
            m_blocks[block] = std::make_unique<String[]>(first);
        String& stored = m_blocks[block][number - first];
        stored = String(text);
        // The key views the stored text, which stays where it is, its bytes too.
        m_numbers.emplace(std::string_view(stored), number);
        m_count = number;
        return number;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string_view, std::uint32_t> m_numbers;
    std::uint32_t m_count = 0;
    std::array<std::unique_ptr<String[]>, BlockCount> m_blocks;
};

Texts& getTexts()
{
    // Never destroyed: a symbol may outlive the statics.
    static Texts* texts = new Texts;
    return *texts;
}

}

SharedText::SharedText(StringRef text)
{
    if (!text.empty())
        m_number = getTexts().Find(text);
}

const String& SharedText::Get() const
{
    static const String empty;
    return m_number ? getTexts().Get(m_number) : empty;
}

}
