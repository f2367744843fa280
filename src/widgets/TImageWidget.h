#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImageBase.h"
#include "raster/CStretcher.h"
#include "widgets/CCoWidget.h"

// What the image widgets share: the image shown (standalone, or a frame of
// an image list that keeps owning its frames), stretching or resizing on
// set, frame selection, the run-length form and the reload at a new UI
// scale. TImage is the pixel type's image and TList its image list.
template <class TImage, class TList>
class TImageWidget : public CCoWidget {
public:
    ~TImageWidget() override
    {
        ReleaseImage();
        ReleaseList();
    }

    virtual int ResizeAroundImage(int redraw)
    {
        if (!m_pImage)
            return kErrNone;
        return CWidget::SetSize(RoundToInt(float(m_pImage->Width()) / m_rUIScale),
                                RoundToInt(float(m_pImage->Height()) / m_rUIScale), redraw);
    }

    // The widget owns the image from here on (it must not be the one held).
    virtual int SetImage(TImage* image, int resize, int redraw)
    {
        if (!image || !image->IsValid())
            return kErrBadParam;
        ReleaseImage();
        if (m_fStretchImageOnSet) {
            int rc = kErrNone;
            TImage* stretched = StretchedToSize(image, 0, rc);
            if (!stretched)
                return rc;
            m_pImage = image;
            ReleaseImage();
            m_pImage = stretched;
        } else {
            m_pImage = image;
            if (resize)
                return ResizeAroundImage(redraw);
        }
        return ShowNewImage(redraw);
    }

    virtual int SetImageList(TList* list)
    {
        if (!list)
            return kErrBadParam;
        ReleaseList();
        m_pImageList = list;
        return kErrNone;
    }

    virtual int SetImage(int index, int resize, int redraw)
    {
        if (!m_pImageList || index >= m_pImageList->GetCount())
            return kErrBadParam;
        m_nImageIndex = index;
        m_pImageList->m_nCurrentImage = index;
        return SetImage(m_pImageList->GetImage(std::max(index, 0)), resize, redraw);
    }

    virtual int AdvanceFrame(int resize, int redraw)
    {
        if (!m_pImageList || m_pImageList->GetCount() < 2)
            return kErrBadParam;
        const int next = m_pImageList->m_nCurrentImage + 1;
        return SetImage(next >= m_pImageList->GetCount() || next < 0 ? 0 : next, resize, redraw);
    }

    virtual int MakeContents() = 0;

    virtual int CompressImage() { return m_pImage && !m_pImage->IsCompressed() ? m_pImage->Compress() : kErrNone; }
    virtual int DecompressImage() { return m_pImage && m_pImage->IsCompressed() ? m_pImage->Decompress() : kErrNone; }
    virtual TImage* Image() { return m_pImage; }
    virtual int ImageIndex() const = 0;
    virtual TList* ImageList() const { return m_pImageList; }
    virtual int StretchImageOnSet() const { return m_fStretchImageOnSet; }
    virtual void SetStretchImageOnSet(int stretch) { m_fStretchImageOnSet = stretch; }
    virtual int Compressed() const { return m_pImage && m_pImage->IsCompressed(); }

    virtual int AlphaChanged(int redraw)
    {
        const int rc = UpdateAllEffects();
        if (rc == kErrNone)
            InvalidateTotal(redraw);
        return rc;
    }

    int SetUISizeForImage(CImageBase* image, int redraw)
    {
        if (!image)
            return kErrBadParam;
        return SetSize(RoundToInt(float(image->Width()) / m_rUIScale), RoundToInt(float(image->Height()) / m_rUIScale),
                       redraw);
    }

protected:
    // How a frame of the reloaded list is shown again after a scale change.
    struct SFrameReload {
        bool m_fWhenNoImage;    // also when no image is shown
        int m_fResize;          // resize around the frame
    };

    // A new copy of the image stretched to the widget's size, or null with
    // the failure in rc.
    TImage* StretchedToSize(TImage* image, int allowSuperSample, int& rc)
    {
        std::unique_ptr<TImage> stretched(new (std::nothrow) TImage(Width(), Height()));
        rc = !stretched || !stretched->IsValid() ? kErrOutOfMemory
                                                  : CStretcher::StretchBlit(stretched.get(), image, allowSuperSample);
        return rc == kErrNone ? stretched.release() : nullptr;
    }

    // A new image is shown where the widget is visible; 0.
    int ShowNewImage(int redraw)
    {
        if (Visible())
            InvalidateClient(0);
        if (redraw)
            PassRedraw();
        return kErrNone;
    }

    // Neither a pool nor the list holds the image: the widget deletes it.
    bool OwnsImage(const TImage* image) const { return image && !image->IsPooled() && !IsListFrame(image); }

    // Frames belong to their list: showing another never deletes one.
    void ReleaseImage()
    {
        TImage* image = m_pImage;
        m_pImage = nullptr;
        if (OwnsImage(image))
            delete image;
    }

    // The frame shown must not outlive the list it belongs to.
    void ReleaseList()
    {
        if (IsListFrame(m_pImage))
            m_pImage = nullptr;
        TList* list = m_pImageList;
        m_pImageList = nullptr;
        if (list && !list->IsPooled())
            delete list;
    }

    bool IsListFrame(const TImage* image) const
    {
        if (m_pImageList)
            for (int i = 0; i < m_pImageList->GetCount(); ++i)
                if (m_pImageList->GetImage(i) == image)
                    return true;
        return false;
    }

    // Reloads the image and the list from their resources at the new scale.
    int ReloadAtScale(float oldScale, int recalc, SFrameReload frame)
    {
        if (oldScale == m_rUIScale)
            return kErrNone;
        ReloadImage();
        ReloadList(frame);
        if (!recalc)
            return kErrNone;
        AlphaChanged(0);
        return RecalcSizePosition(0);
    }

    TImage* m_pImage = nullptr;
    TList* m_pImageList = nullptr;
    int32_t m_nImageIndex = 0;
    int32_t m_fStretchImageOnSet = 0;

private:
    template <class T>
    T* Reload(const T& from) const
    {
        const int id = int(from.ResourceID());
        return from.IsPooled() ? T::CreateSharedFromRes(id, nullptr, nullptr, m_rUIScale)
                               : T::CreateFromRes(id, nullptr, nullptr, m_rUIScale);
    }

    void ReloadImage()
    {
        if (!m_pImage || m_pImage->ResourceID() == 0)
            return;
        TImage* image = Reload(*m_pImage);
        if (image && image != m_pImage && SetImage(image, 1, 0) != kErrNone && !image->IsPooled())
            delete image;
    }

    void ReloadList(SFrameReload frame)
    {
        if (!m_pImageList || m_pImageList->ResourceID() == 0)
            return;
        TList* list = Reload(*m_pImageList);
        if (!list || list == m_pImageList)
            return;
        const bool showsFrame = (frame.m_fWhenNoImage && !m_pImage) || IsListFrame(m_pImage);
        const int index = ImageIndex();
        if (SetImageList(list) != kErrNone) {
            if (!list->IsPooled())
                delete list;
        } else if (showsFrame && list->GetCount() > 0) {
            // The frame of the released list is shown again from the new one.
            SetImage(std::clamp(index, 0, list->GetCount() - 1), frame.m_fResize, 0);
        }
    }
};
