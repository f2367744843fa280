#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CRandom.h"
#include "widgets/CImWidget.h"

// Stands in for widgets while they appear or disappear: it captures the
// rendered pixels of one widget (the from-picture, capture A) and maybe a
// second (the to-picture, capture B), each with its place, and for every
// step of the animation a transition procedure redraws the widget's image
// from the captures for a time t. For fade, shrink, spin, wibble and noise
// blend, t = 0 shows the from-picture and 1 the transition completed; the
// wipe reveals its picture as t grows.
class CTransitionWidget : public CImWidget {
public:
    using TransitionProc = int (*)(void* context, CTransitionWidget* widget, float t);

    CTransitionWidget() = default;
    ~CTransitionWidget() override;

    uint32_t TypeID() const override;
    // The image is drawn only by the procedures.
    int MakeContents() override { return 0; }

    // Captures the widget into capture A (slot 0) or B (any other slot);
    // a null widget releases that capture. 0, or 5 without memory.
    int Attach(CWidget* widget, int slot);
    // Runs the procedure for t: 0 or the first failing code.
    int Transition(float t, int redraw);
    // Invalidates the old and the new drawn area and keeps the new one.
    void SetAreaOfEffect(const gCRect& area);

    // The procedures.
    static int FadeOut(void* context, CTransitionWidget* widget, float t);
    static int ShrinkOut(void* context, CTransitionWidget* widget, float t);
    static int SpinOut(void* context, CTransitionWidget* widget, float t);
    static int WibbleOut(void* context, CTransitionWidget* widget, float t);
    static int NoiseBlendOut(void* context, CTransitionWidget* widget, float t);
    static int WipeOut(void* context, CTransitionWidget* widget, float t);

    TransitionProc m_pTransitionProc = nullptr;
    void* m_pContext = nullptr;
    float m_rTime = -1.0f;
    float m_rWipeAngle = 0.25f; // turns
    float m_rWipeEdge = 0.04f;  // a fraction of the larger side

    CImage* CaptureA() const { return m_pCaptureA; }
    CImage* CaptureB() const { return m_pCaptureB; }
    gCPoint OffsetA() const { return m_ptOffsetA; }
    gCPoint OffsetB() const { return m_ptOffsetB; }
    const gCRect& AreaOfEffect() const { return m_rcAreaOfEffect; }
    CImage16* NoiseField() const { return m_pNoise; }

    // Shared by all transition widgets: the seeds of the noise fields.
    static CRandom m_rndRand;

private:
    // A capture with its place in the widget's local pixels.
    struct SPlaced {
        CImage* image = nullptr;
        gCPoint offset;
        gCRect Rect() const;
    };
    SPlaced PlacedA() const { return {m_pCaptureA, m_ptOffsetA}; }
    SPlaced PlacedB() const { return {m_pCaptureB, m_ptOffsetB}; }
    // The only capture: B when it exists, else A.
    SPlaced Single() const { return m_pCaptureB ? PlacedB() : PlacedA(); }
    gCRect ImageRect() const;
    void ClearArea();
    // The noise field at the image's size; fresh tells that it was just
    // made or resized and must be filled.
    int EnsureNoise(bool& fresh);
    void FillWibbleField();
    void FillTurbulenceField();

    CImage* m_pCaptureA = nullptr;
    CImage* m_pCaptureB = nullptr;
    gCRect m_rcAreaOfEffect{0, 0, 0, 0};
    gCPoint m_ptOffsetA;
    gCPoint m_ptOffsetB;
    CImage16* m_pNoise = nullptr;

    friend struct TransitionKit;
};
