// Peeling a sticker off the floating sheet: the press that moves far enough,
// the corner's curl, the sticker following the pointer over the painting
// and its landing where the button goes up.
#include "panels/CPV3FloatingStickerSheet.h"

#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerSheet.h"
#include "ui/CPV3Control.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int64_t kSoundPeel = 5;
constexpr int kDataAppSound = int(0xFF000024);

// Moves a channel 181/256 of the way to the target, rounded toward its start, so it can't
// overshoot. From 100 toward 200 the step is 100 * 181 >> 8 = 70, giving 170; from 255 it is 55 *
// 181 >> 8 = 38, giving 217. The two branches keep the unsigned differences from wrapping below
// zero.
uint32_t TowardFlap(uint32_t c, uint32_t target)
{
    return c <= target ? c + (((target - c) * 181) >> 8) : c - ((c * 181 - target * 181) >> 8);
}

// The pixel of the image, or 0 outside it.
CPixel PixelAt(CImNav& nav, int x, int y)
{
    return x < 0 || y < 0 || x >= nav.m_nWidth || y >= nav.m_nHeight ? CPixel(0) : nav.Row(y)[x];
}

// Measures the straight-line distance, so a move of 3 by 3 points (about 4.2) peels and one of 3
// by 2 (about 3.6) does not.
bool PeelBegun(gCPoint start, gCPoint at)
{
    const float dx = float(at.x - start.x), dy = float(at.y - start.y);
    return std::sqrt(dx * dx + dy * dy) >= CPV3FloatingStickerSheet::kPeelDistance;
}

} // namespace

CPixel CPV3FloatingStickerSheet::FlapColour(CPixel source)
{
    const uint32_t r = source.Red(), g = source.Green(), b = source.Blue();
    if (r == 200 && g == 200 && b == 224)
        return source;
    // The alpha byte is carried over unchanged because CurlFrame uses it as the flap's blending
    // weight.
    return CPixel((source.m_nValue & 0xFF000000u) | TowardFlap(r, 200) << 16 | TowardFlap(g, 200) << 8 |
                  TowardFlap(b, 224));
}

void CPV3FloatingStickerSheet::CurlFrame(CImage& curl, const CImage& source, int p)
{
    CImNav out(&curl);
    CImNav in(const_cast<CImage*>(&source));
    if (!out.m_pData)
        return;
    // A source without pixels counts as 0 by 0: every source position then falls outside it and
    // the curl comes out transparent.
    const int W = out.m_nWidth, H = out.m_nHeight, SW = in.m_pData ? in.m_nWidth : 0,
              SH = in.m_pData ? in.m_nHeight : 0;
    for (int y = 0; y < H; ++y) {
        CPixel* row = out.Row(y);
        const int sy = SH - H + y;
        // Rows above the lifted corner are plain copies over their full width. The lowest p + 1
        // rows are plain copies up to column W - p - 1, and the fold is worked out for the rest.
        const int lifted = y < H - p - 1 ? W : std::max(W - p - 1, 0);
        for (int x = 0; x < lifted; ++x)
            row[x] = PixelAt(in, SW - W + x, sy);
        for (int x = lifted; x < W; ++x) {
            // Beyond the fold's diagonal the sticker has been lifted away. At p = 0 the limit lies
            // past the last pixel, so nothing is cleared and the frame is a plain copy of the
            // source.
            if (x > W + H - 1 - y - p) {
                row[x] = CPixel(0);
                continue;
            }
            // The front is written afresh before the flap is blended over it, so a translucent
            // flap shows the sticker beneath and nothing is left over from the previous frame.
            row[x] = PixelAt(in, SW - W + x, sy);
            // The flap is the corner mirrored across the fold, so the source column comes from y
            // and the source row from x. With p = 10, the pixel 8 columns from the right and 3
            // rows from the bottom shows the source pixel 8 columns from the right in its last
            // row.
            const int fx = SW + H - p - 1 - y, fy = SH + W + 1 - x - p;
            if (fx < 0 || fy < 0 || fx >= SW || fy >= SH)
                continue;
            const CPixel flap = FlapColour(in.Row(fy)[fx]);
            row[x].AlphaBlend255(flap.Alpha(), flap);
        }
    }
}

