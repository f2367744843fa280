/*
 * Turns a typed scale, a typed rotation or a numbered step into an edited copy of the overlay's
 * parameters, which Send passes to Change as a state change. Step flips the mirrors itself and
 * leaves its turns to Rotate as relative amounts.
 */
#include "canvas/XFormOverlaySteps.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"

namespace xformsteps {

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

float Kept(float scale)
{
    // NaN would come through the clamp as NaN, so it is caught first. The product of a relative
    // scale is checked too: one that overflows to infinity gives 1, not kMaxScale.
    return std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : 1.0f;
}

// A typed change reaches the object as any change of the parameters does.
int Send(CXFormOverlayManager& overlay, const CXFormParams& params)
{
    return overlay.Change(params, CXFormOverlayManager::kStateChanged);
}

} // namespace

int Scale(CXFormOverlayManager& overlay, gCRPoint scale, int relative)
{
    if (!overlay.IsAttached())
        return kErrNone;
    CXFormParams p = overlay.Params();
    const float x = Kept(relative ? p.m_rScaleX * scale.x : scale.x);
    p.m_rScaleY = (p.m_nFlags & kFlagSeparateScales) ? Kept(relative ? p.m_rScaleY * scale.y : scale.y) : x;
    p.m_rScaleX = x;
    return Send(overlay, p);
}

int Rotate(CXFormOverlayManager& overlay, float turns, int relative)
{
    if (!overlay.IsAttached() || !std::isfinite(turns))
        return kErrNone;
    CXFormParams p = overlay.Params();
    const float r = relative ? p.m_rRotation + turns : turns;
    // Taking off the floor wraps negative turns too: 0.1 turned left by 0.25 is -0.15, less -1
    // gives 0.85.
    p.m_rRotation = r - std::floor(r);
    return Send(overlay, p);
}

int Step(CXFormOverlayManager& overlay, int32_t step)
{
    if (!overlay.IsAttached())
        return kErrNone;
    CXFormParams p = overlay.Params();
    switch (step) {
    case kFlipX: p.m_fMirrorX = p.m_fMirrorX ? 0 : 1; return Send(overlay, p);
    case kFlipY: p.m_fMirrorY = p.m_fMirrorY ? 0 : 1; return Send(overlay, p);
    case kTurnLeft: return Rotate(overlay, -0.25f, 1);
    case kTurnRight: return Rotate(overlay, 0.25f, 1);
    case kHalfTurn: return Rotate(overlay, 0.5f, 1);
    default: return kErrNone;
    }
}

} // namespace xformsteps
