// A sticker layer following a resize or a turn of its painting, or a
// transform of the whole layer: the placed stickers move, and the cells are
// drawn anew from them.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "cells/CDynamicTransformInfo.h"
#include "framework/SDocResize.h"

#include <cmath>
#include <memory>

namespace {

constexpr float kTwoPi = 6.2831855f;

} // namespace

// Moves each sticker through the given function and adds the turns, where 0.25 is a quarter. The
// origin is set with 0 and the angle with 1, so each sticker is built once, after both values are
// in. The cells are drawn last, from the finished list.
template <class F>
int CStickerLayer::Replace(F&& origin, float turns)
{
    for (auto& sticker : m_aStickers) {
        const Param& p = sticker->Settings();
        (void)sticker->SetOrigin(origin(p.m_ptOrigin), 0);
        if (const int rc = sticker->SetAngle(p.m_rAngle + turns, 1))
            return rc;
    }
    return RebuildLayer();
}

int CStickerLayer::Resize(const SDocResize& resize)
{
    // The old size has to be read before the base class resizes the layer, since the scaling needs
    // both sizes.
    const float W = float(Width()), H = float(Height());
    if (const int rc = CLayer::Resize(resize))
        return rc;
    const float W2 = float(Width()), H2 = float(Height());
    if (resize.m_fScale && W > 0 && H > 0) {
        // A sticker has one scale for both directions, so it follows the width alone, while its
        // origin follows both. The scales are set before Replace, whose build then takes them in.
        const float sx = W2 / W, sy = H2 / H;
        for (auto& sticker : m_aStickers)
            (void)sticker->SetScale(sticker->Settings().m_rScale * sx, 0);
        // Origins scale about the middle. From 100 by 100 to 200 by 200, the origin (25, 50)
        // becomes (-25 * 2 + 100, 0 * 2 + 100), or (50, 100).
        return Replace([&](gCRPoint o) { return gCRPoint{(o.x - W / 2) * sx + W2 / 2, (o.y - H / 2) * sy + H2 / 2}; },
                       0);
    }
    const gCRPoint offset{float(resize.m_nOffsetX), float(resize.m_nOffsetY)};
    // The stickers must be moved and built before the test below, which reads their new bounds.
    if (const int rc = Replace([&](gCRPoint o) { return gCRPoint{o.x + offset.x, o.y + offset.y}; }, 0))
        return rc;
    // Stickers left wholly outside the painting go.
    std::erase_if(m_aStickers, [&](const auto& sticker) {
        const gCRect& b = sticker->Bounds();
        return b.right <= 0 || b.bottom <= 0 || b.left >= Width() || b.top >= Height();
    });
    return RebuildLayer();
}

int CStickerLayer::RotateDocument90(int direction)
{
    // The old size, read before the base class turns the layer. In a painting 400 wide and 300
    // high, a clockwise turn takes the origin (10, 20) to (280, 10).
    const float W = float(Width()), H = float(Height());
    if (const int rc = CLayer::RotateDocument90(direction))
        return rc;
    // Clockwise the old top-left corner comes to the new top-right; a
    // sticker's positive turn draws it counter-clockwise.
    if (direction)
        return Replace([&](gCRPoint o) { return gCRPoint{H - o.y, o.x}; }, 0.75f);
    // Counter-clockwise the old top-right corner (W, 0) comes to (0, 0).
    return Replace([&](gCRPoint o) { return gCRPoint{o.y, W - o.x}; }, 0.25f);
}

int CStickerLayer::RotateDocument180()
{
    const float W = float(Width()), H = float(Height());
    if (const int rc = CLayer::RotateDocument180())
        return rc;
    return Replace([&](gCRPoint o) { return gCRPoint{W - o.x, H - o.y}; }, 0.5f);
}