int CPV3FloatingStickerSheet::DoPageCurl(CImWidget* curl, const CImage* source)
{
    CImage* image = curl ? curl->Image() : nullptr;
    CAppBase* app = CAppBase::m_pApp;
    if (!image || !source || !app)
        return kErrNone;
    const int side = std::max(curl->Width(), curl->Height());
    const CTimer timer;
    // The lift follows the clock, not a frame count, so a slow machine draws fewer frames in the
    // same time. With a side of 100, 140 ms gives p = 50. LoopHeart keeps the application running
    // between frames.
    for (uint32_t t = timer.ElapsedMilliSeconds(); t <= kCurlMs; t = timer.ElapsedMilliSeconds()) {
        CurlFrame(*image, *source, int(int64_t(t) * side / int64_t(kCurlMs)));
        curl->InvalidateClient(1);
        (void)app->LoopHeart(1);
    }
    // The curl widget is taken out of its parent here, so Curl has nothing to remove after this
    // call.
    if (CWidget* parent = curl->Parent())
        (void)parent->RemoveChild(curl, 1);
    return kErrNone;
}

void CPV3FloatingStickerSheet::Curl(CWidget* widget)
{
    auto* sticker = dynamic_cast<CImWidget*>(widget);
    CWidget* parent = sticker ? sticker->Parent() : nullptr;
    if (!parent || !sticker->Image())
        return;
    // Rect() is divided by the scale to get the UI units PlaceWidget takes; the lower bound keeps
    // the division away from zero.
    const float scale = std::max(sticker->UIScale(), 0.01f);
    const int side = std::max(sticker->UIWidth(), sticker->UIHeight());
    const gCRect& at = sticker->Rect();
    // The curl is a square of the sticker's longer side, set against its bottom-right corner as
    // CurlFrame expects. At scale 2, a sticker of 80 by 60 units ending at pixel (200, 160) gets
    // an 80-unit square at (20, 0).
    auto* curl = PlaceWidget<CImWidget>(parent, kPeeled, float(at.right) / scale - float(side),
                                        float(at.bottom) / scale - float(side), float(side), float(side));
    if (!curl)
        return;
    curl->SetClientColour(CPixel(0), 0);
    (void)curl->RecalcSizePosition(0);
    if (!curl->Image()) {
        (void)parent->RemoveChild(curl, 0);
        return;
    }
    // Frame 0 fills the curl with the unlifted sticker before the animation starts.
    CurlFrame(*curl->Image(), *sticker->Image(), 0);
    (void)curl->AlphaChanged(0);
    (void)DoPageCurl(curl, sticker->Image());
}

std::unique_ptr<CImage> CPV3FloatingStickerSheet::RenderPeeled(int index, bool shadow) const
{
    CStickerSheet* sheet = Sheet();
    if (!sheet || sheet->LoadSheet())
        return nullptr;
    CStickerInstance peeled;
    CStickerInstance::Param param;
    param.m_pSheet = sheet;
    param.m_nStickerIndex = index;
    const gCPoint largest = sheet->LargestSticker();
    // A sheet whose largest sticker is 180 by 240 gives a size of 240; one of 420 by 260 is held
    // to 300.
    param.m_rSize = std::min(float(std::max(largest.x, largest.y)), kLargestPeelSize);
    if (!shadow) {
        param.m_nShadowColour = 0;
        param.m_rShadowBlur = 0;
    }
    if (peeled.SetInstanceVariation(param, 1, 0) || !peeled.Rendered() || peeled.Rendered()->Width() < 1 ||
        peeled.Rendered()->Height() < 1)
        return nullptr;
    // The rendering belongs to the local instance, so the caller gets a copy that outlives it.
    auto image = std::make_unique<CImage>(peeled.Rendered()->Width(), peeled.Rendered()->Height());
    if (!image->IsValid() || CStretcher::Blit(image.get(), peeled.Rendered()) != kErrNone)
        return nullptr;
    return image;
}

