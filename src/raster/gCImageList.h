#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gFourCC.h"
#include "framework/gCResourceObject.h"

class CImage;

// An ordered set of interface images (the frames of a multi-state widget).
// So far only what the framework's users need: an empty list that can live
// in the application's pool of shared image lists.
class gCImageList : public gCResourceObject {
public:
    static constexpr uint32_t kResourceType = gFourCC("imlt");

    // fExclusive non-zero: the list owns its images and deletes them.
    explicit gCImageList(int fExclusive);
    ~gCImageList() override;
    gCImageList(const gCImageList&) = delete;
    gCImageList& operator=(const gCImageList&) = delete;

    // Appends an image: 0, or the array's error.
    int Add(CImage* pImage);
    // Empties the list, deleting the images it owns; 0.
    int RemoveImages();
    int GetCount() const { return m_aImages.GetSize(); }
    int IsExclusive() const { return m_fExclusive; }
    float Scale() const { return m_rScale; }

    int32_t m_nCurrentImage = 0;

private:
    gCArray<CImage*> m_aImages;
    int32_t m_fExclusive;
    float m_rScale = 1.0f;
};
