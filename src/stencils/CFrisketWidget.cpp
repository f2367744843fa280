// A stencil's content, mode and transform.
#include "stencils/CFrisketWidget.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CPV3FrisketManager.h"
#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Rotation is stored in turns; this converts it to radians for Turn.
constexpr float kTwoPi = 6.2831855f;

struct SModeLook {
    uint32_t colour;
    int32_t opacity;
};

// Indexed by mode, so the order must follow the mode values from kModeMask to kModeGuide.
constexpr SModeLook kModeLooks[] = {{0xFFFF0909u, 180}, {0xFFFFFFFFu, 200}, {0xFF4CADFFu, 180}};

gCRPoint Turn(gCRPoint p, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Drops the whole turns: 1.25 gives 0.25. Truncation goes towards zero, so -0.25 stays negative
// and gets 1 added, giving 0.75.
float Wrapped(float turns)
{
    float r = turns - std::trunc(turns);
    return r < 0 ? r + 1.0f : r;
}

} // namespace

CFrisketWidget::CFrisketWidget() : m_nUniqueID(m_nFrisketIDSeed++)
{
    SetOpacity(uint32_t(m_nFullOpacity), 0);
}

CFrisketWidget::~CFrisketWidget()
{
    // A stencil may have no manager; one that exists is told while the object's members are still
    // there.
    if (m_pManager)
        m_pManager->FrisketDeleted(this);
}

int CFrisketWidget::SetImage(std::unique_ptr<CImage8> mask)
{
    // Checked before the old levels are cleared, so a refused mask leaves the stencil as it was.
    if (!mask || !mask->IsValid())
        return kErrBadParam;
    m_aSourceImages.clear();
    // The size is read before the move, which leaves mask null.
    m_rcSource = gCRect{0, 0, mask->Width(), mask->Height()};
    m_aSourceImages.push_back(std::move(mask));
    m_nType = kKindImage;
    MarkRebuild();
    return BuildPyramid();
}

// Each level is half the one before (rounded up), each pixel the sum of the
// 2 x 2 block above it shifted right by two, pixels past an odd edge as 0.
int CFrisketWidget::BuildPyramid()
{
    // Needs the full-size image already in the list, as each pass halves the last entry. It ends
    // once the shorter side is below kSmallestLevelSide; after a failure the levels made so far
    // stay.
    for (;;) {
        CImage8* last = m_aSourceImages.back().get();
        const int32_t w = last->Width(), h = last->Height();
        if (std::min(w, h) < kSmallestLevelSide)
            return kErrNone;
        // A failed allocation of the object gives null here, and IsValid then checks the image
        // itself.
        auto next = std::unique_ptr<CImage8>(new (std::nothrow) CImage8((w + 1) / 2, (h + 1) / 2));
        if (!next || !next->IsValid())
            return kErrOutOfMemory;
        CImNav8 from(last), to(next.get());
        if (!from.m_pData || !to.m_pData)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < to.m_nHeight; ++y) {
            const uint8_t* a = from.Row(2 * y);
            const uint8_t* b = 2 * y + 1 < h ? from.Row(2 * y + 1) : nullptr;
            uint8_t* out = to.Row(y);
            for (int32_t x = 0; x < to.m_nWidth; ++x) {
                const int32_t x1 = 2 * x + 1;
                // Four pixels of 255 add up to 1020, and 1020 >> 2 is 255, so the result fits a
                // byte. At an odd corner a single 255 gives 63, so such edges fade.
                int32_t sum = a[2 * x] + (x1 < w ? a[x1] : 0);
                if (b)
                    sum += b[2 * x] + (x1 < w ? b[x1] : 0);
                out[x] = uint8_t(sum >> 2);
            }
        }
        m_aSourceImages.push_back(std::move(next));
    }
}

int CFrisketWidget::SetType(int32_t kind)
{
    // An image kind comes only with its pixels, through SetImage.
    if (kind == kKindNone || kind == kKindImage)
        return kErrBadParam;
    m_nType = kind;
    return kErrNone;
}

void CFrisketWidget::SetModeBase(int32_t mode)
{
    if (mode == m_nMode)
        return;
    MarkRebuild();
    m_nMode = mode;
    // A mode outside the table is still stored but keeps the former colour and opacity; the test
    // also guards the array index.
    if (mode >= kModeMask && mode <= kModeGuide) {
        m_nColour = kModeLooks[mode].colour;
        m_nFullOpacity = kModeLooks[mode].opacity;
        SetOpacity(uint32_t(m_nFullOpacity), 0);
    }
}

int CFrisketWidget::SetMode(int32_t mode, int redraw)
{
    int rc = kErrNone;
    if (mode != m_nMode) {
        SetModeBase(mode);
        rc = RebuildContents(0);
    }
    // The redraw goes out even when the mode was unchanged or the rebuild failed; the rebuild's
    // code is still returned.
    if (redraw)
        PassRedraw();
    return rc;
}

