/*
 * Builds a value array by calling ToValue on each item in order; an empty list gives an empty
 * array.
 */
#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"

namespace Ostrel {

template <typename Item>
Zorlin::Property::Value ToValueArray(const Zorlin::List<Item>& items)
{
    Zorlin::Property::ValueArray values;
    values.reserve(items.size());
    for (const Item& item : items)
        values.push_back(item.ToValue());
    return values;
}

}
