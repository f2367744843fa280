#pragma once
#include <cstdint>
#include <cstring>

// A number on the backbone bus: the address of a 32-bit or a 64-bit
// integer, told apart by the record's size. False without one.
inline bool ReadBusInteger(const void* data, int64_t size, int64_t& value)
{
    if (!data || size < int64_t(sizeof(int32_t)))
        return false;
    if (size >= int64_t(sizeof(int64_t))) {
        std::memcpy(&value, data, sizeof value);
        return true;
    }
    int32_t narrow = 0;
    std::memcpy(&narrow, data, sizeof narrow);
    value = narrow;
    return true;
}

// The record at the address when it is at least as large as T, else null.
template <class T> T* BusRecord(const void* data, int64_t size)
{
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
}

// Exchanges one value with the bus: a get writes it to the record, a set
// reads the record into it. False without a record of the size.
template <class T> bool ExchangeBusValue(const void* data, int64_t size, int set, T& value)
{
    T* record = BusRecord<T>(data, size);
    if (!record)
        return false;
    if (set)
        value = *record;
    else
        *record = value;
    return true;
}
