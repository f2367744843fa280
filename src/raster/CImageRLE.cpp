// The run-length form of the 32-bit and the 8-bit image.
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLEImage.h"

void CImage::DestroySurface()
{
    // The run-length form goes together with the pixels, so that it cannot outlive the image it
    // belongs to; Copy relies on this before it creates the new surface.
    m_pRLE.reset();
    CImageBase::DestroySurface();
}

int CImage::Compress() { return CRLEImage::Compress(*this); }
int CImage::IsCompressed() const { return CRLEImage::IsCompressed(*this); }
int CImage::Decompress() { return CRLEImage::Decompress(*this); }

void CImage8::DestroySurface()
{
    // Same pairing as in CImage: both forms of the image are dropped together.
    m_pRLE.reset();
    CImageBase::DestroySurface();
}

int CImage8::Compress() { return CRLEImage::Compress(*this); }
int CImage8::IsCompressed() const { return CRLEImage::IsCompressed(*this); }
int CImage8::Decompress() { return CRLEImage::Decompress(*this); }
