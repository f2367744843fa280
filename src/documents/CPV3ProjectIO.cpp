// Painting files: the head, the block loop and the two ways of loading.
#include "documents/CPV3ProjectIO.h"
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerLoadContext.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CRenderHold.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "documents/IPaintingBlocks.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include <cstring>

// Loads painting files and streams: the head is checked, then each tagged block goes to ParseBlock
// until the data ends. A bad block does not undo the load; it sets m_fLoadDamaged, and LoadOutcome
// later turns that into the result. One LoadProject opens a file into the active document, the
// other reads a stream into a given canvas and takes only its content. Both work through
// class-wide state which they set before reading and EndLoad resets, so each path must reach
// EndLoad and two loads cannot overlap.
int32_t& CPV3ProjectIO::m_fProjectFileIOActive = CLayerManager::m_fProjectFileIOActive;
int32_t& CPV3ProjectIO::m_fProjectLoading = CLayerLoadContext::m_fProjectLoading;
float& CPV3ProjectIO::m_rScriptLoadScale = CLayerLoadContext::m_rScriptLoadScale;
uint32_t& CPV3ProjectIO::m_nUnpersistFileVersion = CLayerLoadContext::m_nUnpersistFileVersion;
int32_t& CPV3ProjectIO::m_nLoadingLayer = CLayerLoadContext::m_nLoadingLayer;
// The members from here on have storage of their own. Those above are references, so setting one
// changes the variable in CLayerManager or CLayerLoadContext itself.
int32_t CPV3ProjectIO::m_fLayerDataLoaded = 0;
int32_t CPV3ProjectIO::m_fBasePaperLoaded = 0;
int32_t CPV3ProjectIO::m_fNextPaintLayerRedundant = 0;
int32_t CPV3ProjectIO::m_fContentBlocksOnly = 0;
int32_t CPV3ProjectIO::m_fLoadDamaged = 0;

namespace {

constexpr uint32_t kProgressTitle = 3000000204u;
constexpr int kProgressSteps = 100;
// A 4-byte tag and an 8-byte length.
constexpr int64_t kBlockHeaderBytes = 12;
// Less 1 for the terminating zero, which the file does not hold.
constexpr int kMakerBytes = sizeof CPV3ProjectIO::kMakerText - 1;
constexpr int kFormatBytes = sizeof CPV3ProjectIO::kFormatText - 1;

enum : int {
    kIdFitView = int(0xFF001075),
    kIdColourChanged = int(0xFF001190),
    kIdColour = int(0xFF001191),
    kIdRecentAdd = int(0xFF0010D0),
};

// The detail of a report about the painting: the file's name and the layer
// slot the reader had reached.
gCString LayerDetail(const gCString& name)
{
    gCString detail;
    detail.CopyString("File = ");
    detail = detail + name;
    gCString layer;
    layer.CopyString("     Layer = ");
    return detail + layer + int(CPV3ProjectIO::m_nLoadingLayer);
}

} // namespace

CDocument* CPV3ProjectIO::ActiveDocument()
{
    return CDocumentManager::RegisteredActive();
}

CDocument* CPV3ProjectIO::DocumentOf(const CCanvas* canvas)
{
    CDocument* document = ActiveDocument();
    return document && canvas && &document->Canvas() == canvas ? document : nullptr;
}

void CPV3ProjectIO::EndLoad()
{
    // m_fLoadDamaged and m_fLayerDataLoaded are left alone; the next load clears them. The layer
    // slot is lost here, so damage must be reported before this call.
    m_rScriptLoadScale = 1.0f;
    m_fProjectFileIOActive = 0;
    m_fProjectLoading = 0;
    m_fContentBlocksOnly = 0;
    m_nLoadingLayer = -1;
}

float CPV3ProjectIO::ConvertOldTracingScale(float v)
{
    // Both curves give 1 at 0.5, so there is no jump between them. 0.25 gives 2 * 0.0625 + 0.5 =
    // 0.625, and 0.75 gives 4 * (0.5625 - 0.25) + 1 = 2.25.
    return v < 0.5f ? 2.0f * v * v + 0.5f : 4.0f * (v * v - 0.25f) + 1.0f;
}

