// The glitter tool's settings, its settings list, its local data block and
// the sizes and squash it sprays with.
#include "brushes/BrushGeometry.h"
#include "brushes/BrushMaths.h"
#include "brushes/CGlitterGun.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerLoadContext.h"
#include "tools/CLocalDataReader.h"
#include <algorithm>
#include <cmath>

using brushshared::SPropertyRow;

namespace {

// Holds the glitter tool's settings and turns them, with the pen's pressure and tilt, into the
// numbers a burst sprays with. CalcInputEffectsBeforeStrokeSegment derives the clamped per-segment
// copies that StrokeMain reads, so it has to run first. ToolPixelSize and Aspect give the spray's
// size and squash. StrokeStart must set the spray points before the first StrokeMain measures its
// distance from them.
constexpr int32_t kShapeCount = 5;
constexpr int32_t kShapeNamesList = 50100;
constexpr int32_t kShapePicturesList = 50105;

// The shape set through SetLocalToolProperty is an EShape number, 0 to 4, so kShapeCount has to
// follow that enum.
constexpr SPropertyRow kProperties[] = {
    {CGlitterGun::kPropFlakeShape, CToolProperty::kCtlTabs, kShapeCount, kShapeNamesList, kShapePicturesList},
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CGlitterGun::kPropFlakeSize, CToolProperty::kCtlSlider2},
    {CGlitterGun::kPropColourVariation, CToolProperty::kCtlSlider2},
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

} // namespace

CGlitterGun::CGlitterGun() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void CGlitterGun::ResetTool()
{
    m_rTiltLimit = 0;
    m_rFlakeSize = 0.25f;
    m_rColourVariation = 0;
    m_nFlakeShape = kSquare;
    CToolBase::ResetTool();
}

int CGlitterGun::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropFlakeSize: m_rFlakeSize = value; break;
    case kPropColourVariation: m_rColourVariation = value; break;
    // A shape beyond the list (from a script) is taken as the nearest one.
    case kPropFlakeShape:
        // NaN is the one value unequal to itself; it is dropped here, because the clamp would pass
        // it on to the rounding. 7 becomes 4, -2 becomes 0.
        if (value == value)
            m_nFlakeShape = RoundToInt(std::clamp(value, 0.0f, float(kMixed)));
        break;
    default: break;
    }
    return kErrNone;
}

float CGlitterGun::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropFlakeSize: return m_rFlakeSize;
    case kPropColourVariation: return m_rColourVariation;
    case kPropFlakeShape: return float(m_nFlakeShape);
    default: return 0;
    }
}

int CGlitterGun::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kProperties);
    return kErrNone;
}

int CGlitterGun::SaveLocalToolData(gCStream& stream)
{
    // Four fields of 4 bytes, in the order LoadLocalToolData reads them. The first failure skips
    // the later writes and is returned.
    int rc = stream.WriteReal(m_rTiltLimit);
    rc = rc ? rc : stream.WriteReal(m_rFlakeSize);
    rc = rc ? rc : stream.WriteReal(m_rColourVariation);
    return rc ? rc : stream.WriteInt32(m_nFlakeShape);
}

// The shape came later: an older block of three fields keeps the current
// one. The flake size of a scaled load grows with the load but stays a
// setting of 0..1, so a scaled script cannot ask for flakes of any size.
int CGlitterGun::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    CLocalDataReader reader(stream, nLength);
    int32_t tilt = 0, size = 0, variation = 0, shape = 0;
    int32_t* const fields[] = {&tilt, &size, &variation};
    // No setting changes until all three fields have been read.
    if (const int rc = reader.ReadItems(fields, 3))
        return rc;
    m_rTiltLimit = brushmaths::StoredUnit(tilt);
    const float scaled = brushmaths::StoredUnit(size) * CLayerLoadContext::m_rScriptLoadScale;
    // A stored 0.5 at load scale 4 comes to 2 and is held at 1; a NaN fails the comparison and
    // becomes 0.
    m_rFlakeSize = scaled > 0 ? std::min(scaled, 1.0f) : 0.0f;
    m_rColourVariation = brushmaths::StoredUnit(variation);
    int32_t* const shapeField[] = {&shape};
    if (reader.ItemsLeft() > 0) {
        if (const int rc = reader.ReadItems(shapeField, 1))
            return rc;
        m_nFlakeShape = std::clamp(shape, int32_t(kSquare), int32_t(kMixed));
    }
    SetupDerivedTool();
    return kErrNone;
}

