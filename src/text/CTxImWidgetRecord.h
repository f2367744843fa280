#pragma once
#include "raster/CImage.h"
#include "raster/gCImageList.h"
#include "text/CTxImWidget.h"
#include "text/TxRecord.h"
#include "widgets/CWidgetRecord.h"
#include "widgets/ImageRecord.h"

// The record of a text-on-image widget and of the widgets built on it: no
// children are built; a text list that cannot be read is reported and left out.
template <class THolder, class TParse>
int CTxImWidget::ReadTextRecord(gCFile* file, THolder& holder, TParse parse)
{
    static const ImageRecord::STexts kTexts = {u"TxImWidget image load failed!", u"TxImWidget assign image failed.",
                                               u"TxImWidget image list load failed!",
                                               u"TxImWidget assign image list failed.",
                                               u"TxImWidget change image idx failed."};
    if (const int rc = CWidgetRecord::ReadChunks(file, CWidgetRecord::kWidgetTexts,
                                                 [&](int code, gCMemFile* stream) { return parse(code, stream, &holder); }))
        return rc;
    if (const int rc = ImageRecord::Load<CImage, gCImageList>(*this, holder, file, kTexts))
        return rc;
    if (holder.m_strTextList.IsEmpty())
        return kErrNone;
    const auto take = [](void* self, CTextList* list) { return static_cast<CTxImWidget*>(self)->SetTextList(list); };
    if (TxRecord::TakeTextList(holder.m_strTextList, file, u"TxImWidget text list failed.", take, this) != kErrNone)
        return kErrNone;
    if (m_Label.GetTextIndex() >= 0)
        SetText(holder.m_nListIndex, 0, 0);
    return kErrNone;
}
