#include "QuillonLib/Model/KanteloModel/SharedText.h"

#include <mutex>
#include <set>

namespace Quillon::KanteloModel {

using namespace Zorlin;

namespace {

struct Texts {
    std::mutex mutex;
    std::set<String, std::less<>> texts;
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
    if (text.empty())
        return;
    Texts& texts = getTexts();
    const std::scoped_lock lock(texts.mutex);
    auto found = texts.texts.find(std::string_view(text));
    if (found == texts.texts.end())
        found = texts.texts.emplace(text).first;
    m_text = &*found;
}

const String& SharedText::Get() const
{
    static const String empty;
    return m_text ? *m_text : empty;
}

}
