#pragma once
// Big-endian PSD pieces for the PSD tests: headers, sections and layer
// records built byte by byte, so that damaged files show their fault.
#include <cstdint>
#include <string>

struct PsdBytes {
    std::string b;

    PsdBytes& u8(uint32_t v)
    {
        b.push_back(char(v));
        return *this;
    }
    PsdBytes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    PsdBytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    PsdBytes& code(const char* c) { return raw(std::string(c, 4)); }
    PsdBytes& raw(const std::string& s)
    {
        b += s;
        return *this;
    }
    PsdBytes& dbl(double v)
    {
        uint64_t bits = 0;
        __builtin_memcpy(&bits, &v, 8);
        return u32(uint32_t(bits >> 32)).u32(uint32_t(bits));
    }
    // A section: its 32-bit length, then its bytes.
    PsdBytes& section(const std::string& s) { return u32(uint32_t(s.size())).raw(s); }
    PsdBytes& unicode(const std::u16string& s)
    {
        u32(uint32_t(s.size()));
        for (char16_t c : s)
            u16(c);
        return *this;
    }
};

// The 26-byte header and empty colour mode data and resources.
inline PsdBytes PsdHeader(uint32_t nChannels, uint32_t nHeight, uint32_t nWidth, uint32_t nDepth, uint32_t nMode,
                          uint32_t nVersion = 1)
{
    PsdBytes p;
    p.code("8BPS").u16(nVersion).u32(0).u16(0).u16(nChannels).u32(nHeight).u32(nWidth).u16(nDepth).u16(nMode);
    return p;
}
