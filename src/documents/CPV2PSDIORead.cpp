// The PSD import: the header, the image resources and the layer and mask
// section, then the layers or the merged image.
#include <memory>
#include <new>

#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "documents/CPV2PSDIO.h"
#include "formats/PsdStreamSupport.h"

using namespace psd;

namespace {

constexpr uint32_t kProgressTitle = 3000000204u;
constexpr int kProgressSteps = 100;
constexpr int kGrey = 1;
constexpr int kRGB = 3;
constexpr uint16_t kResolutionResource = 1005;

enum : int {
    kIdNewPainting = int(0xFF000002),
    kIdResolution = int(0xFF001084),
};

using SHeader = gCPsdIO::CFileHeader;

// The header and its checks, in the order the import gives its codes; a
// header cut short is an invalid file.
int ReadHeader(gCStream& stream, SHeader& h)
{
    if (gCPsdIO::ReadFileHeader(stream, h))
        return kErrInvalidFile;
    if ((h.m_nMode != kGrey && h.m_nMode != kRGB) || (h.m_nDepth != 8 && h.m_nDepth != 16))
        return kErrNotImplemented;
    if (h.m_nWidth > CPV2PSDIO::kMaxSide || h.m_nHeight > CPV2PSDIO::kMaxSide)
        return kErrInvalidFile;
    if (h.m_nWidth < CPV2PSDIO::kMinSide || h.m_nHeight < CPV2PSDIO::kMinSide)
        return kErrBadParam;
    return h.m_nChannels > gCPsdIO::kMaxChannels ? kErrInvalidFile : kErrNone;
}

// A 32-bit section length that the data left can hold.
int ReadSectionLength(gCStream& stream, uint32_t& n)
{
    const int rc = Read32(stream, n);
    return rc ? kErrInvalidFile : (n > Remaining(stream) ? kErrInvalidFile : kErrNone);
}

// The new painting at the file's size: the active document's through the
// application core, any other canvas (a scratch canvas, without a widget)
// by itself.
int StartPainting(CCanvas& canvas, CProjectInfo& info)
{
    CDocument* document = CDocumentManager::RegisteredActive();
    const int32_t width = info.m_nWidth, height = info.m_nHeight;
    int rc = kErrNone;
    if (document && &document->Canvas() == &canvas && canvas.Type() != CCanvas::kScratch)
        rc = gCCmdTarget::SetBackboneData(kIdNewPainting, &info, sizeof info);
    else
        rc = canvas.CreateProject(&info);
    if (rc)
        return rc;
    return canvas.Width() == width && canvas.Height() == height ? kErrNone : kErrOutOfMemory;
}

// One image resource; 1005 tells the document its resolution.
int ReadResource(gCStream& stream, long long nEnd)
{
    uint32_t nSignature = 0, nSize = 0;
    uint16_t nID = 0;
    uint8_t nNameLength = 0;
    if (Read32(stream, nSignature) || nSignature != k8BIM || Read16(stream, nID) || stream.ReadUint8(nNameLength))
        return kErrInvalidFile;
    // The name with its length byte takes an even number of bytes.
    const long long nName = (nNameLength + 2) / 2 * 2 - 1;
    if (nName > nEnd - stream.GetFilePos() || Skip(stream, nName) || Read32(stream, nSize))
        return kErrInvalidFile;
    const long long nRounded = (long long)(nSize) + (nSize & 1);
    const long long nStart = stream.GetFilePos();
    if (nRounded > nEnd - nStart)
        return kErrInvalidFile;
    if (nSize == 0)
        return kErrNone;
    if (const int rc = gCPsdIO::ProcessImageResourceChunk(stream, nID, unsigned(nRounded)))
        return rc;
    if (nID == kResolutionResource) {
        float resolution = float(gCPsdIO::m_ResInfo.m_nHRes) / 65536.0f;
        if (const int rc = gCCmdTarget::SetBackboneData(kIdResolution, &resolution, sizeof resolution))
            return rc;
    }
    return MoveTo(stream, nStart + nRounded);
}

int ReadResources(gCStream& stream, gCProgress& progress)
{
    uint32_t nSection = 0;
    if (const int rc = ReadSectionLength(stream, nSection))
        return rc;
    const long long nEnd = stream.GetFilePos() + nSection;
    while (stream.GetFilePos() < nEnd) {
        CPV2PSDIO::ShowPosition(stream, progress);
        if (const int rc = ReadResource(stream, nEnd))
            return rc;
    }
    return kErrNone;
}

void DeleteRecords(gCArray<gCPsdIO::CLayerRecord*>& records)
{
    for (int i = 0; i < records.GetSize(); ++i)
        delete records[i];
    records.RemoveAll();
}

// The layer and mask section: the layers when their records can be used
// (fLayers set), else nothing; the stream ends after the section.
int ReadLayerSection(gCStream& stream, CCanvas& canvas, const SHeader& h, int& fTransparency, bool& fLayers,
                     gCProgress& progress)
{
    uint32_t nSection = 0, nInfo = 0;
    if (const int rc = ReadSectionLength(stream, nSection))
        return rc;
    const long long nSectionEnd = stream.GetFilePos() + nSection;
    if (nSection == 0)
        return kErrNone;
    if (nSection < 4 || Read32(stream, nInfo) || nInfo > nSectionEnd - stream.GetFilePos())
        return kErrInvalidFile;
    if (nInfo != 0) {
        const long long nInfoEnd = stream.GetFilePos() + nInfo;
        gCArray<gCPsdIO::CLayerRecord*> records;
        // Records that cannot be read are no failure, and no records are no
        // layers: the merged image is used.
        int rc = gCPsdIO::ReadLayerRecords(stream, records, h.m_nMode, fTransparency);
        fLayers = rc == kErrNone && records.GetSize() > 0;
        rc = fLayers ? CPV2PSDIO::ReadLayerPixels(stream, canvas, h.m_nDepth / 8, records, progress) : kErrNone;
        DeleteRecords(records);
        if (rc)
            return rc;
        if (!fLayers && MoveTo(stream, nInfoEnd))
            return kErrInvalidFile;
    }
    return MoveTo(stream, nSectionEnd);
}

} // namespace

int CPV2PSDIO::ReadImage(gCStream& stream, CCanvas& canvas, CProjectInfo& info)
{
    gCProgress progress(kProgressSteps, AppString(kProgressTitle), gCProgress::kBar);
    SHeader h;
    int rc = stream.SetFilePos(0);
    if (rc || (rc = ReadHeader(stream, h)))
        return rc;
    info.m_nWidth = h.m_nWidth;
    info.m_nHeight = h.m_nHeight;
    uint32_t nColourData = 0;
    if ((rc = StartPainting(canvas, info)) || (rc = ReadSectionLength(stream, nColourData)) ||
        (rc = Skip(stream, nColourData)) || (rc = ReadResources(stream, progress)))
        return rc;
    int fTransparency = 0;
    bool fLayers = false;
    if ((rc = ReadLayerSection(stream, canvas, h, fTransparency, fLayers, progress)))
        return rc;
    if (!fLayers && (rc = ReadFlatImage(stream, canvas, h.m_nMode, h.m_nDepth / 8, h.m_nChannels, fTransparency, progress)))
        return rc;
    ShowPosition(stream, progress);
    return kErrNone;
}

void CPV2PSDIO::ShowPosition(gCStream& stream, gCProgress& progress)
{
    const long long nLength = stream.Length();
    if (nLength > 0)
        (void)progress.SetPos(float(double(stream.GetFilePos()) / double(nLength)));
}
