#pragma once

#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <memory>
#include <mutex>
#include <new>

namespace Quillon {

/// The sentences that name the sounds that could not be played, and why, gathered from any thread in the order in
/// which they came, each once.
class SoundTroubles {
public:
    void Add(const Zorlin::String& sentence)
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_sentences.Contains(sentence))
            m_sentences.Add(sentence);
    }

    /// Empty when there were none.
    Zorlin::String Describe() const
    {
        const std::scoped_lock lock(m_mutex);
        Zorlin::String text;
        for (const Zorlin::String& sentence : m_sentences)
            text += sentence;
        return text;
    }

private:
    mutable std::mutex m_mutex;
    Zorlin::List<Zorlin::String> m_sentences;
};

/// Runs `decode`, the decoding of `file` to be played as a `kind` of sound, and adds to `troubles`, when given, a
/// sound too long or without the memory to decode it; whatever else it throws goes on. Answers whether `decode`
/// ended without such a trouble.
template <typename Decode>
bool TellTroubleOf(
    const std::shared_ptr<SoundTroubles>& troubles, Zorlin::StringRef kind, const Zorlin::Path& file, Decode decode)
{
    Zorlin::String sentence;
    try {
        decode();
        return true;
    } catch (const SoundTooLongException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        sentence = exception.what();
    } catch (const std::bad_alloc& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        sentence = DescribeSoundWithoutMemory(kind, file.GetFileName());
    }
    if (troubles)
        troubles->Add(sentence);
    return false;
}

}
