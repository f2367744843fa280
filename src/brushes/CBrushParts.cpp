#include "brushes/CBrushParts.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCPersistencyUtils.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/COilPaintNew.h"
#include "tools/CSelectionTool.h"
// The crayon, eraser, paint tube and paint roller.
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "brushes/CPaletteKnifeNew.h"
// The pens and the pencil.
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
// The airbrush.
#include "brushes/CAirBrushNew.h"
// The watercolour.
#include "brushes/CWaterColour.h"
// The clone brush.
#include "brushes/CCloneBrush.h"
// The glitter tool and the gloop pen.
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
// The tools that never paint.
#include "tools/CMoveTool.h"
#include "tools/CPerspectiveTool.h"
#include "tools/CRotateTool.h"
#include "tools/CSampleTool.h"
#include "tools/CZoomTool.h"
#include "tools/CTextTool.h"
#include "tools/CWarpTool.h"
#include "tools/CFillTool.h"

std::unique_ptr<CBackboneTool> CBrushParts::NewTool(int32_t type)
{
    if (type == COilPaintNew::kType)
        return std::make_unique<COilPaintNew>();
    // The selection tool.
    if (type == CSelectionTool::kType)
        return std::make_unique<CSelectionTool>();
    // The crayon, eraser, paint tube and paint roller.
    if (type == CCrayonNew::kType)
        return std::make_unique<CCrayonNew>();
    if (type == CEraserNew::kType)
        return std::make_unique<CEraserNew>();
    if (type == CTubeNew::kType)
        return std::make_unique<CTubeNew>();
    if (type == CPaintRoller::kType)
        return std::make_unique<CPaintRoller>();
    // The palette knife (its smudge engine is never made on its own).
    if (type == CPaletteKnifeNew::kType)
        return std::make_unique<CPaletteKnifeNew>();
    // The pens and the pencil.
    if (type == CInkPen::kType)
        return std::make_unique<CInkPen>();
    if (type == CPenNew::kType)
        return std::make_unique<CPenNew>();
    if (type == CPencilNew::kType)
        return std::make_unique<CPencilNew>();
    // The airbrush.
    if (type == CAirBrushNew::kType)
        return std::make_unique<CAirBrushNew>();
    // The watercolour.
    if (type == CWaterColour::kType)
        return std::make_unique<CWaterColour>();
    // The clone brush.
    if (type == CCloneBrush::kType)
        return std::make_unique<CCloneBrush>();
    // The glitter tool and the gloop pen.
    if (type == CGlitterGun::kType)
        return std::make_unique<CGlitterGun>();
    if (type == CGloopPen::kType)
        return std::make_unique<CGloopPen>();
    // The tools that never paint: the colour sampler, the view tools and the perspective tool.
    if (type == CSampleTool::kType)
        return std::make_unique<CSampleTool>();
    if (type == CMoveTool::kType)
        return std::make_unique<CMoveTool>();
    if (type == CRotateTool::kType)
        return std::make_unique<CRotateTool>();
    if (type == CZoomTool::kType)
        return std::make_unique<CZoomTool>();
    if (type == CPerspectiveTool::kType)
        return std::make_unique<CPerspectiveTool>();
    // The text tool, which paints nothing itself.
    if (type == CTextTool::kType)
        return std::make_unique<CTextTool>();
    // The warp tool.
    if (type == CWarpTool::kType)
        return std::make_unique<CWarpTool>();
    // The fill tool.
    if (type == CFillTool::kType)
        return std::make_unique<CFillTool>();
    return nullptr;
}

void CBrushParts::ReadPreferences(CPV3PersistencyManager& prefs)
{
    int32_t mode = 0;
    if (prefs.GetPersistedData(kPrefMixingMode, &mode) == kErrNone)
        CBlendingProfile::Shared().m_fProfileMixing = mode;
}

void CBrushParts::WritePreferences(gCStream& records)
{
    gCPersistencyUtils::WritePersistencyData(&records, int(kPrefMixingMode),
                                             int(CBlendingProfile::Shared().m_fProfileMixing));
}
