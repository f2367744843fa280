// The bitmap brush's construction, defaults and its three bitmaps: the
// default round picture, pictures loaded from files and fitted, inversion.
#include "stickers/CBitmapBrush.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav8.h"
#include "raster/CStretcher.h"
#include <cmath>
#include <cstring>

namespace {

// The smallest side of a picture that can become a head.
constexpr int32_t kMinPictureSide = 4;

// The byte that fills what a fitted picture leaves uncovered: its corner
// value when all four corners agree, else 0.
uint8_t CornerFill(CImage8& picture)
{
    CImNav8 nav(&picture);
    if (!nav.m_pData)
        return 0;
    const int32_t w = nav.m_nWidth - 1, h = nav.m_nHeight - 1;
    const uint8_t c = nav.Row(0)[0];
    // With three or four matching corners of 255 only the full set counts: one corner of 254
    // already makes the fill 0.
    return nav.Row(0)[w] == c && nav.Row(h)[0] == c && nav.Row(h)[w] == c ? c : 0;
}

} // namespace

CBitmapBrush::CBitmapBrush() : CToolBase(kType)
{
    // The bitmaps and pyramids must exist before SetDefaultHead, which reaches them through
    // Bitmap() and Pyramid() and would dereference null pointers otherwise.
    for (int32_t i = 0; i < kBitmapCount; ++i) {
        m_apMaps[i] = std::make_unique<CImage8>();
        m_apPyramids[i] = std::make_unique<CGaussianPyramid>();
    }
    SetDefaultHead();
    InitializeTool();
}

CBitmapBrush::~CBitmapBrush() = default;

float& CBitmapBrush::InitialDirection()
{
    static float s_rDirection = 0;
    return s_rDirection;
}

gCRect& CBitmapBrush::PreviousColourArea()
{
    static gCRect s_rcArea{};
    return s_rcArea;
}

float& CBitmapBrush::LastWheel()
{
    static float s_rWheel = 0;
    return s_rWheel;
}

int32_t& CBitmapBrush::HadTransit()
{
    static int32_t s_fHad = 0;
    return s_fHad;
}

void CBitmapBrush::SetDefaultHead()
{
    m_rLastPixelSize = 0;
    m_Settings = SSettings{};
    // The opacity is held twice, here and in the tool base's blend parameters, so the copy must
    // follow the reset of m_Settings.
    m_aStrokeBlendParams[kBlendOpacity] = m_Settings.rOpacity;
    m_rPrevDabAngle = 0;
    m_rPrevDirection = m_rDirectionTurn = 0;
    m_aGrainTracker[0] = m_aGrainTracker[1] = 0;
    m_aLoadTracker[0] = m_aLoadTracker[1] = 0;
    m_fRefill = 1;
    ResetHeadMap();
    RemoveGrainMap();
    RemoveLoadMap();
}

void CBitmapBrush::ResetTool()
{
    SetDefaultHead();
    CToolBase::ResetTool();
}

void CBitmapBrush::DefaultRound(CImage8& image)
{
    if (image.SetSize(kMapSide, kMapSide) != kErrNone)
        return;
    CImNav8 nav(&image);
    if (!nav.m_pData)
        return;
    // The centre lies at 199.5, between pixels 199 and 200. Distance is scaled so that the middle
    // of an edge is 3.5 deviations out: the four central pixels round to 255, an edge's middle to
    // 1 and the corners to 0.
    const double a = (kMapSide - 1) / 2.0;
    for (int32_t i = 0; i < kMapSide; ++i) {
        uint8_t* row = nav.Row(i);
        for (int32_t j = 0; j < kMapSide; ++j) {
            const double d = std::hypot(j - a, i - a) * 3.5 / a;
            row[j] = uint8_t(std::floor(255 * std::exp(-0.5 * d * d) + 0.5));
        }
    }
}

int CBitmapBrush::RebuildPyramid(int32_t which)
{
    CImage8& map = Bitmap(which);
    // A bitmap without pixels loses its pyramid and still counts as success, so no levels of an
    // earlier picture remain.
    if (!map.IsValid() || map.Width() < 1) {
        Pyramid(which).DestroyPyramid();
        return kErrNone;
    }
    return Pyramid(which).BuildPyramid(&map);
}

void CBitmapBrush::ResetHeadMap()
{
    DefaultRound(Bitmap(kHead));
    RebuildPyramid(kHead);
}

void CBitmapBrush::RemoveGrainMap()
{
    // The image object itself is replaced, so a reference taken earlier from Bitmap(kGrain) is no
    // longer valid.
    m_apMaps[kGrain] = std::make_unique<CImage8>();
    Pyramid(kGrain).DestroyPyramid();
}

