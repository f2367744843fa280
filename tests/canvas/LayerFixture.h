#pragma once
// What the layer tests share: the class-wide layer state put back after
// each test, a module that records the data the layers send and answers
// the backbone's questions, cells set and read by position, and records
// put together by hand.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerLoadContext.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellTile.h"

namespace layertest {

// Records every data id sent to it; answers the paper texture question for
// one address and hands out a canvas settings record.
class CRecordingModule : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        m_aIds.push_back(uint32_t(id));
        if (uint32_t(id) == uint32_t(CLayer::kDataIsPaperTexture) && size >= 12) {
            auto* p = static_cast<uint8_t*>(const_cast<void*>(data));
            uint64_t address;
            std::memcpy(&address, p, 8);
            const int32_t fHeld = m_nHeldAddress != 0 && address == m_nHeldAddress;
            std::memcpy(p + 8, &fHeld, 4);
        }
        return m_nReply;
    }
    bool Saw(uint32_t id) const
    {
        for (uint32_t seen : m_aIds)
            if (seen == id)
                return true;
        return false;
    }

    std::vector<uint32_t> m_aIds;
    uint64_t m_nHeldAddress = 0;
    int m_nReply = 0;
};

// Puts the class-wide layer state back and detaches the modules.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLayerBase::m_nNextLayerUID = 1;
        CLayerBase::m_fGenEvenUID = 0;
    }
    void TearDown() override
    {
        CLayerBase::m_nNextLayerUID = m_nNext;
        CLayerBase::m_fGenEvenUID = m_fEven;
        CLayerBase::m_fOverrideOwned = 0;
        CLayerBase::m_fLoadingCollab = 0;
        CLayerLoadContext::m_nLoadingLayer = -1;
        CLayerLoadContext::m_nUnpersistFileVersion = 0;
        CLayerLoadContext::m_rScriptLoadScale = 1.0f;
        gCCmdTarget::SetUIModule(nullptr);
        gCCmdTarget::SetBackboneModule(nullptr);
    }

    uint32_t m_nNext = CLayerBase::m_nNextLayerUID;
    int32_t m_fEven = CLayerBase::m_fGenEvenUID;
};

inline CPaintCell& CellAt(CLayer& layer, int32_t x, int32_t y)
{
    CPaintCellMap& map = layer.m_Cells;
    CPaintCell* pCells = map.GetTile(map.SlotOf(x, y), 0)->Cells();
    return pCells[(y % CPaintCellMap::kTileSide) * CPaintCellMap::kTileSide + x % CPaintCellMap::kTileSide];
}

inline CPaintCell Cell(uint32_t colour, uint16_t height, uint8_t glossWet = 0, uint8_t metallic = 0)
{
    return CPaintCell{colour, height, glossWet, metallic};
}

// Every cell of the layer set to the cell.
inline void FillLayer(CLayer& layer, const CPaintCell& cell)
{
    for (int32_t y = 0; y < layer.Height(); ++y)
        for (int32_t x = 0; x < layer.Width(); ++x)
            CellAt(layer, x, y) = cell;
}

// A little-endian byte string put together field by field.
class CBytes {
public:
    CBytes& U32(uint32_t v) { return Raw(&v, 4); }
    CBytes& I32(int32_t v) { return Raw(&v, 4); }
    CBytes& I64(int64_t v) { return Raw(&v, 8); }
    CBytes& F32(float v) { return Raw(&v, 4); }
    CBytes& Raw(const void* p, size_t n)
    {
        m_s.append(static_cast<const char*>(p), n);
        return *this;
    }
    CBytes& Add(const CBytes& other) { return Raw(other.m_s.data(), other.m_s.size()); }
    // A block: the tag, the payload's length and the payload.
    CBytes& Block(uint32_t tag, const CBytes& payload) { return U32(tag).I64(int64_t(payload.Size())).Add(payload); }
    CBytes& IntField(uint32_t tag, int32_t v) { return Block(tag, CBytes().I32(v)); }
    size_t Size() const { return m_s.size(); }
    const std::string& Text() const { return m_s; }

private:
    std::string m_s;
};

inline void Fill(gCMemFile& file, const std::string& bytes)
{
    file.SetLength(0);
    file.WriteBlock(bytes.data(), static_cast<long long>(bytes.size()));
    file.SetFilePos(0);
}

inline std::string BytesOf(gCMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// Reads the whole stream into the layer from its start.
inline int LoadAll(CLayerBase& layer, gCMemFile& file)
{
    file.SetFilePos(0);
    return layer.LoadLayerData(file, file.Length(), nullptr);
}

inline int LoadBytes(CLayerBase& layer, const std::string& bytes)
{
    gCMemFile file;
    Fill(file, bytes);
    return LoadAll(layer, file);
}

// Walks the blocks of a run, stepping into containers: visit(tag, position
// of the payload, length) until it returns true.
template <class F>
void WalkBlocks(const std::string& bytes, F visit)
{
    size_t p = 0;
    while (p + 12 <= bytes.size()) {
        uint32_t tag;
        int64_t length;
        std::memcpy(&tag, bytes.data() + p, 4);
        std::memcpy(&length, bytes.data() + p + 4, 8);
        if (visit(tag, p + 12, length))
            return;
        const bool fContainer = tag == CLayerBase::kTagPaintLayerBlock || tag == CLayerBase::kTagLayerRecord ||
                                tag == CLayerBase::kTagGroupRecord || tag == CLayerBase::kTagExtraRecord;
        p += 12 + (fContainer ? 0 : size_t(length));
    }
}

// The tags of the blocks in order.
inline std::vector<uint32_t> TagsOf(const std::string& bytes)
{
    std::vector<uint32_t> tags;
    WalkBlocks(bytes, [&](uint32_t tag, size_t, int64_t) {
        tags.push_back(tag);
        return false;
    });
    return tags;
}

// The payload of the first block with the tag.
inline std::string PayloadOf(const std::string& bytes, uint32_t wanted)
{
    std::string payload;
    WalkBlocks(bytes, [&](uint32_t tag, size_t at, int64_t length) {
        if (tag == wanted)
            payload = bytes.substr(at, size_t(length));
        return tag == wanted;
    });
    return payload;
}

} // namespace layertest