int CPV3ProjectIO::ReadHead(gCStream& stream)
{
    char text[32] = {};
    // 31 bytes are the 29 of the maker text and 2 of line end; the line end is read but not
    // compared.
    if (stream.ReadBlock(text, 31) || std::memcmp(text, kMakerText, kMakerBytes) != 0)
        return kErrInvalidFile;
    // Streams may carry a zero byte after each line end: both or neither.
    unsigned char zero = 0;
    if (stream.ReadUint8(zero))
        return kErrInvalidFile;
    const bool fZeroBytes = zero == 0;
    // The byte was not a zero but the first letter of the format text, so it is given back.
    if (!fZeroBytes && stream.SetFilePos(stream.GetFilePos() - 1))
        return kErrInvalidFile;
    std::memset(text, 0, sizeof text);
    // 9 bytes of format text and 2 of line end.
    if (stream.ReadBlock(text, 11) || std::memcmp(text, kFormatText, kFormatBytes) != 0)
        return kErrInvalidFile;
    // Without zero bytes nothing is tested here, because the version follows directly and may
    // itself start with a zero: 0x30000 is stored as 00 00 03 00.
    if (fZeroBytes && (stream.ReadUint8(zero) || zero != 0))
        return kErrInvalidFile;
    return kErrNone;
}

int CPV3ProjectIO::LoadProjectDocumentData(gCStream& stream, int64_t length, const gCString& name,
                                           CProjectInfo* info, CCanvas* canvas)
{
    if (!info || !canvas)
        return kErrBadParam;
    gCProgress progress(kProgressSteps, AppString(kProgressTitle), gCProgress::kBar);
    m_fLayerDataLoaded = 0;
    m_fLoadDamaged = 0;
    // Taken before the head is read, so the caller's length must include the head.
    const int64_t start = stream.GetFilePos();
    if (const int rc = ReadHead(stream))
        return rc;
    // Cleared only once the head is accepted, so a file of another kind leaves the description
    // untouched. A size still 0 after the blocks means that none gave one.
    info->m_nWidth = 0;
    info->m_nHeight = 0;
    info->m_sName = name;
    m_fBasePaperLoaded = 0;
    unsigned int version = 0;
    if (const int rc = stream.ReadUint32(version))
        return rc;
    m_nUnpersistFileVersion = version;
    m_nLoadingLayer = 0;
    m_fNextPaintLayerRedundant = 0;
    // What the painting held before is replaced by what the data holds.
    if (CDocument* document = DocumentOf(canvas)) {
        document->KeptBlocks().Clear();
        document->RestartGridGuideLoad();
    }
    ReadBlocks(stream, start, length, info, canvas, progress);
    canvas->LayerManager().VerifyLayerUIDIntegrity();
    // Returns 0 even when blocks were damaged; callers must ask LoadOutcome as well.
    return kErrNone;
}

void CPV3ProjectIO::ReadBlocks(gCStream& stream, int64_t start, int64_t length, CProjectInfo* info, CCanvas* canvas,
                               gCProgress& progress)
{
    const int64_t end = start + length;
    int64_t at = stream.GetFilePos();
    const gCString name = info->m_sName;
    // The data may end before the length the caller gave, between blocks.
    while (at < end && at < stream.Length()) {
        unsigned int tag = 0;
        // The length is compared with what is left, not added to the position, so a huge value
        // cannot overflow. With 100 bytes left, a block of 88 passes and one of 89 counts as
        // damage.
        long long blockLength = 0;
        // A block that cannot be framed inside the painting ends the loop:
        // the painting is cut short.
        if (end - at < kBlockHeaderBytes || stream.ReadUint32(tag) || stream.ReadInt64(blockLength) ||
            blockLength < 0 || blockLength > end - at - kBlockHeaderBytes) {
            m_fLoadDamaged = 1;
            return;
        }
        // One failing block does not stop the load, since its header already tells where the next
        // one starts.
        if (const int rc = ParseBlock(stream, tag, uint64_t(blockLength), info, canvas, progress)) {
            m_fLoadDamaged = 1;
            ReportError(kErrFileReadWrite, LayerDetail(name));
        }
        // Moves on by the stated length, not by what the reader consumed, so a reader that stops
        // early or runs over cannot shift the blocks after it.
        at += kBlockHeaderBytes + blockLength;
        if (stream.SetFilePos(at)) {
            m_fLoadDamaged = 1;
            return;
        }
        progress.SetPos(float(at - start) / float(length));
    }
}

int CPV3ProjectIO::LoadOutcome(CProjectInfo* info, const gCString& name)
{
    if (!m_fLoadDamaged)
        return kErrNone;
    // What could be read stays loaded, but the painting is not the file:
    // saving it must be a deliberate choice.
    info->m_fModified = 1;
    // Has to run before EndLoad, which resets the layer slot that the report names.
    ReportError(kErrDamagedObject, LayerDetail(name));
    return kErrDamagedObject;
}

