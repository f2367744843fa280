#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Gradient files of the other program's format, written byte by byte.
namespace gradient_test {

// Big-endian bytes of the '8BGR' format, written as its layout describes.
struct BE {
    std::vector<unsigned char> b;
    BE& u8(unsigned v) { b.push_back(uint8_t(v)); return *this; }
    BE& u16(unsigned v) { return u8(v >> 8).u8(v); }
    BE& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    BE& code(const char* c) { for (int i = 0; i < 4; ++i) u8(uint8_t(c[i])); return *this; }
    BE& dbl(double d)
    {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        return u32(uint32_t(v >> 32)).u32(uint32_t(v));
    }
    BE& uni(const std::u16string& s) { u32(uint32_t(s.size())); for (char16_t c : s) u16(c); return *this; }
    // A key: 0 and a 4-byte identifier.
    BE& key(const char* c) { return u32(0).code(c); }
    BE& item(const char* k, const char* type) { return key(k).code(type); }
    BE& object(const char* cls, uint32_t n) { return uni(u"").key(cls).u32(n); }
    BE& start(unsigned version) { return code("8BGR").u16(version); }
};

// A version 3 gradient with the name bytes, one colour stop and one
// transparency stop.
inline void V3Gradient(BE& be, const std::string& name, unsigned model, const unsigned c[4], unsigned type)
{
    be.u8(unsigned(name.size()));
    for (char ch : name)
        be.u8(uint8_t(ch));
    be.u16(1).u32(2048).u32(25).u16(model).u16(c[0]).u16(c[1]).u16(c[2]).u16(c[3]).u16(type);
    be.u16(1).u32(5000).u32(50).u16(51);
    be.u32(0).u16(0);
}

// Writes a file of the older layout holding gradients of the names, the
// n-th with one grey colour stop at (n + 1) / 4 and one opaque
// transparency stop at the end: the path.
inline std::string WriteV3File(const std::string& path, const std::vector<std::string>& names)
{
    BE be;
    be.start(3).u16(unsigned(names.size()));
    for (size_t n = 0; n < names.size(); ++n) {
        be.u8(unsigned(names[n].size()));
        for (char ch : names[n])
            be.u8(uint8_t(ch));
        be.u16(1).u32(uint32_t(1024 * (n + 1))).u32(50).u16(0).u16(30000).u16(30000).u16(30000).u16(0).u16(0);
        be.u16(1).u32(4096).u32(50).u16(255);
        be.u32(0).u16(0);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(be.b.data()), std::streamsize(be.b.size()));
    return path;
}

} // namespace gradient_test
