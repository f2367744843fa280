// Older painting files: the block loop, and the end of every opening of a
// file that is not a current painting file.
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "base/gCFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "documents/CDocument.h"
#include "documents/CPV3ProjectIO.h"

namespace {

constexpr uint32_t kProgressTitle = 3000000204u;
constexpr int kProgressSteps = 100;
constexpr int64_t kBlockHeaderBytes = 12;

enum : int {
    kIdRecentAdd = int(0xFF0010D0),
    kIdColourChanged = int(0xFF001190),
    kIdColour = int(0xFF001191),
};

// The blocks from the stream's position to the end of the file. A block
// that cannot be framed inside the file, a length below 1 and a block that
// fails end the reading: the painting is then read only in part.
void ReadOlderBlocks(gCStream& stream, gCProgress& progress)
{
    const int64_t length = stream.Length();
    int64_t at = stream.GetFilePos();
    while (at < length) {
        unsigned int tag = 0;
        long long blockLength = 0;
        if (length - at < kBlockHeaderBytes || stream.ReadUint32(tag) || stream.ReadInt64(blockLength) ||
            blockLength < 1 || blockLength > length - at - kBlockHeaderBytes ||
            CPV3ProjectIO::ParseV1Block(stream, tag, uint64_t(blockLength))) {
            CPV3ProjectIO::m_fLoadDamaged = 1;
            return;
        }
        at += kBlockHeaderBytes + blockLength;
        if (stream.SetFilePos(at)) {
            CPV3ProjectIO::m_fLoadDamaged = 1;
            return;
        }
        progress.SetPos(float(at) / float(length));
    }
}

} // namespace

int CPV3ProjectIO::ImportOlderProject(gCFile& file, CProjectInfo* info)
{
    CDocument* document = ActiveDocument();
    if (!document || !info)
        return kErrInvalidObject;
    gCProgress progress(kProgressSteps, AppString(kProgressTitle), gCProgress::kBar);
    // The painting keeps its file; its size comes from the document head.
    CProjectInfo& target = document->Info();
    target.m_FileRef = info->m_FileRef;
    target.m_nWidth = 0;
    target.m_nHeight = 0;
    target.m_sName = info->m_sName;
    unsigned int version = 0;
    if (const int rc = file.ReadUint32(version))
        return rc;
    m_nUnpersistFileVersion = version;
    m_fLoadDamaged = 0;
    ReadOlderBlocks(file, progress);
    const int rc = FinishImport(*document);
    return rc ? rc : LoadOutcome(&target, target.m_sName);
}

int CPV3ProjectIO::FinishImport(CDocument& document)
{
    gCProgress progress(kProgressSteps, gCString(), gCProgress::kBar);
    CColourHi colour;
    gCCmdTarget::GetBackboneData(kIdColour, &colour, sizeof colour);
    gCCmdTarget::SetBackboneData(kIdColourChanged, &colour, sizeof colour);
    // A painting without a file of its own (an imported PSD file) names
    // nothing the recent files could offer.
    const gCString path = document.Info().m_FileRef.FileReference();
    if (!path.IsEmpty())
        gCCmdTarget::SetBackboneData(kIdRecentAdd, &path, sizeof path);
    progress.Advance(1);
    document.Canvas().LayerManager().RebuildLayerGroupInfo();
    progress.Advance(1);
    const int32_t whole = 1;
    const int rc = gCCmdTarget::SetBackboneData(int(kCanvasFullRender), &whole, sizeof whole);
    progress.Advance(1);
    return rc;
}
