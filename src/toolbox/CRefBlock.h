#pragma once
#include "base/gCGeometry.h"
#include "base/gCMemFile.h"
#include "raster/CImage.h"
#include <cstdint>
#include <functional>
#include <memory>

class gCStream;

// A reference window as a painting file keeps it: a group block whose
// children hold the source image (a JPEG file's own bytes, else the image
// as PNG), the window's id at save time, its rotation, image-area size,
// centre (fractions of the main window), zoom and offset. A scrap window's
// group (its own header tag) holds its scratch canvas in place of the
// source, and a view window's group holds no picture at all.
struct CRefBlock {
    enum ETag : uint32_t {
        kTagHeader = 0xFF003500u,
        kTagScrapHeader = 0xFF003580u,
        kTagViewHeader = 0xFF0035D0u,
        kTagSource = 0xFF003501u,
        kTagUID = 0xFF0035D2u,
        kTagRotation = 0xFF003502u,
        kTagSize = 0xFF003503u,
        kTagLocation = 0xFF003504u,
        kTagZoom = 0xFF003505u,
        kTagOffset = 0xFF003506u,
        kTagScrapCanvas = 0xFF003581u,
        kTagViewSource = 0xFF0035D1u,
    };
    // The kinds of window, in the order of their header tags.
    enum EKind : int32_t { kKindImage = 0, kKindScrap = 1, kKindView = 2 };
    // The kind a header tag names; -1 for another tag.
    static int32_t KindOf(uint32_t header);
    static uint32_t HeaderOf(int32_t kind);
    static constexpr int32_t kMinStoredSide = 11;

    std::unique_ptr<CImage> pImage;     // null: no source read
    std::unique_ptr<gCMemFile> pJPEG;   // the JPEG file's bytes the image came from, or null
    // The kind's own children (a scrap window's canvas) as whole records,
    // each its tag, its length and its bytes; null: none.
    std::unique_ptr<gCMemFile> pOwn;
    int32_t nKind = kKindImage;
    uint32_t nLastUID = 0;
    float rRotation = 0;
    gCPoint ptSize{340, 340};
    gCRPoint rptLocation{0.25f, 0.25f};
    float rZoom = 1;
    gCRPoint rptOffset;

    // Reads the children (length bytes from the stream's position; the
    // defaults first): 0, 17 for a child whose length is 0 or runs past the
    // group or the stream, a source that cannot be decoded gives the
    // decoder's code, a read failure its code. Values are held sane: the
    // size 1..4096 a side (a side below 11 gives 340 by 340), the zoom 1..1000.
    int Read(gCStream& stream, uint64_t length);
    // Writes the group under the header tag: the source (or the kind's own
    // records), then the other children in table order. 0 or the first
    // failing write's code; 6 for a picture window without an image.
    int Write(gCStream& stream, uint32_t header, uint32_t uid) const;
    // The source image of a stored block of any kind at the stream's
    // position, decoded into image: 0; 17 for another block or a damaged
    // child list, 22 without a source child, 5 when the bytes cannot be
    // held, else the decoder's code. The stream returns to where it was.
    static int ExtractPreview(gCStream& stream, CImage& image);
    // Hands the kind's own records to parse one by one, the stream after
    // each record's header: 0, 17 for a record that runs past the others,
    // or the first code parse answers.
    using OwnParser = std::function<int(gCStream& stream, uint32_t tag, uint64_t& length)>;
    int ReplayOwn(const OwnParser& parse) const;
    // Decodes the bytes of a source child into the image and keeps them as
    // the JPEG bytes when they are one.
    int TakeSource(gCStream& stream, uint64_t length);

private:
    int ParseChild(gCStream& stream, uint32_t tag, uint64_t length);
    int KeepOwn(gCStream& stream, uint32_t tag, uint64_t length);
};
