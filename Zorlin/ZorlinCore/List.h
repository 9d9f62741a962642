#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Zorlin {

namespace Detail {
[[noreturn]] void ThrowOutOfRange(const char* message);
}

/// A standard vector with checked, int-indexed editing. A bad index throws OutOfRangeException.
template <typename T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;

    List() = default;
    List(std::vector<T> elements)
        : std::vector<T>(std::move(elements))
    {
    }

    int Count() const { return static_cast<int>(this->size()); }
    bool IsEmpty() const { return this->empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }

    void Add(T element) { this->push_back(std::move(element)); }

    /// Inserts before `index`; the element count appends.
    void Insert(int index, T element)
    {
        if (index < 0 || index > Count())
            Detail::ThrowOutOfRange("index out of range");
        this->insert(this->begin() + index, std::move(element));
    }

    void RemoveAt(int index)
    {
        if (!IsValidIndex(index))
            Detail::ThrowOutOfRange("index out of range");
        this->erase(this->begin() + index);
    }

    void RemoveRange(int start, int count)
    {
        if (!IsValidIndex(start))
            Detail::ThrowOutOfRange("start is out of range");
        if (count < 0 || count > Count() - start)
            Detail::ThrowOutOfRange("end is out of range");
        this->erase(this->begin() + start, this->begin() + start + count);
    }

    /// Removes every equal element and tells whether there was one.
    /// The argument is a copy because it may be one of the elements that move.
    template <typename Key = T>
    bool Remove(Key element)
    {
        return std::erase(*this, element) > 0;
    }

    template <typename Predicate>
    bool RemoveIf(Predicate predicate)
    {
        return std::erase_if(*this, predicate) > 0;
    }

    /// The index of the first equal element, or -1.
    template <typename Key = T>
    int IndexOf(const Key& element) const
    {
        const auto found = std::find(this->begin(), this->end(), element);
        return found == this->end() ? -1 : static_cast<int>(found - this->begin());
    }

    template <typename Key = T>
    bool Contains(const Key& element) const
    {
        return IndexOf(element) >= 0;
    }
};

}
