// The gradient file: a header text, a version, a preview strip and one
// gradient block, as top-level tagged records.
#include "gradients/CGradientManager.h"

#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/ChildRecords.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// ExportToPVGrad writes the records in this order. InitialiseFromPVGrad needs the header and the
// version ahead of the gradient, and passes over the preview.
enum : uint32_t { kRecHeader = 100, kRecVersion = 101, kRecPreview = 102, kRecGradient = 103 };
constexpr int32_t kVersion = 1;
constexpr int32_t kPreviewWidth = 230;
constexpr int32_t kPreviewHeight = 40;

gCString HeaderText()
{
    gCString text;
    text = u"Pictova Gradient File";
    return text;
}

// Capitals and small letters count as equal, so a header that differs only in case is accepted.
bool IsHeaderText(const gCString& text) { return gCString::CompareStringsNoCase(text, HeaderText()) == 0; }

// Walks the top-level records from the position to the stream's end, handing
// visit (tag, length) the stream at each payload until visit answers
// something other than kErrHandled (which means "go on"). Stops quietly
// where no whole header is left; a negative length or one past the end
// gives kErrInvalidFile. What visit answered last, else 0.
template <class F>
int WalkFileRecords(gCStream& stream, F&& visit)
{
    const int64_t nEnd = stream.Length();
    for (int64_t nAt = stream.GetFilePos(); nEnd - nAt >= 12;) {
        unsigned int nTag = 0;
        long long nLength = 0;
        // A header that cannot be read ends the walk like the end of the stream, without an error.
        if (stream.ReadUint32(nTag) || stream.ReadInt64(nLength))
            return kErrNone;
        // The loop condition ensures that at least 12 bytes remain, so the right side is never
        // negative. Comparing by subtraction also avoids the overflow that adding a huge length to
        // nAt could cause.
        if (nLength < 0 || nLength > nEnd - nAt - 12)
            return kErrInvalidFile;
        const int rc = visit(uint32_t(nTag), int64_t(nLength));
        if (rc != kErrHandled)
            return rc;
        // The next record is found from the header and not from where visit stopped reading, so
        // visit may leave a payload unread. A record at 0 with a length of 4 is followed by one at
        // 16.
        nAt += 12 + nLength;
        stream.SetFilePos(nAt);
    }
    return kErrNone;
}

// A record's whole payload in memory: 24 when it cannot be had.
int ReadPayload(gCStream& stream, int64_t nLength, gCMemFile& payload)
{
    std::vector<unsigned char> bytes;
    try {
        // WalkFileRecords has already limited the length to what the stream holds, but that much
        // memory may still not be available.
        bytes.resize(size_t(nLength));
    } catch (const std::bad_alloc&) {
        return kErrCreateObject;
    }
    // The rewind puts the position at the payload's start, where the gradient or image reader
    // begins.
    if (stream.ReadBlock(bytes.data(), nLength) || payload.WriteBlock(bytes.data(), nLength) || payload.Rewind())
        return kErrCreateObject;
    return kErrNone;
}

// The record 100 text: 16 when it cannot be read.
int ReadHeader(gCStream& stream, int64_t nLength, bool& fMatches)
{
    gCString text;
    if (ReadChildText(stream, nLength, text))
        return kErrFileReadWrite;
    // Another text is not an error here. The callers decide: the loader and the preview reader
    // refuse the file, while IsPVGrad looks further.
    fMatches = IsHeaderText(text);
    return kErrNone;
}

// The preview is optional: when it cannot be drawn or encoded the answer is still kErrNone and the
// export goes on without it. Only a failure to write the finished record is returned.
int WritePreview(gCStream& stream, const CGradientManager::CPVGradient& gradient)
{
    CImage image;
    if (image.Create(kPreviewWidth, kPreviewHeight))
        return kErrNone;
    {
        // The inner block ends the navigator before WriteImage takes the image.
        CImNav nav(&image);
        if (gradient.RenderProxy(nav, 0, 1, 0))
            return kErrNone;
    }
    // The PNG is encoded in memory first, so a failed encoding puts nothing in the file.
    gCMemFile png;
    gCString format;
    format = u"PNG";
    if (gCImageIO::WriteImage(png, &image, format, gCImageIO::m_sDefaultSaveParams))
        return kErrNone;
    return WriteChildRecord(stream, kRecPreview, png);
}

} // namespace

