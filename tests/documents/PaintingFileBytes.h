#pragma once
// Painting files built byte by byte for the reader tests, and files on disk.
#include "base/gCString.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV3ProjectIO.h"
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace paintingbytes {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    to.insert(to.end(), b, b + n);
}

template <class T> void AppendValue(Bytes& to, T v) { Append(to, &v, sizeof v); }

// A tagged block {uint32 tag, int64 length, payload}.
inline Bytes Block(uint32_t tag, const Bytes& payload)
{
    Bytes block;
    AppendValue(block, tag);
    AppendValue(block, int64_t(payload.size()));
    Append(block, payload.data(), payload.size());
    return block;
}

template <class T> Bytes ValueBlock(uint32_t tag, T v)
{
    Bytes payload;
    AppendValue(payload, v);
    return Block(tag, payload);
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        Append(all, part.data(), part.size());
    return all;
}

inline Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline gCString Text(const std::string& s)
{
    gCString text;
    text.CopyStringUtf8(s);
    return text;
}

// A document head of the size (its text "x", 0-terminated UTF-16).
inline Bytes DocumentHead(int32_t width, int32_t height)
{
    Bytes payload = {'x', 0, 0, 0};
    AppendValue(payload, width);
    AppendValue(payload, height);
    return Block(CPV3ProjectIO::kTagDocumentHead, payload);
}

// The top-level blocks of a painting of head bytes, each whole (header and
// payload), in their order; empty when a block runs past the end.
struct SFileBlock {
    uint32_t tag;
    Bytes bytes;
    bool operator==(const SFileBlock&) const = default;
};
inline std::vector<SFileBlock> BlocksOf(const Bytes& file, size_t head = 46)
{
    std::vector<SFileBlock> blocks;
    for (size_t at = head; at + 12 <= file.size();) {
        uint32_t tag = 0;
        int64_t length = 0;
        std::memcpy(&tag, &file[at], 4);
        std::memcpy(&length, &file[at + 4], 8);
        if (length < 0 || uint64_t(length) > file.size() - at - 12)
            return {};
        const size_t end = at + 12 + size_t(length);
        blocks.push_back(SFileBlock{tag, Bytes(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(end))});
        at = end;
    }
    return blocks;
}

// Every cell of a paint layer, row by row; empty for other entries.
inline bool SameCells(const std::vector<CPaintCell>& a, const std::vector<CPaintCell>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CPaintCell)) == 0;
}

inline std::vector<CPaintCell> CellsOf(CLayerBase* entry)
{
    auto* layer = dynamic_cast<CLayer*>(entry);
    if (!layer)
        return {};
    CLayerBase::CTmpLayerLoader loader(layer);
    std::vector<CPaintCell> cells;
    CPaintCellNav nav(&layer->m_Cells, nullptr);
    for (int32_t y = 0; y < layer->Height(); ++y)
        for (int32_t x = 0; x < layer->Width(); ++x) {
            const CPaintCell* p = nav.PeekCell(x, y);
            cells.push_back(p ? *p : CPaintCell{});
        }
    return cells;
}

} // namespace paintingbytes
