/*
 * Feeds the shared run-length encoder with bytes, taken either directly from an 8-bit image or
 * from one channel of a 32-bit image. Image forms lock a navigator and hand over to the navigator
 * forms. Measuring and writing have to use the same channel, since the block is sized from the
 * measured count.
 */
#include "raster/CRLE8.h"

#include "raster/CImNav.h"
#include "raster/CImNav8.h"

namespace {

uint8_t Byte(uint8_t v) { return v; }

// One channel of a 32-bit pixel: alpha or green.
struct CChannel {
    int m_nShift;
    // The cast keeps the low byte after the shift: 0x80FF4020 gives 0x80 for shift 24 and 0x40 for
    // shift 8.
    uint8_t operator()(uint32_t px) const { return uint8_t(px >> m_nShift); }
};
CChannel ChannelOf(int fUseAlpha) { return CChannel{fUseAlpha ? 24 : 8}; }

// W x H of an image whose navigator does not lock.
int64_t PlainSize(const CImageBase* pImage)
{
    return pImage ? int64_t(pImage->Width()) * pImage->Height() : 0;
}

} // namespace

int CRLE8::CreateFromImage(CImage8* pImage)
{
    CImNav8 nav(pImage);
    return nav.m_fLocked ? CreateFromImage(nav) : kErrOutOfMemory;
}

int CRLE8::CreateFromImage(CImNav8& nav)
{
    return Build<uint8_t>(nav, Byte);
}

int64_t CRLE8::TestCompression(CImNav8& nav) const
{
    return CountRuns<uint8_t>(nav, Byte);
}

int64_t CRLE8::TestCompression(CImage8* pImage) const
{
    CImNav8 nav(pImage);
    return nav.m_fLocked ? TestCompression(nav) : PlainSize(pImage);
}

int CRLE8::DoCompress(CImNav8& nav)
{
    return WriteRuns<uint8_t>(nav, Byte);
}

int CRLE8::CreateFromImage16(CImage* pImage, int fUseAlpha)
{
    CImNav nav(pImage);
    return nav.m_fLocked ? CreateFromImage16(nav, fUseAlpha) : kErrOutOfMemory;
}

int CRLE8::CreateFromImage16(CImNav& nav, int fUseAlpha)
{
    return Build<uint32_t>(nav, ChannelOf(fUseAlpha));
}

int64_t CRLE8::TestCompression16(CImNav& nav, int fUseAlpha) const
{
    return CountRuns<uint32_t>(nav, ChannelOf(fUseAlpha));
}

int64_t CRLE8::TestCompression16(CImage* pImage, int fUseAlpha) const
{
    CImNav nav(pImage);
    return nav.m_fLocked ? TestCompression16(nav, fUseAlpha) : PlainSize(pImage);
}

int CRLE8::DoCompress16(CImNav& nav, int fUseAlpha)
{
    return WriteRuns<uint32_t>(nav, ChannelOf(fUseAlpha));
}

int CRLE8::CreateUncompressedBlank(int32_t w, int32_t h)
{
    // Checked before the casts below, which would turn a negative side into a huge unsigned one.
    if (w < 0 || h < 0)
        return kErrBadParam;
    m_fCompressed = 0;
    ResetReadError();
    if (!Resize(uint64_t(w) * uint64_t(h), 1))
        return kErrOutOfMemory;
    // Set only once the block has its new size, because the reader checks positions against these
    // fields.
    m_nWidth = w;
    m_nHeight = h;
    return kErrNone;
}
