#include "brushes/CBrushParts.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCPersistencyUtils.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/COilPaintNew.h"
// The pens and the pencil.
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"

std::unique_ptr<CBackboneTool> CBrushParts::NewTool(int32_t type)
{
    if (type == COilPaintNew::kType)
        return std::make_unique<COilPaintNew>();
    // The pens and the pencil.
    if (type == CInkPen::kType)
        return std::make_unique<CInkPen>();
    if (type == CPenNew::kType)
        return std::make_unique<CPenNew>();
    if (type == CPencilNew::kType)
        return std::make_unique<CPencilNew>();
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