int CPV3ProjectIO::LoadProject(CProjectInfo* info)
{
    // There is no early return below, so that EndLoad always clears this flag.
    m_fProjectFileIOActive = 1;
    CDocument* document = ActiveDocument();
    int rc = info && document ? kErrNone : kErrInvalidObject;
    gCFile file;
    if (!rc)
        rc = file.Open(&info->m_FileRef, kOpenReadOnly);
    if (!rc) {
        CProjectInfo& target = document->Info();
        target.m_FileRef = info->m_FileRef;
        const gCString name = info->m_sName;
        CDocumentScript* script = document->ScriptManager();
        // The script manager is prepared before the blocks are read, because they may bring back a
        // recording.
        if (script)
            (void)script->PrepareForUnpersistency();
        {
            // The blocks ask for renders as they set the canvas up; the one
            // render below shows the painting once its layers are whole.
            CRenderHold hold(document->Canvas().Renderer());
            rc = LoadProjectDocumentData(file, file.Length(), name, &target, &document->Canvas());
        }
        // A failure of the read itself keeps its own code; only a finished read is asked about
        // damage.
        rc = rc ? rc : LoadOutcome(&target, name);
        // The recording the file brought back goes on once the painting is whole.
        if (script && (!rc || rc == kErrDamagedObject))
            (void)script->ApplyUnpersistency();
    }
    // A damaged painting is still a loaded one, so it is shown and listed like a whole one. The
    // document cannot be null here, as that case has already set an error.
    if (!rc || rc == kErrDamagedObject) {
        CColourHi colour;
        gCCmdTarget::GetBackboneData(kIdColour, &colour, sizeof colour);
        gCCmdTarget::SetBackboneData(kIdFitView, nullptr, 0);
        gCCmdTarget::SetBackboneData(kIdColourChanged, &colour, sizeof colour);
        const gCString path = file.FileName();
        gCCmdTarget::SetBackboneData(kIdRecentAdd, &path, sizeof path);
        // The groups are rebuilt before the full render is asked for below.
        document->Canvas().LayerManager().RebuildLayerGroupInfo();
        if (IPaintingBlocks* blocks = IPaintingBlocks::Installed())
            blocks->PaintingRead(document->ID());
        const int32_t whole = 1;
        gCCmdTarget::SetBackboneData(int(kCanvasFullRender), &whole, sizeof whole);
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->FlushRTS();
    }
    if (file.IsOpen())
        (void)file.Close();
    EndLoad();
    return rc;
}

int CPV3ProjectIO::LoadProject(gCStream& stream, int64_t length, float scale, CProjectInfo* info, CCanvas* canvas)
{
    m_fProjectFileIOActive = 1;
    // Must be set before the first block is read, as it limits the load to content blocks.
    m_fContentBlocksOnly = 1;
    m_rScriptLoadScale = scale;
    const gCString name;
    int rc = kErrNone;
    bool fRendersKept = false;
    {
        CRenderHold hold(canvas->Renderer());
        rc = LoadProjectDocumentData(stream, length, name, info, canvas);
        // Asked while the hold still exists; the render itself has to wait until the hold has
        // ended.
        fRendersKept = hold.KeptRenders();
    }
    if (!rc) {
        // If no block gave a usable size, the canvas's own size is reported.
        if (info->m_nWidth <= 0 || info->m_nHeight <= 0) {
            info->m_nWidth = canvas->Width();
            info->m_nHeight = canvas->Height();
        }
        if (m_fLayerDataLoaded)
            canvas->LayerManager().RebuildLayerGroupInfo();
        // The one render in place of those the read held off.
        if (m_fLayerDataLoaded || fRendersKept) {
            const int32_t whole = 1;
            // The backbone notice names no canvas, so a canvas that is not the document's gets the
            // request directly.
            if (canvas->Type() != CCanvas::kDocument) {
                CRenderLift lift(canvas->Renderer());
                canvas->ProcessData(int(kCanvasFullRender), &whole, sizeof whole, 1);
            } else
                gCCmdTarget::SetBackboneData(int(kCanvasFullRender), &whole, sizeof whole);
        }
        // Comes after the render, so what could be read of a damaged painting is shown too.
        rc = LoadOutcome(info, name);
    }
    EndLoad();
    return rc;
}
