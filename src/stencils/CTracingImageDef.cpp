// The tracing image's settings and their tagged records.
#include "stencils/CTracingImageDef.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "formats/gCImageIO.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage.h"
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

using PU = gCPersistencyUtils;

float Within(float v, float lowest, float highest, float fallback)
{
    // NaN is caught first because std::clamp would hand it back unchanged.
    return std::isnan(v) ? fallback : std::clamp(v, lowest, highest);
}

// A value record's payload: at least the value's bytes.
template <class T> int ReadValue(gCStream& stream, int64_t length, T& v)
{
    // A longer payload is accepted; InitialiseFromStream skips the surplus when it moves to the
    // record's end.
    if (length < int64_t(sizeof(T)))
        return kErrInvalidFile;
    return stream.ReadBlock(&v, sizeof(T));
}

} // namespace

// Copies the payload into memory and leaves it rewound, ready to be read from its start. The limit
// is checked before the buffer is allocated, so a damaged length is refused without asking for
// that much memory.
int CTracingImageDef::ReadPayload(gCStream& stream, int64_t length, int64_t limit, gCMemFile& payload)
{
    if (length < 0 || length > limit)
        return kErrInvalidFile;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (const int rc = stream.ReadBlock(bytes.data(), length))
        return rc;
    if (payload.WriteBlock(bytes.data(), length) || payload.Rewind())
        return kErrOutOfMemory;
    return kErrNone;
}

CTracingImageDef::CTracingImageDef() = default;
CTracingImageDef::~CTracingImageDef() = default;

// Copies the settings alone: the image and its original file bytes stay as they are in both
// objects.
void CTracingImageDef::CopySettingsFrom(const CTracingImageDef& other)
{
    m_fVisible = other.m_fVisible;
    m_fCloneColour = other.m_fCloneColour;
    m_nFitMode = other.m_nFitMode;
    m_rOpacity = other.m_rOpacity;
    m_rValue4 = other.m_rValue4;
    m_rScale = other.m_rScale;
    m_ptOffset = other.m_ptOffset;
    m_csName = other.m_csName;
}

void CTracingImageDef::ReleaseImage()
{
    // Both go together, since PersistTracingDef prefers the original bytes and would still write
    // them after the image was gone.
    m_pImage.reset();
    m_pOriginalFile.reset();
}

void CTracingImageDef::ClampSettings()
{
    m_fVisible = m_fVisible ? 1 : 0;
    m_fCloneColour = m_fCloneColour ? 1 : 0;
    // A fit mode outside the known range becomes kFit, and the numbers below fall back to a
    // default only when they are NaN; otherwise they move to the nearest limit.
    if (m_nFitMode < kStretch || m_nFitMode > kTiled)
        m_nFitMode = kFit;
    m_rOpacity = Within(m_rOpacity, 0.0f, 1.0f, 0.4f);
    m_rValue4 = Within(m_rValue4, -1e6f, 1e6f, 0.0f);
    m_rScale = Within(m_rScale, kMinScale, kMaxScale, 0.5f);
    m_ptOffset.x = std::clamp(m_ptOffset.x, -kMaxOffset, kMaxOffset);
    m_ptOffset.y = std::clamp(m_ptOffset.y, -kMaxOffset, kMaxOffset);
}

// Gives a usable scale whatever m_rScale holds, without changing the stored value.
float CTracingImageDef::UsedScale() const
{
    return Within(m_rScale, kMinScale, kMaxScale, 0.5f);
}

int CTracingImageDef::PersistTracingDef(gCStream* stream, int withImage) const
{
    if (!stream)
        return kErrBadParam;
    // The first error is carried through the chain, so the writes after it are skipped.
    int rc = PU::WritePersistencyData(stream, kTagVisible, int(m_fVisible));
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagCloneColour, int(m_fCloneColour));
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagFitMode, int(m_nFitMode));
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagOpacity, m_rOpacity);
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagValue4, m_rValue4);
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagScale, m_rScale);
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagOffset, m_ptOffset);
    rc = rc ? rc : PU::WritePersistencyData(stream, kTagName, m_csName);
    if (rc || !withImage)
        return rc;
    // Original file bytes are written back as they came, which spares a JPEG a second lossy
    // compression. Without them the image is encoded as PNG.
    if (m_pOriginalFile && m_pOriginalFile->Length() > 0)
        return PU::WritePersistencyBlock(stream, kTagImage, m_pOriginalFile->Data(),
                                         int(m_pOriginalFile->Length()));
    // No image is not an error; the settings simply stand without an image record.
    if (!m_pImage)
        return kErrNone;
    gCString png;
    png.CopyString("PNG");
    return PU::WritePersistencyData(stream, kTagImage, m_pImage.get(), png);
}

