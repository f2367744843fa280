// The scrap panel inside a painting file: its canvas block.
#include "base/gCMemFile.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"

int CScrapReference::PersistReferenceSource(gCStream& stream)
{
    if (!m_pCanvas)
        return kErrNone;
    // The painting is made whole first, so that the block's length is known
    // and a failed write leaves no half block behind it.
    gCMemFile painting;
    if (const int rc = m_pCanvas->SavePainting(painting))
        return rc;
    int rc = stream.WriteUint32(kCanvasBlockID);
    rc = rc ? rc : stream.WriteInt64(painting.Length());
    return rc ? rc : stream.WriteBlock(painting.Data(), painting.Length());
}

int CScrapReference::ParseBlock(gCStream& stream, uint32_t id, uint64_t& length)
{
    if (id == kHeaderBlockID) {
        length = 0;
        return kErrNone;
    }
    if (id != kCanvasBlockID)
        return kErrNone;
    const int64_t start = stream.GetFilePos();
    if (start < 0 || length > uint64_t(stream.Length() - start))
        return kErrInvalidFile;
    const int rc = LoadCanvas(stream, length);
    // Whatever the painting reader made of the bytes, the next block starts after them.
    const int seek = stream.SetFilePos(start + int64_t(length));
    return rc ? rc : seek;
}

int CScrapReference::LoadCanvas(gCStream& stream, uint64_t length)
{
    auto canvas = std::make_unique<CScrapCanvas>();
    canvas->SetHostPanel(this);
    if (const int rc = canvas->Initialise())
        return rc;
    if (const int rc = canvas->LoadPainting(stream, int64_t(length)))
        return rc;
    m_pCanvas = std::move(canvas);
    m_pPicture = nullptr;
    return kErrNone;
}