// The transparent window that follows the pointer needs a compositor: the
// peeled sticker follows it as a widget over the main window instead. The
// panes stay up meanwhile: hiding the sheet's window would end the
// desktop's hold of the pointer for the press, and the rest of the drag
// would paint on the canvas.
gCPoint CPV3FloatingStickerSheet::DragOverWindow(const CImage& peeled)
{
    // The application pointer is used unchecked here; PeelSticker has already tested it.
    CAppBase* app = CAppBase::m_pApp;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->MainBackdrop() : nullptr;
    gCPoint at = app->CursorLoc();
    if (!backdrop)
        return at;
    const float scale = std::max(backdrop->UIScale(), 0.01f);
    const gCPoint size{RoundHalfAway(float(peeled.Width()) / scale), RoundHalfAway(float(peeled.Height()) / scale)};
    auto* image = new (std::nothrow) CImage(peeled.Width(), peeled.Height());
    auto* follower = PlaceWidget<CImWidget>(backdrop, kPeeled, 0, 0, float(size.x), float(size.y));
    if (follower)
        (void)follower->RecalcSizePosition(0);
    // Once SetImage succeeds the image is the follower's. On failure it is still owned here and
    // deleted below.
    if (!image || !follower || image->Copy(const_cast<CImage*>(&peeled)) != kErrNone ||
        follower->SetImage(image, 0, 0) != kErrNone) {
        delete image;
        if (follower)
            (void)backdrop->RemoveChild(follower, 0);
        // Without a follower the drag still runs until the button goes up, so the sticker can land
        // where the user lets go.
        while (app->LButtonStillDown())
            (void)app->LoopHeart(1);
        at = app->CursorLoc();
        backdrop->DesktopToLocal(at);
        return at;
    }
    follower->SetMeHighestPriority(0);
    // Centres the follower on the pointer, but records the pointer's own position in `at`, so the
    // drop point does not depend on the sticker's size.
    const auto follow = [&] {
        gCPoint local = app->CursorLoc();
        backdrop->DesktopToLocal(local);
        at = local;
        (void)follower->SetPosition(local.x - follower->Width() / 2, local.y - follower->Height() / 2, 1);
    };
    follow();
    while (app->LButtonStillDown() && !app->IsAppClosing()) {
        (void)app->LoopHeart(1);
        // The button may have gone up inside LoopHeart. The pointer is then not read again, and
        // the last position seen with the button down is the drop point.
        if (app->LButtonStillDown())
            follow();
    }
    (void)backdrop->RemoveChild(follower, 1);
    return at;
}

int CPV3FloatingStickerSheet::PeelSticker(CPV3Control* control)
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!app || !widget)
        return kErrNone;
    const gCPoint start = app->CursorLoc();
    // Letting go before the distance is reached returns 0, with nothing hidden or placed.
    for (gCPoint at = start; !PeelBegun(start, at); at = app->CursorLoc()) {
        if (!app->LButtonStillDown())
            return kErrNone;
        (void)app->LoopHeart(1);
    }
    const bool shadow = ShadowOn();
    CHideCursor hidden;
    (void)SetUIData(kDataAppSound, nullptr, kSoundPeel);
    const int index = int(widget->GetUserData(0));
    // Rendered before the widget is hidden, so a failure leaves the sheet as it was.
    const std::unique_ptr<CImage> peeled = RenderPeeled(index, shadow);
    if (!peeled)
        return kErrNone;
    // The curl and the drag run the application's loop, during which the sheet's widgets can go
    // away. The token tells whether this one still exists when it is to be shown again.
    const std::weak_ptr<int> life = widget->LifeToken();
    (void)widget->SetVisibility(0, 1);
    Curl(widget);
    const gCPoint dropped = DragOverWindow(*peeled);
    // The backbone call converts the point in place, from the main window's pixels to canvas
    // coordinates; it stays in floats until the final rounding.
    gCRPoint onCanvas{float(dropped.x), float(dropped.y)};
    (void)GetBackboneData(int(kCanvasViewToCanvas), &onCanvas, sizeof onCanvas);
    (void)AddStickerToCanvas(index, gCPoint{RoundHalfAway(onCanvas.x), RoundHalfAway(onCanvas.y)});
    if (!life.expired())
        (void)widget->SetVisibility(1, 1);
    BringToFront();
    return kErrHandled;
}
