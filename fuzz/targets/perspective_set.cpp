// A perspective guide set's block as a painting file, an undo record or a
// peer hands it over: judged as a friend's set is, read into a set, its
// vanishing points and walls read from the set, drawn (the active wall's
// outline too) and snapped to, and written back.
#include "FuzzSupport.h"
#include "documents/CDrawingAidSet.h"
#include "guides/CPerspectiveOverlay.h"
#include "guides/CPerspectiveSnap.h"
#include "raster/CImNav8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CDrawingAidSet set(CDrawingAidSet::kPerspective);
    if (set.Load(input.Stream()))
        return 0;
    (void)CPerspectiveSet::Acceptable(set);
    CPerspectiveSet perspective;
    perspective.Read(set);
    SCanvasView view;
    view.m_rcCanvas = {0, 0, 64, 48};
    const CPerspectiveView onView(view, {64, 48});
    onView.CalculateProjectionMatix(perspective);
    CImage8 mask(64, 48);
    CImNav8 nav(&mask);
    if (nav.m_pData) {
        CPerspectiveOverlay::RenderMask(perspective, onView, 1.0f, nav);
        CPerspectiveOverlay::RenderActiveWall(perspective, onView, 1.0f, nav);
    }
    (void)CPerspectiveOverlay::ActiveWallArea(perspective, onView, 1.0f);
    SPerspectiveSnapState state;
    int32_t count = 0;
    (void)CPerspectiveSnap(perspective, onView, 6).SnapToGrid({20, 20}, nullptr, state, count);
    perspective.Write(set);
    gCMemFile saved;
    (void)set.Save(saved);
    return 0;
}
