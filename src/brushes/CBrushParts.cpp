#include "brushes/CBrushParts.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCPersistencyUtils.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/COilPaintNew.h"
#include "brushes/CPaletteKnifeNew.h"

std::unique_ptr<CBackboneTool> CBrushParts::NewTool(int32_t type)
{
    if (type == COilPaintNew::kType)
        return std::make_unique<COilPaintNew>();
    // The palette knife (its smudge engine is never made on its own).
    if (type == CPaletteKnifeNew::kType)
        return std::make_unique<CPaletteKnifeNew>();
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
