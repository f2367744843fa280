// A sticker layer following a resize or a turn of its painting: the placed
// stickers move, and the cells are drawn anew from them.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "framework/SDocResize.h"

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
    const float W = float(Width()), H = float(Height());
    if (const int rc = CLayer::Resize(resize))
        return rc;
    const float W2 = float(Width()), H2 = float(Height());
    if (resize.m_fScale && W > 0 && H > 0) {
        const float sx = W2 / W, sy = H2 / H;
        for (auto& sticker : m_aStickers)
            (void)sticker->SetScale(sticker->Settings().m_rScale * sx, 0);
        return Replace([&](gCRPoint o) { return gCRPoint{(o.x - W / 2) * sx + W2 / 2, (o.y - H / 2) * sy + H2 / 2}; },
                       0);
    }
    const gCRPoint offset{float(resize.m_nOffsetX), float(resize.m_nOffsetY)};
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
    const float W = float(Width()), H = float(Height());
    if (const int rc = CLayer::RotateDocument90(direction))
        return rc;
    // Clockwise the old top-left corner comes to the new top-right; a
    // sticker's positive turn draws it counter-clockwise.
    if (direction)
        return Replace([&](gCRPoint o) { return gCRPoint{H - o.y, o.x}; }, 0.75f);
    return Replace([&](gCRPoint o) { return gCRPoint{o.y, W - o.x}; }, 0.25f);
}

int CStickerLayer::RotateDocument180()
{
    const float W = float(Width()), H = float(Height());
    if (const int rc = CLayer::RotateDocument180())
        return rc;
    return Replace([&](gCRPoint o) { return gCRPoint{W - o.x, H - o.y}; }, 0.5f);
}
