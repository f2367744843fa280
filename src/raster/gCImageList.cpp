#include "raster/gCImageList.h"

#include "base/ErrorCodes.h"
#include "raster/CImage.h"

gCImageList::gCImageList(int fExclusive) : gCResourceObject(kResourceType), m_fExclusive(fExclusive) {}

gCImageList::~gCImageList()
{
    RemoveImages();
}

int gCImageList::Add(CImage* pImage)
{
    return m_aImages.Add(pImage);
}

int gCImageList::RemoveImages()
{
    if (m_fExclusive)
        for (int i = 0; i < m_aImages.GetSize(); ++i)
            delete m_aImages[i];
    m_aImages.RemoveAll();
    return kErrNone;
}
