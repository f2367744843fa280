// The sticker spray in a symmetric painting, and the colour it reads from a
// tracing image: every segment gets its copy of each sticker, turned and
// mirrored as that segment's strokes are.
#include "stickers/CStickerGun.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasTracing.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "documents/CPaintSymmetryManager.h"
#include "tools/StrokeMaths.h"

#include <cmath>
#include <vector>

namespace {

// How far from the origin the direction of a copy is measured.
constexpr float kProbe = 64.0f;

gCRPoint Mapped(const CPaintSymmetryManager& symmetry, gCRPoint p, int32_t copy)
{
    CTabletPoint in, out;
    in.x = p.x, in.y = p.y;
    (void)symmetry.MungePoint(in, out, copy);
    return gCRPoint{out.x, out.y};
}

} // namespace

CPixel CStickerGun::SprayColour() const
{
    const CPixel current = const_cast<CStickerGun*>(this)->CurrentColour();
    const CCanvasTracing* tracing = m_pCanvas ? m_pCanvas->TracingManager() : nullptr;
    if (!tracing)
        return current;
    CTabletPoint at;
    at.x = m_ptSegEnd.x, at.y = m_ptSegEnd.y;
    m_pCanvas->UnTranslate(at);
    const CPixel traced = tracing->GetCloneColourAtPoint(gCPoint{RoundHalfAway(at.x), RoundHalfAway(at.y)}, 0);
    return traced.Alpha() != 0 ? traced : current;
}

const CPaintSymmetryManager* CStickerGun::FollowedSymmetry() const
{
    if (!m_fFollowSymmetry || !m_pCanvas || m_pCanvas->Type() != CCanvas::kDocument)
        return nullptr;
    CDocumentManager* documents = CDocumentManager::Registered();
    for (int32_t i = 0; documents && i < documents->DocumentCount(); ++i) {
        CDocument* document = documents->DocumentAt(i);
        if (document && &document->Canvas() == m_pCanvas) {
            const CPaintSymmetryManager& symmetry = document->Symmetry();
            return symmetry.On() && symmetry.CopyCount() > 0 && symmetry.Canvas() == m_pCanvas ? &symmetry : nullptr;
        }
    }
    return nullptr;
}

// The copy's origin is the origin mapped into its segment; its turn and
// mirroring are read from how the mapping carries a short step to the right
// and one downwards: a mapping that swaps their order mirrors.
CStickerInstance::Param CStickerGun::SymmetryCopy(const CStickerInstance::Param& param,
                                                  const CPaintSymmetryManager& symmetry, int32_t copy)
{
    CStickerInstance::Param p = param;
    const gCRPoint o = param.m_ptOrigin;
    const gCRPoint c = Mapped(symmetry, o, copy);
    const gCRPoint r = Mapped(symmetry, gCRPoint{o.x + kProbe, o.y}, copy);
    const gCRPoint d = Mapped(symmetry, gCRPoint{o.x, o.y + kProbe}, copy);
    const float ux = r.x - c.x, uy = r.y - c.y, vx = d.x - c.x, vy = d.y - c.y;
    // The mapped step's direction, in turns clockwise on the screen; a
    // sticker's turn goes the other way.
    const float phi = std::atan2(uy, ux) / kTwoPi;
    const bool mirrored = ux * vy - uy * vx < 0;
    p.m_ptOrigin = c;
    if (mirrored) {
        p.m_fMirrorHoriz = !param.m_fMirrorHoriz;
        p.m_rAngle = 0.5f - phi - param.m_rAngle;
    } else {
        p.m_rAngle = param.m_rAngle - phi;
    }
    p.m_rAngle -= std::floor(p.m_rAngle);
    return p;
}

int CStickerGun::PlaceWithSymmetry(CLayerNavs* pNavs, gCRect& changed, const CStickerInstance::Param& param,
                                   bool fFirst)
{
    changed = gCRect{};
    const CPaintSymmetryManager* symmetry = FollowedSymmetry();
    const int32_t copies = symmetry ? symmetry->CopyCount() : 0;
    std::vector<CStickerInstance::Param> placed{param};
    for (int32_t copy = 0; copy < copies; ++copy)
        placed.push_back(SymmetryCopy(param, *symmetry, copy));
    const bool clip = symmetry && symmetry->ClipToSegment();
    if (clip && (fFirst || m_aCopySegments.size() != placed.size())) {
        m_aCopySegments.clear();
        for (const CStickerInstance::Param& p : placed)
            m_aCopySegments.push_back(symmetry->InSegment(p.m_ptOrigin));
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        m_pClip = clip ? symmetry : nullptr;
        m_nClipSegment = clip ? m_aCopySegments[i] : 0;
        gCRect area;
        const int rc = AddSingleStickerInstance(pNavs, area, placed[i]);
        m_pClip = nullptr;
        if (rc)
            return rc;
        if (area.left < area.right && area.top < area.bottom)
            changed = changed.left < changed.right ? gCRect::Union(changed, area) : area;
    }
    return kErrNone;
}
