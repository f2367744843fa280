#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

// What the image file tests share: bytes into and out of memory files, the
// pixels of images as plain vectors, and small painted fixtures.

inline void Load(gCMemFile& f, const std::string& bytes)
{
    ASSERT_EQ(f.WriteBlock(bytes.data(), (long long)bytes.size()), 0);
    ASSERT_EQ(f.Rewind(), 0);
}

inline std::string BytesOf(const gCMemFile& f)
{
    return f.Data() ? std::string(reinterpret_cast<const char*>(f.Data()), size_t(f.GetSize())) : std::string();
}

// The pixels row by row, without the rows' padding: 32-bit words or bytes.
template <class Image>
auto Pixels(Image& image)
{
    using Value = std::conditional_t<sizeof(typename Image::Pixel) == 4, uint32_t, uint8_t>;
    void* p = nullptr;
    std::vector<Value> out;
    if (image.Lock(p) || !p)
        return out;
    out.resize(size_t(image.Width()) * size_t(image.Height()));
    for (int32_t y = 0; y < image.Height(); ++y)
        std::memcpy(&out[size_t(y) * size_t(image.Width())], static_cast<const uint8_t*>(p) + size_t(y) * image.RowBytes(),
                    size_t(image.Width()) * sizeof(Value));
    return out;
}

// Fills an image row by row from the values (as many as it has pixels).
template <class Image, class Value>
void SetPixels(Image& image, const std::vector<Value>& values)
{
    void* p = nullptr;
    ASSERT_EQ(image.Lock(p), 0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(values.size(), size_t(image.Width()) * size_t(image.Height()));
    for (int32_t y = 0; y < image.Height(); ++y)
        std::memcpy(static_cast<uint8_t*>(p) + size_t(y) * image.RowBytes(), &values[size_t(y) * image.Width()],
                    size_t(image.Width()) * sizeof(Value));
}

inline gCString Text(const char* s)
{
    gCString t;
    t.CopyString(s);
    return t;
}