int CFrisketWidget::SetRotation(float turns, int aboutPin, int rebuild)
{
    // An infinite value would turn into NaN in Wrapped.
    if (!std::isfinite(turns))
        return kErrBadParam;
    const float r = Wrapped(turns);
    if (r != m_rRotation) {
        // Position and pin offset turn by the same angle, so their sum, the pin's place, stays
        // put. With position (10, 10) and offset (5, 0), a quarter turn gives position (15, 5) and
        // offset (0, 5): the pin is at (15, 10) before and after.
        if (aboutPin && m_pManager && m_pCanvas) {
            const gCRPoint pivot{m_ptPosition.x + m_ptPinOffset.x, m_ptPosition.y + m_ptPinOffset.y};
            const float delta = (r - m_rRotation) * kTwoPi;
            const gCRPoint d = Turn({m_ptPosition.x - pivot.x, m_ptPosition.y - pivot.y}, delta);
            m_ptPosition = {pivot.x + d.x, pivot.y + d.y};
            m_ptPinOffset = Turn(m_ptPinOffset, delta);
        }
        m_rRotation = r;
        MarkRebuild();
    }
    // With rebuild set the contents are rebuilt even if the value did not change; without it a
    // change is only marked, so several setters can share one rebuild.
    return rebuild ? RebuildContents(1) : kErrNone;
}

float CFrisketWidget::MinScale() const
{
    // Keeps the longer side at 20 pixels or more: a source 400 wide and 100 high may shrink to
    // 0.05. Without a source size the floor is 0.001.
    const int32_t side = std::max(m_rcSource.right - m_rcSource.left, m_rcSource.bottom - m_rcSource.top);
    return side > 0 ? 20.0f / float(side) : 0.001f;
}

int CFrisketWidget::SetScale(float scale, int aboutPin, int rebuild)
{
    if (!std::isfinite(scale))
        return kErrBadParam;
    // Zero and negative scales are raised to the minimum too; there is no upper limit.
    const float s = std::max(scale, MinScale());
    if (s != m_rScale) {
        if (aboutPin) {
            // The offset grows with the scale and the position gives way by the difference. From
            // scale 1 to 2, position x 10 and offset x 4 become 6 and 8, so the pin stays at 14.
            const float k = s / m_rScale;
            const gCRPoint pin{m_ptPinOffset.x * k, m_ptPinOffset.y * k};
            m_ptPosition = {m_ptPosition.x + m_ptPinOffset.x - pin.x, m_ptPosition.y + m_ptPinOffset.y - pin.y};
            m_ptPinOffset = pin;
        }
        m_rScale = s;
        MarkRebuild();
    }
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::SetAspect(float aspect, int rebuild)
{
    // Infinities may pass, as the clamp brings them to an end of the range.
    if (std::isnan(aspect))
        return kErrBadParam;
    const float a = std::clamp(aspect, kMinAspect, kMaxAspect);
    if (a != m_rAspect)
        m_rAspect = a, MarkRebuild();
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::SetPin(gCRPoint offset, int rebuild)
{
    // Only the pin moves: the position stays, and no rebuild is marked.
    m_ptPinOffset = offset;
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::SetOrigin(gCRPoint position, int rebuild)
{
    // The pin is kept as an offset from the position, so it moves along.
    if (position.x != m_ptPosition.x || position.y != m_ptPosition.y)
        m_ptPosition = position, MarkRebuild();
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::SetRulerLength(float length, int rebuild)
{
    if (!std::isfinite(length))
        return kErrBadParam;
    if (length != m_rRulerLength)
        m_rRulerLength = length, MarkRebuild();
    return rebuild ? RebuildContents(1) : kErrNone;
}

// The stencil mirrors about the line through its pin; the negated rotation
// is kept as it is.
int CFrisketWidget::SetFlipX(int flip, int rebuild)
{
    // Compared as yes or no, so 1 and 5 count as the same flip. With position x 10 and offset x 4
    // the flip gives 18 and -4: the pin stays at 14.
    if ((flip != 0) != (m_fFlipX != 0)) {
        m_fFlipX = flip ? 1 : 0;
        m_ptPosition.x += 2 * m_ptPinOffset.x;
        m_ptPinOffset.x = -m_ptPinOffset.x;
        m_rRotation = -m_rRotation;
        MarkRebuild();
    }
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::SetFlipY(int flip, int rebuild)
{
    if ((flip != 0) != (m_fFlipY != 0)) {
        m_fFlipY = flip ? 1 : 0;
        // The same mirroring on the vertical axis, again with the pin held in place.
        m_ptPosition.y += 2 * m_ptPinOffset.y;
        m_ptPinOffset.y = -m_ptPinOffset.y;
        m_rRotation = -m_rRotation;
        MarkRebuild();
    }
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::SetInvert(int invert, int rebuild)
{
    if ((invert != 0) != (m_fInvert != 0)) {
        m_fInvert = invert ? 1 : 0;
        MarkRebuild();
        InvalidateTotal(0);
    }
    return rebuild ? RebuildContents(1) : kErrNone;
}

int CFrisketWidget::DeleteMe(int redraw)
{
    CWidget* parent = Parent();
    if (!parent)
        return kErrNone;
    // Removal may end this object's life, so the parent was fetched beforehand and no member is
    // used from here on. A stencil without a parent is left alone.
    const int rc = parent->RemoveChild(this, 0);
    if (redraw)
        parent->PassRedraw();
    return rc;
}
