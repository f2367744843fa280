#pragma once
#include <cstdint>
#include <memory>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "raster/CGaussianPyramid.h"

class CImageBase;
class gCStream;

// One picture of a sticker sheet: up to eight maps in two layers, the upper
// (slots 0 to 3) over the base (slots 4 to 7), each a colour map (32-bit)
// then a height, gloss and metallic map (8-bit); where it sits on its sheet;
// and a Gaussian pyramid of every map so that it draws small without
// aliasing. Stored as one record inside its sheet.
class CSticker : public gCBaseObject {
public:
    static constexpr int kSlots = 8;
    static constexpr int kUpperColour = 0, kUpperHeight = 1, kUpperGloss = 2, kUpperMetallic = 3;
    static constexpr int kBaseColour = 4, kBaseHeight = 5, kBaseGloss = 6, kBaseMetallic = 7;
    // The depth of a slot's map (32 bits for the colour maps, else 8), and
    // a new map of that depth.
    static int SlotBits(int slot);
    static std::unique_ptr<CImageBase> NewSlotImage(int slot, int32_t width, int32_t height);
    static constexpr uint32_t kTagRecord = 0xff003c40;
    static constexpr uint32_t kTagFirstImage = 0xff003c41;
    static constexpr uint32_t kTagPosition = 0xff003c49;
    // The largest map side read from outside and the most pixels of one
    // map: a sticker sheet comes from files, packages and peers.
    static constexpr int32_t kMaxMapSide = 8192;
    static constexpr int64_t kMaxMapPixels = int64_t(4096) * 4096;

    CSticker();
    ~CSticker();
    CSticker(const CSticker&) = delete;
    CSticker& operator=(const CSticker&) = delete;

    void Reset();
    // Takes the image into the slot, converted to the slot's depth: 0, 6 for
    // a bad slot or an image without pixels (nothing changes), 5 when the
    // converted image cannot be made. The image is the sticker's on success.
    int SetImage(int slot, CImageBase* pImage);
    int PrepareHelperMaps();
    int AlphaTest(gCPoint point, unsigned threshold) const;
    int HasColourMap() const;

    int SaveData(gCStream& stream) const;
    // One record at the stream's position, total bytes with its header.
    int LoadData(gCStream& stream, int64_t total);
    int ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length);

    CImageBase* Image(int slot) const { return slot >= 0 && slot < kSlots ? m_apImages[slot].get() : nullptr; }
    const CGaussianPyramid& Pyramid(int slot) const { return m_aPyramids[slot]; }
    gCPoint Size() const { return m_szSize; }
    gCRPoint Position() const { return m_ptPosition; }
    void SetPosition(gCRPoint position) { m_ptPosition = position; }
    int IsPrepared() const { return m_fPyramidsPrepared; }

private:
    std::unique_ptr<CImageBase> m_apImages[kSlots];
    gCPoint m_szSize{0, 0};
    gCRPoint m_ptPosition{-1, -1};
    int32_t m_fPyramidsPrepared = 0;
    CGaussianPyramid m_aPyramids[kSlots];
};

// Reads a PNG (or other image file) payload of the given length into a new
// map of the depth (32 or 8 bits), refusing maps beyond the sticker limits.
int ReadStickerMap(gCStream& stream, int64_t length, int nBits, std::unique_ptr<CImageBase>& image);
