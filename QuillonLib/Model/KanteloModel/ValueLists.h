#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon::KanteloModel {

template <typename T>
Zorlin::Property::Value WriteList(const Zorlin::List<T>& list)
{
    Zorlin::Property::ValueArray values;
    values.reserve(list.size());
    for (const T& element : list)
        values.push_back(element.ToValue());
    return values;
}

/// A missing list is an empty one; any other value that holds no elements throws Zorlin::InvalidOperationException.
template <typename T>
Zorlin::List<T> ReadList(const Zorlin::Property::Value& values)
{
    const std::size_t count = values.IsNull() ? 0 : values.Size();
    Zorlin::List<T> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.Add(T::FromValue(values[i]));
    return list;
}

}
