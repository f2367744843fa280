#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Records kept as their fixed fields packed one after another (in memory
// order, so little-endian here), the rest zero: fields(visit) calls visit
// on each field in order.
template <size_t N, class TFields>
void PackFields(uint8_t (&bytes)[N], TFields&& fields)
{
    std::memset(bytes, 0, N);
    uint8_t* p = bytes;
    fields([&p](const auto& v) {
        std::memcpy(p, &v, sizeof v);
        p += sizeof v;
    });
}

template <size_t N, class TFields>
void UnpackFields(const uint8_t (&bytes)[N], TFields&& fields)
{
    const uint8_t* p = bytes;
    fields([&p](auto& v) {
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
    });
}
