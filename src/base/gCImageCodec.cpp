#include "base/gCImageCodec.h"
#include "base/ErrorCodes.h"

gCImageCodec* gCImageCodec::m_pInstalled = nullptr;

int gCImageCodec::Read(gCStream& stream, CImage& image)
{
    return m_pInstalled ? m_pInstalled->ReadImage(stream, image) : kErrNotImplemented;
}

int gCImageCodec::Read(gCStream& stream, CImage8& image)
{
    return m_pInstalled ? m_pInstalled->ReadImage(stream, image) : kErrNotImplemented;
}

int gCImageCodec::Write(gCStream& stream, CImageBase* pImage, const gCString& formatName)
{
    return m_pInstalled ? m_pInstalled->WriteImage(stream, pImage, formatName) : kErrNotImplemented;
}