// Settings that scripts set are not clamped: they are here, at use.
void CGlitterGun::CalcInputEffectsBeforeStrokeSegment()
{
    const float p = brushmaths::MeanPressure(*this);
    const auto effect = [&](float v, uint32_t id) {
        const float e = brushshared::PressureEffect(v, p, InputEffect(kInputPressure, id));
        return e > 0 ? std::min(e, 1.0f) : 0.0f;
    };
    m_rSegmentFlakeSize = effect(m_rFlakeSize, uint32_t(kPropFlakeSize));
    m_rSegmentWeight = effect(ToolWeight(), kPropWeight);
    m_rSegmentColourVariation = effect(m_rColourVariation, uint32_t(kPropColourVariation));
}

// Without pressure the spray is 0.6 of its full size.
float CGlitterGun::ToolPixelSize(const CTabletPoint& pt)
{
    const float p = std::clamp(pt.pressure, 0.0f, 1.0f);
    // t rises slowly at first and steeply near full pressure: at 0.6 it is 0.2, which makes the
    // last factor 34 / 50 = 0.68. With s at 0.5 the size is then 5 + 135 x 0.5 x 0.68 = 50.9. The
    // clamp above keeps the root's argument from going negative.
    const float t = 1 - std::sqrt(1 - p * p);
    const float s = brushshared::PressureEffect(std::min(m_rSize, 1.0f), p, InputEffect(kInputPressure, kPropSize));
    return SizeLowLimit() + (SizeHighLimit() - SizeLowLimit()) * s * (20 * t + 30) / 50;
}

float CGlitterGun::Aspect(float T) const
{
    const float a = InputEffect(kInputTilt, uint32_t(kPropSquash));
    float y = T;
    if (a > kNotDriven) {
        // A positive effect scales the tilt. A negative one inverts it and squeezes it into
        // 0.3..1: -1 at tilt 0.5 gives 0.5, then 0.65.
        y = a > 0 ? T * a : 1 + T * a;
        if (a < 0)
            y = 0.7f * y + 0.3f;
    }
    const float aspect = std::min(1 - m_rTiltLimit / 1.6f, y);
    // Exactly 0, as when T is 0 and tilt drives nothing, stands for a round spray and not for the
    // thinnest one.
    if (aspect == 0)
        return 1;
    return std::clamp(aspect, kMinAspect, 1.0f);
}

float CGlitterGun::CursorTilt(const CTabletPoint& pt) const { return Aspect(pt.tilt); }

float CGlitterGun::CursorRotation(const CTabletPoint& pt) const
{
    float a = std::atan2(-m_ptEndPerp.x, m_ptEndPerp.y) / kTwoPi + 0.75f;
    if (a > 1)
        a -= 1;
    if (pt.tilt > 0.95f)
        a += m_fReversed ? 0.75f : 0.25f;
    const float view = m_pCanvas ? m_pCanvas->Rotation() : 0.0f;
    const float r = std::fmod((1.5f - a - view) * kTwoPi, kTwoPi);
    // fmod keeps the sign of its argument, so a negative angle needs one turn added to land in
    // 0..2 pi.
    return r < 0 ? r + kTwoPi : r;
}

uint32_t CGlitterGun::Draw(uint32_t state[2])
{
    // Each word keeps a 16-bit value in its low half and a carry in its high half. The added
    // constants get the pair moving even from 0. A draw advances both words, so an extra call
    // shifts whatever the stroke draws afterwards.
    state[0] = 36969u * (state[0] & 0xFFFFu) + (state[0] >> 16) + 214013u;
    state[1] = 18000u * (state[1] & 0xFFFFu) + (state[1] >> 16) + 0x9E3779B9u;
    return state[0] ^ state[1];
}

int CGlitterGun::StrokeStart(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    // Both points start together, so the first burst measures its segment length from here.
    m_ptLastSpray = m_ptSpray = Pos(m_ptSegEnd);
    return kErrNone;
}

int CGlitterGun::StrokeEnd(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    return kErrNone;
}
