#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include "framework/CAppBase.h"
#include "framework/CScaledImageHandler.h"
#include "framework/ErrorReport.h"
#include "widgets/CWidget.h"

class gCMemFile;

// The image chunks of image and mask widget records ('imag', 'imcm',
// 'imls', 'imlx', 'imsh', 'stim'), gathered while the record is read and
// applied once its children are built.
class CImageRecordHolder : public CWidget::CWidgetDataHolder {
public:
    int32_t m_nListIndex = 0;
    gCString m_strImage;
    gCString m_strList;
    int32_t m_fPooledImage = 0;
    int32_t m_fSizeToImage = 0;
    int32_t m_fCompress = 0;
};

namespace ImageRecord {

// Returned by Parse for a chunk that is not one of the image chunks.
constexpr int kOtherChunk = -1;

// Reads one image chunk into the holder: 0, or the read's code after
// reporting the prefix, the code and a full stop ("ImWidget imag.").
int Parse(int code, gCMemFile* stream, CImageRecordHolder* holder, const char16_t* prefix);

// What loading reports, by the widget class.
struct STexts {
    const char16_t* m_pszImageLoad;
    const char16_t* m_pszImageAssign;
    const char16_t* m_pszListLoad;
    const char16_t* m_pszListAssign;
    const char16_t* m_pszIndex;
};

int Report(int code, const char16_t* text, int result);

// The named image (pooled, from the scale's image handler, or from the
// record's file) or else the named list with the holder's frame, set on the
// widget, then compressed and sized as the holder says.
template <class TImage, class TList, class TWidget>
int Load(TWidget& w, CImageRecordHolder& h, gCFile* file, const STexts& texts)
{
    const float scale = w.UIScale();
    if (!h.m_strImage.IsEmpty()) {
        TImage* image = nullptr;
        if (h.m_fPooledImage) {
            image = TImage::CreateSharedFromRes(h.m_strImage, nullptr, nullptr, scale);
        } else {
            CScaledImageHandler* handler = CAppBase::m_pApp ? CAppBase::m_pApp->ImageHandlerForScale(scale) : nullptr;
            image = handler && handler->File() ? TImage::CreateFromRes(h.m_strImage, handler->File(), handler->Index(), 1.0f)
                                               : TImage::CreateFromRes(h.m_strImage, file, nullptr, 1.0f);
        }
        if (!image)
            return Report(kErrCreateObject, texts.m_pszImageLoad, kErrResourceRead);
        if (const int rc = w.SetImage(image, 0, 0)) {
            if (!image->IsPooled())
                delete image;
            return Report(kErrCreateObject, texts.m_pszImageAssign, rc);
        }
        if (h.m_fCompress)
            if (const int rc = w.CompressImage())
                return rc;
        if (h.m_fSizeToImage)
            w.ResizeAroundImage(0);
        return kErrNone;
    }
    if (h.m_strList.IsEmpty())
        return kErrNone;
    TList* list = TList::CreateFromRes(h.m_strList, file, nullptr, scale);
    if (!list)
        return Report(kErrCreateObject, texts.m_pszListLoad, kErrResourceRead);
    if (const int rc = w.SetImageList(list)) {
        delete list;
        return Report(kErrCreateObject, texts.m_pszListAssign, rc);
    }
    if (const int rc = w.SetImage(h.m_nListIndex, 0, 0))
        return Report(kErrCreateObject, texts.m_pszIndex, rc);
    if (h.m_fSizeToImage)
        w.ResizeAroundImage(0);
    return kErrNone;
}

} // namespace ImageRecord
