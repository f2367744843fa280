/*
 * Checks CBrushParts from two sides: as the tool factory behind a backbone, where selecting a type
 * must yield the oil brush, and as the writer of the mixing mode into preference records.
 */
#include "app/CHFMBackbone.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCMemFile.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CBrushParts.h"
#include "brushes/COilPaintNew.h"
#include <gtest/gtest.h>

namespace {

// Selects a tool through the backbone's data id, as the toolbox does.
int Select(int32_t type) { return gCCmdTarget::SetBackboneData(int(0xFF000039), &type, sizeof type); }

TEST(BrushParts, TheBackbonePaintsWithTheOilBrush)
{
    CHFMBackbone backbone(std::make_unique<CBrushParts>());
    // Select reaches the backbone through this static registration, so it has to come before the
    // first selection.
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    EXPECT_NE(dynamic_cast<COilPaintNew*>(backbone.GetTool(COilPaintNew::kType, 0)), nullptr);
    ASSERT_EQ(Select(COilPaintNew::kType), kErrNone);
    ASSERT_NE(backbone.CurrentTool(), nullptr);
    EXPECT_EQ(backbone.CurrentTool()->Type(), COilPaintNew::kType);
    EXPECT_EQ(backbone.CurrentTool()->AutoCleanable(), 1);
    // A type no brush answers yet falls back to the oil brush.
    ASSERT_EQ(Select(4925), kErrNone);
    EXPECT_EQ(backbone.CurrentTool()->Type(), COilPaintNew::kType);
    // The registration holds the address of a local, so it is cleared before the backbone is
    // destroyed.
    gCCmdTarget::SetBackboneModule(nullptr);
}

TEST(BrushParts, TheMixingModeGoesIntoThePreferences)
{
    CBlendingProfile& profile = CBlendingProfile::Shared();
    profile.m_fProfileMixing = 1;
    CBrushParts parts;
    gCMemFile records;
    parts.WritePreferences(records);
    // The profile is shared across the process, so the mode goes back to 0 once the records hold
    // the 1.
    profile.m_fProfileMixing = 0;
    records.SetFilePos(0);
    // Starts at 0 so that a lookup that stores nothing cannot pass for the expected 1.
    int32_t mode = 0;
    ASSERT_EQ(CPV3PersistencyManager::FindRecord(records, CBrushParts::kPrefMixingMode, &mode), kErrNone);
    EXPECT_EQ(mode, 1);
}

} // namespace
