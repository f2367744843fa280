// A brush of a brush file made the sticker spray's head.
#include "stickers/CPSBrushImport.h"

#include "base/ErrorCodes.h"
#include "stickers/CStickerGun.h"

int CPSBrushImport::SetStickerSpray(CStickerGun& spray, const CPSBrushStruct& brush)
{
    SSprayHead head;
    if (const int rc = SprayHeadFor(brush, head))
        return rc;
    // The spray takes its head over, so the brush's own tip goes as a copy.
    std::unique_ptr<CImage8> owned = head.m_pScaled ? std::move(head.m_pScaled) : head.m_pHead->Duplicate();
    if (!owned || !owned->IsValid())
        return kErrOutOfMemory;
    spray.ResetTool(1);
    if (head.m_fSpacing)
        (void)spray.SetLocalToolProperty(CStickerGun::kPropSpacing, head.m_rSpacing);
    return spray.SetBitmapHead(owned.release(), brush.m_sName);
}
