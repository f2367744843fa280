#include "brushes/CBrushParts.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCPersistencyUtils.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/COilPaintNew.h"
#include "tools/CTextTool.h"

std::unique_ptr<CBackboneTool> CBrushParts::NewTool(int32_t type)
{
    if (type == COilPaintNew::kType)
        return std::make_unique<COilPaintNew>();
    // The text tool, which paints nothing itself.
    if (type == CTextTool::kType)
        return std::make_unique<CTextTool>();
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
