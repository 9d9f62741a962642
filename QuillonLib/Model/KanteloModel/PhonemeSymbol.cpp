/*
 * Keeps one shared copy of each phoneme name in a set behind a mutex, so that symbols compare by
 * pointer and read their name without locking.
 */
#include "QuillonLib/Model/KanteloModel/PhonemeSymbol.h"

#include <mutex>
#include <set>

namespace Quillon::KanteloModel {

using namespace Zorlin;

namespace {

struct Names {
    std::mutex mutex;
    std::set<String, std::less<>> names;
};

Names& getNames()
{
    // Never destroyed: a symbol may outlive the statics.
    static Names* names = new Names;
    return *names;
}

}

PhonemeSymbol::PhonemeSymbol(StringRef name)
{
    if (name.empty())
        return;
    Names& names = getNames();
    const std::scoped_lock lock(names.mutex);
    auto found = names.names.find(std::string_view(name));
    if (found == names.names.end())
        found = names.names.emplace(name).first;
    // The elements of a std::set do not move when others are added, and none is erased here, so
    // the address stays good after the lock is released.
    m_name = &*found;
}

const String& PhonemeSymbol::Get() const
{
    static const String empty;
    return m_name ? *m_name : empty;
}

}