void CBitmapBrush::RemoveLoadMap()
{
    // Unlike the grain, the load map returns to the round picture instead of being left empty;
    // fUseLoadMap is not touched here.
    DefaultRound(Bitmap(kLoadMap));
    RebuildPyramid(kLoadMap);
}

CBitmapBrush::EMode CBitmapBrush::Mode() const
{
    // Erasing takes precedence, whatever fNoPickup says.
    if (m_Settings.fErase)
        return kErase;
    return m_Settings.fNoPickup ? kTransit : kPickup;
}

int CBitmapBrush::LoadBitmapBrushHead(int32_t which, gCFRef* pFile)
{
    if (which < 0 || which >= kBitmapCount)
        return kErrBadParam;
    gCFRef chosen;
    if (!pFile) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        if (!locations)
            return kErrNone;
        const int rc = locations->GetFileReferenceForID(kHeadFileLocation, 1, &chosen, gCString(), 0);
        // kErrHandled ends the load as a success with the bitmap unchanged; other errors go to the
        // caller.
        if (rc != kErrNone)
            return rc == kErrHandled ? kErrNone : rc;
        pFile = &chosen;
    }
    gCFile file;
    if (const int rc = file.Open(pFile, kOpenReadOnly))
        return rc;
    if (!gCImageIO::IsImage(file))
        return kErrInvalidFile;
    // Decoding goes into a separate picture, so an unreadable file leaves the current bitmap as it
    // was.
    CImage8 picture;
    if (const int rc = gCImageIO::ReadImage(file, picture, nullptr))
        return rc;
    return FitBitmap(which, picture);
}

int CBitmapBrush::FitBitmap(int32_t which, CImage8& picture)
{
    if (which < 0 || which >= kBitmapCount)
        return kErrBadParam;
    const int32_t w = picture.Width(), h = picture.Height();
    if (!picture.IsValid() || w < 1 || h < 1)
        return kErrOutOfMemory;
    if (w < kMinPictureSide || h < kMinPictureSide)
        return kErrInvalidFile;
    CImage8& map = Bitmap(which);
    if (const int rc = map.SetSize(kMapSide, kMapSide))
        return rc;
    gCRect target{0, 0, w, h};
    // A picture below 400 on both sides is enlarged until its shorter side is 400: 100 x 50
    // becomes 800 x 400 before the fit. Multiplying before dividing keeps the precision, and the
    // products stay below 160000.
    if (w < kMapSide && h < kMapSide) {
        const int32_t shorter = std::min(w, h);
        target = {0, 0, w * kMapSide / shorter, h * kMapSide / shorter};
    }
    target = gCRect::FitInside(target, gCRect{0, 0, kMapSide, kMapSide});
    // The fill is needed only where the target leaves part of the map bare, and must come before
    // the stretch, which draws over it.
    if (target.left != 0 || target.top != 0 || target.right != kMapSide || target.bottom != kMapSide) {
        CImNav8 all(&map);
        if (!all.m_pData)
            return kErrOutOfMemory;
        const uint8_t fill = CornerFill(picture);
        for (int32_t y = 0; y < kMapSide; ++y)
            std::memset(all.Row(y), fill, kMapSide);
    }
    {
        // The destination is limited to the target rectangle, and the block ends both navs before
        // the pyramid is built from the map.
        CImNav8 dest(&map, &target);
        CImNav8 source(&picture);
        if (const int rc = CStretcher::StretchBlit(&dest, &source, 0))
            return rc;
    }
    if (const int rc = RebuildPyramid(which))
        return rc;
    // Reached only once the picture and its pyramid are in place, so a failed load doesn't switch
    // the load map on.
    if (which == kLoadMap)
        m_Settings.fUseLoadMap = 1;
    return kErrNone;
}

int CBitmapBrush::InvertBitmapBrushHead(int32_t which)
{
    if (which < 0 || which >= kBitmapCount)
        return kErrBadParam;
    CImage8& map = Bitmap(which);
    CImNav8 nav(&map);
    if (!nav.m_pData || nav.m_nWidth < 1 || nav.m_nHeight < 1)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint8_t* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            row[x] = uint8_t(255 - row[x]);
    }
    // The pixels are released before the pyramid reads them. Its levels are built from the bitmap,
    // so without a rebuild dabs at scales of 0.5 or less would still show the uninverted picture.
    nav.Unlock();
    return RebuildPyramid(which);
}