// Writes from the start of the stream, whatever its position was, and cuts the stream off after
// the gradient record.
int CGradientManager::CPVGradient::ExportToPVGrad(gCStream* pStream) const
{
    if (!pStream)
        return kErrBadParam;
    gCStream& stream = *pStream;
    if (stream.Rewind() || gCPersistencyUtils::WritePersistencyData(&stream, int(kRecHeader), HeaderText()) ||
        gCPersistencyUtils::WritePersistencyData(&stream, int(kRecVersion), int(kVersion)))
        return kErrFileReadWrite;
    int rc = WritePreview(stream, *this);
    gCMemFile block;
    if (!rc)
        rc = SaveGradient(block);
    if (!rc)
        rc = WriteChildRecord(stream, kRecGradient, block);
    // A file written over a longer one keeps none of its old tail.
    if (!rc)
        rc = stream.SetLength(uint64_t(stream.GetFilePos()));
    return rc;
}

// Reads from the current position and does not rewind. An empty stream, or one whose records
// include no gradient, also gives kErrNone, so that answer alone does not show that a gradient was
// loaded.
int CGradientManager::CPVGradient::InitialiseFromPVGrad(gCStream& stream)
{
    if (stream.GetFilePos() >= stream.Length())
        return kErrNone;
    bool fHeader = false;
    // No version read yet; this differs from kVersion, so a gradient record met too early is
    // refused.
    int32_t nVersion = -1;
    return WalkFileRecords(stream, [&](uint32_t nTag, int64_t nLength) -> int {
        switch (nTag) {
        case kRecHeader: {
            bool fMatches = false;
            if (const int rc = ReadHeader(stream, nLength, fMatches))
                return rc;
            if (!fMatches)
                return kErrBadParam;
            fHeader = true;
            return kErrHandled;
        }
        case kRecVersion: {
            int v = 0;
            if (nLength < 4 || stream.ReadInt32(v))
                return kErrFileReadWrite;
            nVersion = v;
            return kErrHandled;
        }
        case kRecGradient: {
            if (!fHeader || nVersion != kVersion)
                return kErrBadParam;
            gCMemFile payload;
            if (const int rc = ReadPayload(stream, nLength, payload))
                return rc;
            // The walk goes on after a loaded gradient, and since LoadGradient resets first, a
            // later gradient record would replace this one.
            const int rc = LoadGradient(payload, nLength);
            return rc ? rc : int(kErrHandled);
        }
        default:
            return kErrHandled;
        }
    });
}

int CGradientManager::CPVGradient::IsPVGrad(gCStream* pStream)
{
    if (!pStream)
        return 0;
    const int rc = WalkFileRecords(*pStream, [&](uint32_t nTag, int64_t nLength) -> int {
        bool fMatches = false;
        if (nTag != kRecHeader)
            return kErrHandled;
        if (ReadHeader(*pStream, nLength, fMatches))
            return kErrFileReadWrite;
        // A match answers -1, because kErrNone would look the same as a walk that ran out of
        // records.
        return fMatches ? int(kErrNone) - 1 : int(kErrHandled);
    });
    // The position goes back to the start whatever the result, so that the file can then be read
    // from its first record.
    pStream->Rewind();
    return rc == -1 ? 1 : 0;
}

int CGradientManager::CPVGradient::GetPreviewFromPVGrad(gCStream* pStream, CImage* pImage)
{
    if (!pStream || !pImage || pStream->Rewind() || pStream->Length() == 0)
        return kErrBadParam;
    bool fHeader = false;
    // This answer stands when the walk finds no preview record.
    int nResult = kErrBadParam;
    const int rc = WalkFileRecords(*pStream, [&](uint32_t nTag, int64_t nLength) -> int {
        if (nTag == kRecHeader) {
            bool fMatches = false;
            if (const int rcHeader = ReadHeader(*pStream, nLength, fMatches))
                return rcHeader;
            if (!fMatches)
                return kErrBadParam;
            fHeader = true;
        } else if (nTag == kRecPreview) {
            if (!fHeader)
                return kErrBadParam;
            gCMemFile payload;
            if (const int rcRead = ReadPayload(*pStream, nLength, payload))
                return rcRead;
            // The decoding result is kept aside, since kErrNone is needed to stop the walk at the
            // first preview.
            nResult = gCImageIO::ReadImage(payload, *pImage, nullptr) ? int(kErrCreateObject) : int(kErrNone);
            return kErrNone;
        }
        return kErrHandled;
    });
    return rc ? rc : nResult;
}
