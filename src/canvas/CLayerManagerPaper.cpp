// The coloured-paper messages: a read copies out; a write is recorded for
// undo, applied and announced.
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"

namespace {

// ProcessPaperData tests these ids as one unbroken run, so the first and last must stay at the
// ends. An id added between them without a case of its own would be handled as the strength.
enum EPaperMessage : int {
    kColouredPaper = int(0xff0011a5),
    kColouredPaperImage = int(0xff0011a6),
    kColouredPaperScale = int(0xff0011a7),
    kColouredPaperOffset = int(0xff0011a8),
    kColouredPaperStrength = int(0xff0011a9),
    kColouredPaperNoUndo = int(0xff0011aa),
};

} // namespace

// The type behind data depends on the id: a CColouredPaperInfo, an image pointer, one float, or
// two floats for the offset. An id outside the run returns kErrNone with nothing done.
int CLayerManager::ProcessPaperData(int id, const void* data, int64_t size, int set)
{
    if (id < kColouredPaper || id > kColouredPaperNoUndo)
        return kErrNone;
    if (!data)
        return kErrBadParam;
    auto* info = static_cast<CColouredPaperInfo*>(const_cast<void*>(data));
    // This id writes whatever set says, and it leaves before the undo step below.
    if (id == kColouredPaperNoUndo) {
        ColourPaperBitmapInfo(info, 1, int(size));
        AnnounceLayersChanged(this, 0);
        return kErrNone;
    }
    auto* real = static_cast<float*>(const_cast<void*>(data));
    if (!set) {
        switch (id) {
        case kColouredPaper:
            ColourPaperBitmapInfo(info, 0, 1);
            break;
        case kColouredPaperImage:
            *static_cast<CImageBase**>(const_cast<void*>(data)) = m_ColouredPaper.m_pImage;
            break;
        case kColouredPaperScale:
            *real = m_ColouredPaper.m_rScale;
            break;
        case kColouredPaperOffset:
            real[0] = m_ColouredPaper.m_rOffsetX, real[1] = m_ColouredPaper.m_rOffsetY;
            break;
        default:
            *real = m_ColouredPaper.m_rStrength;
            break;
        }
        return kErrNone;
    }
    // The whole record is saved before the first change, whichever part is written. If the undo
    // manager refuses it, the paper stays as it was and nothing is announced.
    if (m_pUndo) {
        CColouredPaperInfo before;
        ColourPaperBitmapInfo(&before, 0, 1);
        if (int rc = m_pUndo->ProtectColouredPaperChange(before, 1))
            return rc;
    }
    switch (id) {
    case kColouredPaper:
        ColourPaperBitmapInfo(info, 1, 1);
        break;
    case kColouredPaperImage:
        SetColouredPaperImage(*static_cast<CImageBase* const*>(data));
        break;
    case kColouredPaperScale:
        SetColouredPaperScale(*real);
        break;
    case kColouredPaperOffset:
        m_ColouredPaper.m_rOffsetX = real[0], m_ColouredPaper.m_rOffsetY = real[1];
        break;
    default:
        m_ColouredPaper.m_rStrength = *real;
        break;
    }
    AnnounceLayersChanged(this, 0);
    return kErrNone;
}