void CStickerLayer::CarryByCorners(CStickerInstance& sticker, const CDistortion::CDistortionBase& mapping,
                                   const CDynamicTransformInfo& info)
{
    const Param& p = sticker.Settings();
    // Despite its name, Reverse is used here to take a point from its old place to its new one.
    const gCRPoint o = mapping.Reverse(p.m_ptOrigin);
    // A second point 0.01 to the right shows what the mapping does locally. Its distance from the
    // carried origin, times 100, is the scale factor, and its direction gives the turn: carried to
    // 0.02 away, it doubles the scale.
    const gCRPoint q = mapping.Reverse(gCRPoint{p.m_ptOrigin.x + 0.01f, p.m_ptOrigin.y});
    // A point the mapping cannot carry leaves the sticker where it was.
    if (CDistortion::IsNoPoint(o) || CDistortion::IsNoPoint(q))
        return;
    (void)sticker.SetOrigin(o, 0);
    (void)sticker.SetScale(p.m_rScale * std::hypot(q.x - o.x, q.y - o.y) * 100.0f, 0);
    float angle = p.m_rAngle;
    if (info.m_fMirrorH) {
        (void)sticker.SetMirrorHoriz(!p.m_fMirrorHoriz, 0);
        angle += 0.5f;
    }
    if (info.m_fMirrorV)
        (void)sticker.SetMirrorVert(!p.m_fMirrorVert, 0);
    (void)sticker.SetAngle(angle - std::atan2(q.y - o.y, q.x - o.x) / kTwoPi, 0);
}

// As the cells are carried: mirrored and scaled about the layer's middle,
// turned about it, then moved by the offset.
void CStickerLayer::CarryPlainly(CStickerInstance& sticker, const CDynamicTransformInfo& info)
{
    const Param& p = sticker.Settings();
    const float cx = float(Width()) / 2, cy = float(Height()) / 2;
    float x = p.m_ptOrigin.x - cx, y = p.m_ptOrigin.y - cy, angle = p.m_rAngle;
    if (info.m_fMirrorH) {
        // Mirroring reverses the sense of a turn, so 0.1 becomes -0.1; mirroring both ways brings
        // the sign back.
        x = -x, angle = -angle;
        (void)sticker.SetMirrorHoriz(!p.m_fMirrorHoriz, 0);
    }
    if (info.m_fMirrorV) {
        y = -y, angle = -angle;
        (void)sticker.SetMirrorVert(!p.m_fMirrorVert, 0);
    }
    x *= info.m_rScaleX, y *= info.m_rScaleY;
    // The position takes both scales, but the sticker's single scale follows the horizontal one.
    if (info.m_rScaleX != 1.0f)
        (void)sticker.SetScale(p.m_rScale * info.m_rScaleX, 0);
    // With y pointing down, the minus sign makes a positive rotation counter-clockwise, as in
    // SetAngle. At 0.25, c is 0 and s is -1, so a point 10 to the right of the middle goes to 10
    // above it.
    const float phi = -kTwoPi * info.m_rRotation, c = std::cos(phi), s = std::sin(phi);
    (void)sticker.SetOrigin(gCRPoint{cx + c * x - s * y + info.m_rOffsetX, cy + s * x + c * y + info.m_rOffsetY}, 0);
    (void)sticker.SetAngle(angle + info.m_rRotation, 0);
}

int CStickerLayer::Transform(const CDynamicTransformInfo& info, gCPoint, int)
{
    if (MoveRefused() || !IsOwnedHere())
        return SendLayerLockedNotice();
    if (!info.IsUsable())
        return kErrBadParam;
    CTmpLayerLoader loader(this);
    if (loader.Result())
        return loader.Result();
    // Null when the transform has no corner mapping; the stickers are then carried by its plain
    // values.
    const std::unique_ptr<CDistortion::CDistortionBase> mapping = info.CornerMapping();
    for (auto& sticker : m_aStickers) {
        if (mapping)
            CarryByCorners(*sticker, *mapping, info);
        else
            CarryPlainly(*sticker, info);
        // The carrying functions set their values with 0, so the picture is built once here. If
        // that fails the cells are cleared, as some stickers have already been carried and the old
        // paint no longer matches them.
        if (const int rc = sticker->BuildSticker(1)) {
            m_Cells.Zero();
            return rc;
        }
    }
    MarkWholeThumbnailChanged();
    return RebuildLayer();
}
