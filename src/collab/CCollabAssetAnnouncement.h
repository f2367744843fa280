#pragma once
#include "base/gCString.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CImage;

// The announcement of an asset ("ASpv") that a friend sends before its
// file: the transfer id of that file, the asset's kind, its preview size,
// its name (at most 255 UTF-16 units) and a small preview picture of about
// 1024 pixels, 4 to 100 each way, as RGB565 colours (2 bytes a pixel) or
// grey levels (1 byte), row by row. Every number is little-endian.
struct CCollabAssetAnnouncement {
    static constexpr uint32_t kType = 0x41537076; // "ASpv"
    static constexpr size_t kMaxNameUnits = 255;
    static constexpr int32_t kMinSide = 4, kMaxSide = 100, kTargetPixels = 1024;
    // The largest announcement: the fixed fields, a full name and the
    // largest colour preview.
    static constexpr size_t kMaxBytes = 4 + 4 + 8 + 1 + 2 * kMaxNameUnits + 3 + 2 * kMaxSide * kMaxSide;

    uint32_t nTransferID = 0;
    uint32_t nKind = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    gCString sName;
    // The preview as sent: its sides and 1 or 2 bytes a pixel (0: none).
    int32_t nPreviewWidth = 0;
    int32_t nPreviewHeight = 0;
    int32_t nBytesPerPixel = 0;
    std::vector<uint8_t> aPixels;

    // Reads the bytes: 0, or kErrInvalidFile for bytes that end early, run
    // on past the preview, hold a NUL in the name, a preview side outside
    // 4..100 or another pixel size than 1 or 2 (nothing of the record is to
    // be used then).
    static int Read(const uint8_t* data, size_t size, CCollabAssetAnnouncement& out);
    std::vector<uint8_t> Write() const;
    // The preview as an opaque picture (grey for 1 byte a pixel, RGB565
    // widened into the top bits of each channel); null without one or
    // when it cannot be made.
    std::unique_ptr<CImage> PreviewImage() const;
    // Sets the preview from a picture: stretched to PreviewSide's size and
    // laid over white, as RGB565. 0 or kErrOutOfMemory.
    int SetColourPreview(const CImage& picture);

    // The sent preview's side pair for an asset's size: about 1024 pixels,
    // each side rounded half away from zero and held to 4..100.
    static void PreviewSize(int32_t width, int32_t height, int32_t& w, int32_t& h);
    // A channel laid over white by its alpha (0 white, 255 unchanged).
    static uint8_t OverWhite(uint8_t channel, uint8_t alpha);
    static uint16_t ToRGB565(uint32_t argb);
    static uint32_t FromRGB565(uint16_t colour);
};
