#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <vector>

// What other programs put on the clipboard, made for the clipboard tests.

// Encoded bytes of a w x h image of one opaque colour (0xRRGGBB).
inline std::vector<uint8_t> EncodedImage(const char* type, int width, int height, uint32_t rgb) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, rgb << 8 | 0xFF);
    gchar* buffer = nullptr;
    gsize length = 0;
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, type, nullptr, nullptr));
    std::vector<uint8_t> bytes(buffer, buffer + length);
    g_free(buffer);
    g_object_unref(pixbuf);
    return bytes;
}

inline uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header announces side x side pixels, followed by the start of its data.
inline std::vector<uint8_t> HugePngHeader(uint32_t side) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int shift : {24, 16, 8, 0})
            png.push_back(uint8_t(side >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0})
        png.push_back(b);
    uint32_t crc = Crc32(png.data() + 12, 17);
    for (int shift : {24, 16, 8, 0})
        png.push_back(uint8_t(crc >> shift));
    for (uint8_t b : std::initializer_list<uint8_t>{0, 0, 0x10, 0, 'I', 'D', 'A', 'T'})
        png.push_back(b);
    png.resize(png.size() + 64, 0);
    return png;
}
