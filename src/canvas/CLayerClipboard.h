#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PlatformClipboard.h"

class CImage;
class gCMemFile;
class gCProgress;

// The desktop's clipboard as the layer manager uses it. A copied layer goes
// out in three forms together: its record under the program's own type (so
// that a paste rebuilds the layer), a PNG image and a PDF page (so that
// other programs can paste it). A paste finds the record, or else any image
// another program put there.
class CLayerClipboard {
public:
    // The program's own type: both sides of a copy between two running
    // copies of the program only need to use the same one.
    static constexpr const char* kLayerType = "application/x-pictova-layer";
    // A record this long or shorter holds no layer.
    static constexpr size_t kShortestRecord = 16;
    // The most bytes a record taken from the clipboard may have.
    static constexpr size_t kMaxRecordBytes = size_t(1) << 30;

    // The image's PNG and PDF forms, in that order, one progress step after
    // each: 0, or 2 when its pixels cannot be had or a form not be made.
    static int AddImageFlavours(CImage& image, std::vector<platform::ClipboardFlavour>& flavours,
                                gCProgress* progress);
    // The forms and the record replace what the clipboard held: 0, or 2
    // when it cannot be taken.
    static int Put(std::vector<platform::ClipboardFlavour> flavours, gCMemFile& record);
    // 1 when a layer record or an image the program reads is on offer, 0
    // when neither is, 2 when the clipboard cannot be read.
    static int CanPaste();
    // The offered record's bytes: 0; 1 when none is offered (or it is
    // larger than kMaxRecordBytes); 2 when the clipboard cannot be read.
    static int GetRecord(std::vector<uint8_t>& bytes);
    // An image another program offers, read into the image through the
    // image reader and its limits: 0, or 2 when none is read.
    static int GetImage(CImage* image);
};
