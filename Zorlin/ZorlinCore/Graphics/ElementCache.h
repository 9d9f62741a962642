#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/GroupElement.h"

#include <functional>
#include <vector>

namespace Zorlin {

/// Reusable drawing elements for a figure that shows a varying number of them. An update pass calls Resize and
/// HideAll, sets up and Shows the elements that it needs, and ends with ApplyVisibility, which marks only those
/// elements as changed whose visibility really differs from the last pass.
template <typename Element>
class GroupElement::ElementCache {
public:
    using Initializer = std::function<void(const Ptr<Element>&)>;

    /// New elements are handed to `initializer`, then added to `owner`. Either may be empty.
    explicit ElementCache(Ptr<GroupElement> owner = {}, Initializer initializer = {})
        : m_initializer(std::move(initializer))
        , m_owner(std::move(owner))
    {
    }
    ElementCache(const ElementCache&) = delete;
    ElementCache& operator=(const ElementCache&) = delete;
    ~ElementCache() { SetOwner(nullptr); }

    void SetInitializer(Initializer initializer) { m_initializer = std::move(initializer); }

    /// Moves the elements made so far to the new owner.
    void SetOwner(Ptr<GroupElement> owner)
    {
        if (owner == m_owner)
            return;
        for (const Entry& entry : m_entries) {
            if (m_owner && entry.element->GetParent() == m_owner.Get())
                m_owner->Remove(entry.element);
            if (owner)
                owner->Add(entry.element);
        }
        m_owner = std::move(owner);
    }

    int Count() const { return m_entries.Count(); }

    /// Grows to `count` elements, the new ones hidden. It never shrinks.
    void Resize(int count)
    {
        while (Count() < count) {
            auto element = MakePtr<Element>();
            element->SetVisible(false);
            if (m_initializer)
                m_initializer(element);
            if (m_owner)
                m_owner->Add(element);
            m_entries.Add({std::move(element)});
        }
    }

    const Ptr<Element>& At(int index) const
    {
        if (!m_entries.IsValidIndex(index))
            ZORLIN_THROW(OutOfRangeException("Element cache"));
        return m_entries[index].element;
    }

    void HideAll()
    {
        for (Entry& entry : m_entries)
            entry.visible = false;
    }

    /// An index without an element is ignored.
    void Show(int index)
    {
        if (m_entries.IsValidIndex(index))
            m_entries[index].visible = true;
    }

    /// Resize as far as needed, Show and At in one.
    Element& Use(int index)
    {
        Resize(index + 1);
        Show(index);
        return *At(index);
    }

    void ApplyVisibility()
    {
        for (const Entry& entry : m_entries)
            entry.element->SetVisible(entry.visible);
    }

private:
    struct Entry {
        Ptr<Element> element;
        bool visible = false;
    };

    Initializer m_initializer;
    Ptr<GroupElement> m_owner;
    List<Entry> m_entries;
};

}
