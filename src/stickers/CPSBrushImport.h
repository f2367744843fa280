#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCString.h"
#include "raster/CImage8.h"

class CImNav8;
class CStickerGun;
class gCStream;

// The brush tips of Photoshop brush files (versions 1, 2 and 6), each an
// 8-bit coverage picture with a name and a spacing, read for the sticker
// spray and the custom brush. Everything in the file is taken as untrusted:
// every run stays inside its row, every seek stays inside its section and
// moves forward, and no tip is larger than 10,000 pixels on a side.
class CPSBrushImport {
public:
    // One brush read from the file; without an image when it was skipped.
    struct CPSBrushStruct {
        gCString m_sName;
        std::unique_ptr<CImage8> m_pImage;
        uint16_t m_nSpacing = 1;
    };
    using BrushList = std::vector<CPSBrushStruct>;

    static constexpr int32_t kMaxSide = 10000;
    // The most tip pixels one file may make, all tips together: a tip
    // beyond is skipped, so that a small file cannot ask for endless work.
    static constexpr int64_t kMaxFilePixels = int64_t(1) << 26;
    static constexpr uint16_t kSampledSpacing = 25;
    static constexpr uint32_t kSignature = 0x3842494Du; // '8BIM'
    static constexpr uint32_t kSampledKey = 0x73616D70u; // 'samp'
    enum EBrushType : uint16_t { kComputed = 1, kSampled = 2 };
    // The spray head is made at least this large on its longer side.
    static constexpr float kSprayHeadSide = 200.0f;

    // Reads the file's brushes into the list: 0, 17 for what is not a brush
    // file of a known version, or the stream's error. The brushes read before
    // an error stay in the list.
    static int GetBrushList(gCStream& stream, BrushList& brushes);
    static int ReadV1and2Brushes(gCStream& stream, BrushList& brushes, uint16_t version);
    static int ReadV6Brushes(gCStream& stream, BrushList& brushes);
    // Run-length pixel data into the whole image, reading no further than
    // `end` (a stream position): 0, 5 for an image without rows, 16 when the
    // data runs past `end` or the stream.
    static int Decompress(gCStream& stream, CImNav8& nav, int64_t end);
    // Brushes without a name are named after the file: Leaves001, Leaves002...
    static int FixDefaultNames(BrushList& brushes, const gCString& baseName);
    // A computed tip of the diameter drawn into the image (d + 2 square).
    static void DrawComputedTip(CImage8& image, int diameter, int roundness, int angle, int hardness);

    // What the brush makes of the sticker spray: its head (the brush's tip,
    // scaled up by nearest pixels to 200 on its longer side when both sides
    // are below 200) and, for a spacing above 1, the spray's spacing.
    struct SSprayHead {
        std::unique_ptr<CImage8> m_pScaled; // null: the brush's own tip is the head
        const CImage8* m_pHead = nullptr;
        bool m_fSpacing = false;
        float m_rSpacing = 0;
    };
    // 0, 17 for a brush without a usable tip (none, or a side of 2 or
    // less), which must not become a preset, or 5.
    static int SprayHeadFor(const CPSBrushStruct& brush, SSprayHead& head);
    // Sets the spray up for the brush (the settings for single bitmaps,
    // the brush's spacing) with its head as the spray's bitmap sheet named
    // after the brush: 0, or SprayHeadFor's failure with the spray unchanged.
    // The brush keeps its tip.
    static int SetStickerSpray(CStickerGun& spray, const CPSBrushStruct& brush);

private:
    static int ReadSampledTip(gCStream& stream, CPSBrushStruct& brush, int64_t end, int64_t& budget, bool* skipped);
    static int ReadPixels(gCStream& stream, CImage8& image, int64_t end);
    static int ReadV6Item(gCStream& stream, BrushList& brushes, uint16_t subVersion, int64_t sectionEnd,
                          int64_t& budget);
};
