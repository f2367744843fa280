// The canvas settings record.
#include <gtest/gtest.h>

#include "canvas/CCanvasInfo.h"
#include "raster/CImage8.h"

namespace {

TEST(CanvasInfo, NewRecordHoldsTheDefaults)
{
    const CCanvasInfo info;
    EXPECT_EQ(info.m_pxPaperColour.m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(info.m_nPaperOpacity, 255);
    EXPECT_EQ(info.m_rGrainScale, 0.5f);
    EXPECT_EQ(info.m_rGrainDepth, 0.5f);
    EXPECT_EQ(info.m_rShine, 0.3f);
    EXPECT_EQ(info.m_rReflect, 0.0f);
    EXPECT_EQ(info.m_fLighting, 1);
    // One third has no exact float value, so this is compared with a tolerance, unlike the exact
    // fractions around it.
    EXPECT_FLOAT_EQ(info.m_rLightParameter, 1.0f / 3.0f);
    EXPECT_EQ(info.m_rLightAngle, 0.875f);
    EXPECT_TRUE(info.m_sPresetPath.IsEmpty());
    EXPECT_EQ(info.m_pPaperTexture, nullptr);
    EXPECT_EQ(info.m_pColouredPaper, nullptr);
}

TEST(CanvasInfo, AssigningAnEmptyPathEmptiesTheTargets)
{
    CCanvasInfo source, target;
    target.m_sPresetPath.CopyString("/presets/Rough.cpr");
    source.m_rShine = 0.9f;
    target = source;
    // The target held a path before, so an assignment that skipped empty strings would leave the
    // old one standing.
    EXPECT_TRUE(target.m_sPresetPath.IsEmpty());
    EXPECT_EQ(target.m_rShine, 0.9f);
}

TEST(CanvasInfo, CopiesShareTheTextureAndLeaveItAlive)
{
    CImage8 grain(4, 4);
    CCanvasInfo source;
    source.m_pPaperTexture = &grain;
    {
        // The copy is destroyed at the end of this block. The texture is a local object that no
        // record owns, so a copy deleting it would break the checks below.
        CCanvasInfo copy(source);
        EXPECT_EQ(copy.m_pPaperTexture, &grain);
    }
    EXPECT_EQ(source.m_pPaperTexture, &grain);
    EXPECT_EQ(grain.Width(), 4);
}

TEST(CanvasInfo, PresetNameIsTheFilesNameWithoutFolders)
{
    CCanvasInfo info;
    EXPECT_TRUE(info.PresetName().IsEmpty());
    info.m_sPresetPath.CopyString("/home/painter/presets/Rough Watercolour.cpr");
    gCString expected;
    // The extension goes as well as the folders, while the space inside the name stays.
    expected.CopyString("Rough Watercolour");
    EXPECT_TRUE(info.PresetName() == expected);
}

} // namespace
