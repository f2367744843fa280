#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "formats/gCPsdIO.h"

class CCanvas;
class gCProgress;
class gCStream;
struct CProjectInfo;

// Layered PSD files and a painting's canvas: the import turns every layer
// record of a greyscale or RGB file of 8 or 16 bits into a paint, text or
// group marker layer (or, when no record can be used, the merged image into
// the one layer); the export writes an 8-bit RGB file with a record for each
// layer, the paper beneath them when it shows, and the merged image. Static
// operations that keep nothing between calls; each returns 0 or an error
// code. A PSD file comes from anywhere: every size, count and length is
// checked against the bytes that hold it before it is used, so a damaged
// file gives kErrInvalidFile or kErrFileReadWrite, never more memory than
// the painting itself.
class CPV2PSDIO {
public:
    // The sides an imported painting may have.
    static constexpr int32_t kMinSide = 50;
    static constexpr int32_t kMaxSide = 30000;
    // The paper relief that imported flat paint gets.
    static constexpr int kFlatPaintBump = 60;
    // The longest layer name a record holds (its length is one byte).
    static constexpr int kMaxNameBytes = 255;

    // Reads the whole file from the stream's start into the canvas, started
    // anew at the file's size through the description (which receives the
    // size). 0; kErrInvalidFile for a wrong signature or version, a side
    // above kMaxSide, more than 24 channels or a damaged resource;
    // kErrNotImplemented for colour modes other than greyscale and RGB and
    // depths other than 8 and 16; kErrBadParam for a side below kMinSide;
    // else the failing step's code, the layers built so far kept.
    static int ReadImage(gCStream& stream, CCanvas& canvas, CProjectInfo& info);
    // One canvas layer per record, bottom up, from the channel data at the
    // stream's position.
    static int ReadLayerPixels(gCStream& stream, CCanvas& canvas, int nBytesPerChannel,
                               gCArray<gCPsdIO::CLayerRecord*>& records, gCProgress& progress);
    // The merged image at the stream's position into the bottom layer:
    // colour mode 1 or 3, the file's channel count, and whether its first
    // extra channel is the transparency.
    static int ReadFlatImage(gCStream& stream, CCanvas& canvas, int nColourMode, int nBytesPerChannel,
                             int nChannels, int fTransparency, gCProgress& progress);

    // Writes the whole file of the canvas at the stream's position (the
    // description is not used): kErrOutOfMemory without a canvas image,
    // kErrOutOfRange for more records than a file can count, or the first
    // failing write's code (the stream keeps what was written).
    static int WriteImage(gCStream& stream, CCanvas& canvas, CProjectInfo& info);
    // The record of the canvas layer at the index; the record of the same
    // index keeps where each channel's length goes.
    static int WriteLayerInfo(gCStream& stream, int nIndex, CCanvas& canvas,
                              gCArray<gCPsdIO::CLayerRecord*>& records);
    // The four channels of one record (index -1: the paper), their lengths
    // filled in.
    static int WriteLayerPixelData(gCStream& stream, int nIndex, CCanvas& canvas, gCPsdIO::CLayerRecord& record,
                                   gCProgress& progress);

    // The progress at the stream's position over its length.
    static void ShowPosition(gCStream& stream, gCProgress& progress);

    // The layer blend mode of a PSD blend key (0 for any key not known),
    // and the key a blend mode is written as.
    static int32_t BlendModeOfKey(uint32_t nKey);
    static uint32_t KeyOfBlendMode(int32_t nMode);
};
