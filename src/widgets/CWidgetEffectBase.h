#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "raster/CRegion.h"

class CImage;
class CWidget;
struct CWidgetEffectRecord;

// A small drawing object that a widget owns and paints with itself: under
// its own pixels, between them and its children, or over everything. All
// coordinates are the owning widget's local pixels. The widget drives the
// effect (WidgetChanged when its size, pixels or the effect's settings
// change, RenderEffect when it composites, SetUIScale when the interface
// scale changes) and deletes it with itself or when its slot is replaced.
class CWidgetEffectBase : public gCBaseObject {
public:
    CWidgetEffectBase() = default;
    virtual ~CWidgetEffectBase() = default;
    CWidgetEffectBase(const CWidgetEffectBase&) = delete;
    CWidgetEffectBase& operator=(const CWidgetEffectBase&) = delete;

    virtual uint32_t TypeID() const;
    // Draws the part rect (local pixels, inside the effect's area) into the
    // image, whose origin addresses the widget's local pixels.
    virtual int RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity) = 0;
    virtual int PreRenderNotification(const gCRect& rect, CImage* image, uint32_t opacity) { return 0; }
    // Recomputes the area (and whatever the effect keeps) from the widget,
    // or from the widget's image.
    virtual int WidgetChanged() = 0;
    virtual int WidgetChanged(CImage* image) = 0;
    // A widget (the owner or an ancestor) changed place, visibility or
    // opacity; rect is its rectangle in the owner's parent pixels.
    virtual int EffectParentMoved(CWidget* widget, const gCRect& rect) { return 0; }
    virtual void SetPriority(uint32_t priority) { m_nPriority = priority; }
    virtual uint32_t Priority() const { return m_nPriority; }
    virtual int SetOpacity(int32_t opacity, int redraw) { return Opacity(opacity, redraw); }
    // Stores the opacity (as given) and invalidates the owner's total area. 0.
    virtual int Opacity(int32_t opacity, int redraw);
    virtual int32_t Opacity() const { return m_nOpacity; }
    // Rescales the exclusion region by the new scale over the old, then
    // hands the same factor to LocalAdjustForScaleChange.
    virtual int AdjustForScaleChange(float oldScale);
    virtual void LocalAdjustForScaleChange(float oldScale) {}
    // Takes the settings an effect record gave (the base: the opacity).
    virtual void ApplyRecord(const CWidgetEffectRecord& record);

    // Stores the scale and, when it changed, rescales.
    void SetUIScale(float scale);
    float UIScale() const { return m_rUIScale; }
    // The rectangle in UI units, scaled by the owner's scale; the part of
    // the owner's total area it touches is invalidated. 0 or the region's code.
    int AddExclusion(const gCRect& rect, int redraw);
    int RemoveExclusion(const gCRect& rect, int redraw);
    void ResetExclusion(int redraw);
    const CRegion& Exclusion() const { return m_rgnExclusion; }
    const gCRect& Area() const { return m_rcEffect; }
    CWidget* Widget() const { return m_pWidget; }
    void SetWidget(CWidget* widget) { m_pWidget = widget; }

protected:
    // The area becomes the owner's rectangle (0, 0, width, height); false,
    // the area unchanged, without an owner or with an empty one.
    bool CoverOwner();
    // Whether WidgetChanged(image) takes the rectangle form: no image, or an
    // owner that is an opaque rectangle.
    bool RectangleForm(const CImage* image) const;
    // Each coordinate times k, half away from zero.
    static gCPoint ScaledPoint(const gCPoint& point, float k);

    CWidget* m_pWidget = nullptr;
    gCRect m_rcEffect;
    int32_t m_nOpacity = 255;
    CRegion m_rgnExclusion;
    uint32_t m_nPriority = 0;
    float m_rUIScale = 1.0f;

private:
    // The changed part of the owner after an exclusion changed.
    void InvalidateExcluded(const gCRect& scaled, int redraw);
    gCRect ScaledByOwner(const gCRect& rect) const;
};
