#pragma once
#include <cstdint>

namespace platform {

// Cairo wants premultiplied alpha; the framework's pixels are straight.
inline uint32_t Premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255)
        return p;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
}

} // namespace platform
