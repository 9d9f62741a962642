#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"

// Lists of records that have a value form: a ToValue and, for reading, a static FromValue.
namespace Zorlin::Property {

template <typename Record>
Value ToValueArray(const List<Record>& records)
{
    ValueArray values;
    values.reserve(records.size());
    for (const Record& record : records)
        values.push_back(record.ToValue());
    return values;
}

/// A missing list is an empty one; any other value that holds no elements throws InvalidOperationException.
template <typename Record>
List<Record> FromValueArray(const Value& values)
{
    const std::size_t count = values.IsNull() ? 0 : values.Size();
    List<Record> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        records.Add(Record::FromValue(values[i]));
    return records;
}

}
