#include "formats/gCImageIO.h"

#include "base/ErrorCodes.h"
#include "raster/CImageBase.h"

const gCImageIO::CParamsForWriteImage gCImageIO::m_sDefaultSaveParams{};

int gCImageIO::WriteImage(gCStream&, CImageBase* pImage, const gCString&, const CParamsForWriteImage&)
{
    if (!pImage || pImage->IsCompressed())
        return kErrBadParam;
    // The image encoders come with the image interchange formats.
    return kErrNotImplemented;
}
