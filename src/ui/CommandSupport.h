#pragma once
#include "framework/gCCmdTarget.h"
#include <cstdint>

// What the command families share: the backbone data they read and set,
// and the records that second-tier commands take by address.
namespace commands {

// The number as the value of the set, in the size argument (the way layer
// indices, layer kinds and mode numbers travel).
inline int SetNumber(int id, int64_t number)
{
    return gCCmdTarget::SetBackboneData(id, nullptr, number);
}

// The record's address as the value of the set or the get.
template <class T> int SetRecord(int id, const T& record)
{
    return gCCmdTarget::SetBackboneData(id, &record, int64_t(sizeof record));
}
template <class T> int GetRecord(int id, T& record)
{
    return gCCmdTarget::GetBackboneData(id, &record, int64_t(sizeof record));
}

// An int32 the backbone answers, 0 when it answers nothing.
inline int32_t GetInt(int id)
{
    int32_t value = 0;
    (void)GetRecord(id, value);
    return value;
}

// The record a second-tier command's value points to, or null for 0.
template <class T> T* Pointee(int64_t value)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(value));
}
template <class T> int64_t AddressOf(T& record)
{
    return int64_t(reinterpret_cast<intptr_t>(&record));
}

// The active layer's index (0 without a painting): the layer a layer
// command is for.
inline int32_t CurrentLayer()
{
    return GetInt(int(0xFF001004));
}

} // namespace commands
