#pragma once
// Layered PSD files built byte by byte for the import tests: records,
// channels in each compression, sections and whole files.
#include "formats/PsdTestSupport.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace psdfiles {

// A sample of channel data at a column and row of the record's rectangle.
using Samples = std::function<uint8_t(int x, int y)>;

// A zlib stream holding the bytes in stored (not deflated) blocks.
inline std::string StoredZlib(const std::string& data)
{
    PsdBytes z;
    z.u8(0x78).u8(0x01);
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(data.size() - at, 65535);
        const bool last = at + n == data.size();
        z.u8(last ? 1 : 0).u8(uint32_t(n) & 0xFF).u8(uint32_t(n) >> 8);
        z.u8(~uint32_t(n) & 0xFF).u8((~uint32_t(n) >> 8) & 0xFF).raw(data.substr(at, n));
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return z.u32(b << 16 | a).b;
}

// Rows of w samples, 8 or 16 bits (the sample is the high byte).
inline std::string RawRows(int w, int h, int depth, const Samples& s)
{
    std::string rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rows.push_back(char(s(x, y)));
            if (depth == 16)
                rows.push_back(char(0x5A));
        }
    return rows;
}

// Each row's difference from the sample before it, as ZIP with prediction stores it.
inline std::string Predicted(const std::string& rows, int w, int depth)
{
    std::string out = rows;
    const size_t rowBytes = size_t(w) * size_t(depth / 8);
    for (size_t r = 0; r + rowBytes <= rows.size(); r += rowBytes) {
        if (depth == 8) {
            for (size_t i = rowBytes; i-- > 1;)
                out[r + i] = char(uint8_t(rows[r + i]) - uint8_t(rows[r + i - 1]));
        } else {
            for (size_t i = rowBytes / 2; i-- > 1;) {
                const auto v = [&](size_t k) { return uint16_t(uint8_t(rows[r + 2 * k]) << 8 | uint8_t(rows[r + 2 * k + 1])); };
                const uint16_t d = uint16_t(v(i) - v(i - 1));
                out[r + 2 * i] = char(d >> 8);
                out[r + 2 * i + 1] = char(d);
            }
        }
    }
    return out;
}

// PackBits of each row as literal packets (counted in bytes at every
// depth, as writers pack), with the row table first.
inline std::string PackedRows(int w, int h, int depth, const Samples& s)
{
    const std::string raw = RawRows(w, h, depth, s);
    const size_t rowBytes = size_t(w) * size_t(depth / 8);
    PsdBytes table, data;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (size_t at = 0; at < rowBytes; at += 128) {
            const size_t n = std::min<size_t>(128, rowBytes - at);
            row.push_back(char(n - 1));
            row += raw.substr(size_t(y) * rowBytes + at, n);
        }
        table.u16(uint32_t(row.size()));
        data.raw(row);
    }
    return table.b + data.b;
}

// A channel's data after its compression field, in one compression.
inline std::string ChannelData(int compression, int w, int h, int depth, const Samples& s)
{
    const std::string raw = RawRows(w, h, depth, s);
    switch (compression) {
    case 1:
        return PackedRows(w, h, depth, s);
    case 2:
        return StoredZlib(raw);
    case 3:
        return StoredZlib(Predicted(raw, w, depth));
    default:
        return raw;
    }
}

struct Channel {
    int16_t id = 0;
    uint16_t compression = 0;
    std::string data; // after the compression field
    // The stored length when set, else the data's own.
    int64_t length = -1;
};

struct Record {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<Channel> channels;
    std::string key = "norm";
    uint8_t opacity = 255;
    uint8_t flags = 0;
    std::string name;
    std::string blocks; // additional layer information after the name
};

inline std::string Block(const char* key, const std::string& data)
{
    return PsdBytes().code("8BIM").code(key).section(data).b;
}

inline std::string Luni(const std::u16string& name) { return Block("luni", PsdBytes().unicode(name).b); }

inline std::string Lsct(uint32_t type, const char* key = "pass")
{
    return Block("lsct", PsdBytes().u32(type).code("8BIM").code(key).b);
}

// Channels of a record over its rectangle, one per id, all in one compression.
inline std::vector<Channel> Channels(const Record& r, std::initializer_list<int16_t> ids, int compression, int depth,
                                     const Samples& s)
{
    std::vector<Channel> channels;
    for (int16_t id : ids)
        channels.push_back({id, uint16_t(compression),
                            ChannelData(compression, r.right - r.left, r.bottom - r.top, depth,
                                        [&](int x, int y) { return uint8_t(s(x, y) + 40 * (id + 1)); })});
    return channels;
}

// The layer and mask section (its length included) of the records; a
// negative count says that the merged image has transparency.
inline std::string LayerSection(const std::vector<Record>& records, bool negativeCount = false)
{
    PsdBytes info;
    const int n = int(records.size());
    info.u16(uint32_t(negativeCount ? -n : n) & 0xFFFF);
    for (const Record& r : records) {
        info.u32(uint32_t(r.top)).u32(uint32_t(r.left)).u32(uint32_t(r.bottom)).u32(uint32_t(r.right));
        info.u16(uint32_t(r.channels.size()));
        for (const Channel& c : r.channels)
            info.u16(uint16_t(c.id)).u32(uint32_t(c.length >= 0 ? c.length : int64_t(c.data.size() + 2)));
        info.code("8BIM").code(r.key.c_str()).u8(r.opacity).u8(0).u8(r.flags).u8(0);
        PsdBytes extra;
        extra.u32(0).u32(0).u8(uint32_t(r.name.size())).raw(r.name);
        while ((extra.b.size() - 8) % 4)
            extra.u8(0);
        extra.raw(r.blocks);
        info.section(extra.b);
    }
    for (const Record& r : records)
        for (const Channel& c : r.channels)
            info.u16(c.compression).raw(c.data);
    PsdBytes section;
    section.section(info.b).u32(0);
    return PsdBytes().section(section.b).b;
}

// A whole file: header, no colour data, the resources section's bytes, the
// layer and mask section (its length included) and the merged image.
inline std::string File(uint32_t channels, uint32_t h, uint32_t w, uint32_t depth, uint32_t mode,
                        const std::string& resources, const std::string& layers, const std::string& merged,
                        uint32_t version = 1)
{
    return PsdHeader(channels, h, w, depth, mode, version).u32(0).section(resources).raw(layers).raw(merged).b;
}

// A raw merged image of the channels (compression field included).
inline std::string RawMerged(int channels, int w, int h, int depth, const Samples& s)
{
    std::string out = PsdBytes().u16(0).b;
    for (int c = 0; c < channels; ++c)
        out += RawRows(w, h, depth, [&](int x, int y) { return uint8_t(s(x, y) + 50 * c); });
    return out;
}

} // namespace psdfiles