int CTracingImageDef::InitialiseFromStream(gCStream* stream, int fOfferImage)
{
    if (!stream)
        return kErrBadParam;
    bool fImage = false;
    const int64_t end = stream->Length();
    // Each pass takes one record: a 4-byte tag, an 8-byte length and the payload. The loop ends
    // when a record finishes exactly at the end of the stream.
    for (int64_t at = stream->GetFilePos(); at < end; at = stream->GetFilePos()) {
        uint32_t tag = 0;
        long long length = 0;
        // A cut-off head is damage, never a success.
        if (end - at < 12)
            return kErrInvalidFile;
        if (const int rc = stream->ReadUint32(tag); rc)
            return rc;
        if (const int rc = stream->ReadInt64(length); rc)
            return rc;
        const int64_t payload = at + 12;
        // Comparing with the bytes left avoids adding a huge length to the position, which could
        // overflow. With 100 bytes in the stream and a payload at 40, a length of 61 is refused.
        if (length < 0 || length > end - payload)
            return kErrInvalidFile;
        // An image that is not wanted is stepped over without being loaded or decoded.
        if (tag == kTagImage && !fOfferImage) {
            if (const int rc = stream->SetFilePos(payload + length))
                return rc;
            continue;
        }
        if (const int rc = ReadRecord(*stream, tag, length))
            return rc;
        // Requires an image record in this stream, so an image held from an earlier read is not
        // offered on its own account.
        fImage = fImage || (tag == kTagImage && m_pImage);
        // Moving to the record's end, however much of it was read, is what lets unknown tags and
        // oversized values pass without upsetting the next record.
        if (const int rc = stream->SetFilePos(payload + length))
            return rc;
    }
    // The values come straight from the file, so they are brought into range once all records are
    // in; their order does not matter.
    ClampSettings();
    if (!fImage || !m_pImage || m_pImage->Height() <= 0)
        return kErrNone;
    // If the backbone refuses the image, it is released with its original bytes, but the settings
    // already read remain.
    if (const int rc = gCCmdTarget::SetBackboneData(kDataImage, m_pImage.get(), int64_t(sizeof(CImage)))) {
        ReleaseImage();
        return rc;
    }
    return kErrNone;
}

int CTracingImageDef::ReadRecord(gCStream& stream, uint32_t tag, int64_t length)
{
    switch (tag) {
    case kTagVisible:
        return ReadValue(stream, length, m_fVisible);
    case kTagCloneColour:
        return ReadValue(stream, length, m_fCloneColour);
    case kTagFitMode:
        return ReadValue(stream, length, m_nFitMode);
    case kTagOpacity:
        return ReadValue(stream, length, m_rOpacity);
    case kTagValue4:
        return ReadValue(stream, length, m_rValue4);
    case kTagScale:
        return ReadValue(stream, length, m_rScale);
    case kTagOffset:
        if (length < 8)
            return kErrInvalidFile;
        return stream.ReadPoint(m_ptOffset);
    case kTagName: {
        gCMemFile text;
        gCString name;
        if (const int rc = ReadPayload(stream, length, kMaxNameBytes, text))
            return rc;
        // An empty or unreadable text leaves the name empty instead of failing the whole read.
        if (length > 0 && text.ReadString(name) == kErrNone) {
            gCString blanks;
            blanks.CopyString(" \t\n\r");
            name.Trim(blanks);
        }
        m_csName = name;
        return kErrNone;
    }
    case kTagImage:
        return ReadImageRecord(stream, length);
    // Unknown tags count as success, and the caller steps over their payload.
    default:
        return kErrNone;
    }
}

// Decodes the record into a new image and replaces m_pImage only on success. Decoding errors are
// returned and end the caller's loop, unlike a payload that could not be loaded.
int CTracingImageDef::ReadImageRecord(gCStream& stream, int64_t length)
{
    if (length > kMaxImageBytes)
        return kErrInvalidFile;
    // Dropped before anything can fail, so old file bytes are never paired with a new image. If
    // decoding fails, the earlier m_pImage stays and would be saved as PNG.
    m_pOriginalFile.reset();
    auto file = std::unique_ptr<gCMemFile>(new (std::nothrow) gCMemFile);
    // A payload that cannot be held is passed over.
    if (!file || ReadPayload(stream, length, length, *file))
        return kErrNone;
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!image)
        return kErrOutOfMemory;
    if (const int rc = gCImageIO::ReadImage(*file, *image, nullptr))
        return rc;
    (void)file->Rewind();
    // The bytes are kept for JPEG only; other formats are let go here and written as PNG on the
    // next save.
    if (gCImageIO::FileIsJPG(*file))
        m_pOriginalFile = std::move(file);
    m_pImage = std::move(image);
    return kErrNone;
}
