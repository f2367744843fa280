#pragma once
#include <cstdint>
#include <memory>

#include "raster/CImage8.h"
#include "raster/CRegion.h"
#include "widgets/CWidgetEffectShadow.h"

// A drop shadow of a container whose shape is gathered from the widgets
// inside it, or the matte through which their shadows are drawn. It keeps
// the container alpha, an 8-bit image of the effect's area, and what it does
// depends on the list its owner put it in:
//  - under: the container alpha is rebuilt where it changed as the maximum
//    of the mattes (ParentAlpha) of the shadows in the owner's subtree, then
//    reduced by the speed, blurred and drawn as one shadow;
//  - between: the container alpha is refilled from the subtree's mattes
//    before each drawing pass and nothing is drawn; shadows inside that name
//    the container as their destination draw through it;
//  - over: the container alpha is refilled as for between, and the shadows
//    of widgets in front of the container that name it are drawn over it
//    through that alpha.
// No record makes one: code constructs it and adds it to a list.
class CWidgetEffectLayerShadow : public CWidgetEffectShadow {
public:
    CWidgetEffectLayerShadow() = default;
    ~CWidgetEffectLayerShadow() override = default;

    uint32_t TypeID() const override;
    int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int PreRenderNotification(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // Sizes both images to the owner and marks all of the container alpha
    // for rebuilding. The shadow's own shape is never built.
    int WidgetChanged() override;
    int WidgetChanged(CImage* image) override { return WidgetChanged(); }
    // The reduced, blurred alpha enlarged back to full size.
    int DoShadowRender(const gCRect& rect, CImage* target, uint32_t opacity, CImage8* matte) override;

    CImage8* ContainerAlpha() const { return m_pContainerAlpha.get(); }
    const CImage8* SmallShadow() const { return m_pSmallShadow.get(); }
    const CRegion& ChangeRegion() const { return m_rgnChange; }
    // rect (owner-local), grown by the extent, is rebuilt before the next
    // drawing; the owner's parent is told where the shadow changes. 0 or
    // the region's code.
    int AddChangeRect(const gCRect& rect);
    int32_t Speed() const { return m_nSpeed; }
    // Held to 0..10: the small image has a pixel for every (speed + 1)^2 of
    // the container alpha. Rebuilds with an owner.
    int SetSpeed(int32_t speed);
    // Each pixel of dest (its (0, 0) at rect's top-left, rect in backdrop
    // pixels) becomes the larger of itself and the container alpha there.
    // 0, or 5 when a lock fails.
    int MaskAlpha(CImage8& dest, const gCRect& rect);
    // Between and over: whether the mattes of the owner's descendants add
    // to the alpha (set) or are cut out of it.
    void SetIncludeChildren(int flag, int redraw);

protected:
    // The walks of the widget tree (rect in the widget's parent pixels, the
    // alpha's origin addressing them). The first failure is returned; every
    // walk restores the origins it moved.
    int TraverseChildren(CWidget* widget, const gCRect& rect, CImage8* alpha, int32_t amount);
    int AlphaMattChildren(CWidget* widget, const gCRect& rect, CImage8* alpha, int32_t amount);
    // 2 when the walk reached stop.
    int AlphaMattFromAbove(CWidget* widget, const gCRect& rect, CImage* target, CImage8* alpha, int32_t amount,
                           CWidget* stop);

private:
    // Under: the changed parts of the container alpha, then the small image.
    int RebuildChanged(uint32_t opacity);
    int Reduce(const gCRect& bounds);
    // Between and over: the alpha of the pass's rectangle.
    int RefillAlpha(const gCRect& rect, uint32_t opacity);
    // The mattes of the widget's under-list shadows combined into the alpha
    // over local (widget-local pixels); f(alpha value, weighted matte value).
    template <class F>
    int CombineMattes(CWidget* widget, const gCRect& local, CImage8* alpha, int32_t amount, bool markCycle, F f);

    std::unique_ptr<CImage8> m_pSmallShadow;
    std::unique_ptr<CImage8> m_pContainerAlpha;
    CRegion m_rgnChange;
    int32_t m_nSpeed = 0;
    int32_t m_fIncludeChildren = 1;
};
