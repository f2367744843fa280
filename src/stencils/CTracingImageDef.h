#pragma once
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include <cstdint>
#include <memory>

class CImage;
class gCMemFile;
class gCStream;

// The tracing image's settings and image, and their stored form: a run of
// tagged records {uint32 tag, int64 length, payload}, tags 0 to 8, as
// toolbox files and chat assets keep it.
class CTracingImageDef : public gCBaseObject {
public:
    enum ETag : uint32_t {
        kTagVisible = 0,
        kTagCloneColour = 1,
        kTagFitMode = 2,
        kTagOpacity = 3,
        kTagValue4 = 4,
        kTagScale = 5,
        kTagOffset = 6,
        kTagName = 7,
        kTagImage = 8,
    };
    // How the image covers the canvas.
    enum EFit : int32_t { kStretch = 0, kFit = 1, kFill = 2, kFree = 3, kTiled = 4 };
    // The scale of the free and tiled modes is used within these.
    static constexpr float kMinScale = 0.1f, kMaxScale = 10.0f;
    // The farthest the image centre is kept from the canvas centre.
    static constexpr int32_t kMaxOffset = 1 << 24;
    // The largest name and image records read.
    static constexpr int64_t kMaxNameBytes = 64 * 1024;
    static constexpr int64_t kMaxImageBytes = int64_t(512) << 20;
    // Backbone data: a new tracing image for the active canvas (the
    // receiver takes a copy of the image the record points to).
    static constexpr int kDataImage = int(0xFF00002D);

    CTracingImageDef();
    ~CTracingImageDef();
    CTracingImageDef(const CTracingImageDef&) = delete;
    CTracingImageDef& operator=(const CTracingImageDef&) = delete;

    // Writes records 0 to 7, and 8 with withImage: the kept file's bytes as
    // they are, else the image as PNG. 0, 6 without a stream, or the first
    // failing write's code.
    int PersistTracingDef(gCStream* stream, int withImage) const;
    // Reads records until the stream ends: 0; 6 without a stream; 17 for a
    // cut-off record head, a length below 0 or beyond the stream, or a
    // name or image record larger than allowed; a read or decode error. An
    // image read is kept here and offered to the backbone's active canvas,
    // whose refusal is the result (fOfferImage 0: the image record is
    // skipped). Values are kept within their ranges.
    int InitialiseFromStream(gCStream* stream, int fOfferImage = 1);

    // The settings and the name of the other definition (not its image).
    void CopySettingsFrom(const CTracingImageDef& other);
    // The image and the kept file go.
    void ReleaseImage();
    // Each value brought within its range (not a number: the default).
    void ClampSettings();
    float UsedScale() const;
    // The next length bytes of the stream (at most limit) into the memory
    // file, at its start: 0, 17 beyond the limit, 5, or the read's code.
    static int ReadPayload(gCStream& stream, int64_t length, int64_t limit, gCMemFile& payload);

    int32_t m_fVisible = 0;
    int32_t m_fCloneColour = 1;
    int32_t m_nFitMode = kFit;
    float m_rOpacity = 0.4f;
    float m_rValue4 = 0;
    float m_rScale = 0.5f;
    gCPoint m_ptOffset;
    gCString m_csName;
    std::unique_ptr<CImage> m_pImage;
    // The source file's bytes, kept only for a JPEG source.
    std::unique_ptr<gCMemFile> m_pOriginalFile;

private:
    int ReadRecord(gCStream& stream, uint32_t tag, int64_t length);
    int ReadImageRecord(gCStream& stream, int64_t length);
};
