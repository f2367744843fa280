#include "brushes/CBrushParts.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCPersistencyUtils.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/COilPaintNew.h"
// The tools that never paint.
#include "tools/CMoveTool.h"
#include "tools/CPerspectiveTool.h"
#include "tools/CRotateTool.h"
#include "tools/CSampleTool.h"
#include "tools/CZoomTool.h"

std::unique_ptr<CBackboneTool> CBrushParts::NewTool(int32_t type)
{
    if (type == COilPaintNew::kType)
        return std::make_unique<COilPaintNew>();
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
