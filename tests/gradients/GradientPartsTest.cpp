/*
 * Checks how gradients and textures travel between a painting's blocks, the managers on the
 * backbone and the fill. Saved blocks are read into the managers and written out again, and must
 * match byte for byte. CGradientFillSources then reads the same managers for the fill, whose rows
 * of pixels must agree with the model's single points. Settings in older forms, a list of stops
 * and a bare image, must load through the same calls as the present records. The managers are
 * found through the backbone module, so each test needs the fixture to install one first.
 */
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collections/CTextureFillManager.h"
#include "collections/ChildRecords.h"
#include "formats/gCImageIO.h"
#include "gradients/CGradientFillSources.h"
#include "gradients/CGradientPaintingBlocks.h"
#include "gradients/CGradientParts.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CFillGradient.h"
#include "tools/CFillTexture.h"

using namespace gradient_test;

namespace {

// A backbone whose chain holds the gradient and texture managers.
class GradientParts : public testing::Test {
protected:
    // The managers are looked up through the installed backbone, so this has to come before any
    // use of CGradientParts.
    void SetUp() override
    {
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        ASSERT_NE(CGradientParts::Gradients(), nullptr);
        ASSERT_NE(CGradientParts::Textures(), nullptr);
    }
    // The module is a member of the fixture installed by address, so it is taken out before it is
    // destroyed.
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }

    CHFMBackbone m_Backbone{std::make_unique<CGradientParts>()};
};

// Writes a 5 by 3 image of one colour. The unequal sides let the tests tell width from height
// after loading.
void Png(gCMemFile& png)
{
    CImage image;
    image.Create(5, 3);
    {
        CImNav nav(&image);
        nav.Fill(CPixel(0xFF204060u));
    }
    gCString format;
    format = u"PNG";
    gCImageIO::WriteImage(png, &image, format, gCImageIO::m_sDefaultSaveParams);
}

// Hands each top-level block of the stream to the painting blocks.
void ReadAll(CGradientPaintingBlocks& blocks, gCMemFile& s)
{
    s.Rewind();
    // A block starts with a 4-byte tag and an 8-byte length, 12 bytes in all. With fewer left
    // there is no further block.
    while (s.GetFilePos() + 12 <= s.Length()) {
        unsigned int tag = 0;
        long long length = 0;
        s.ReadUint32(tag);
        s.ReadInt64(length);
        const int64_t at = s.GetFilePos();
        ASSERT_TRUE(blocks.TakesBlock(tag)) << std::hex << tag;
        blocks.ReadBlock(s, tag, length);
        // Goes on from the declared end of the block, wherever the reader stopped, so one reader
        // cannot put the next block out of step.
        s.SetFilePos(at + length);
    }
}

} // namespace

TEST_F(GradientParts, APaintingsBlocksGoToTheManagersAndComeBackTheSame)
{
    // A manager of its own, not the backbone's, so the backbone's managers can get this data only
    // by reading the blocks.
    CGradientManager source;
    gCArray<CPVGradient> set;
    CPVGradient g;
    g.m_Name = u"Local";
    AddColour(g, 0.5f, 0.25f, 0.5f, 0.75f);
    set.Add(g);
    source.SetLocalGradient(set, 0);
    // A named current gradient: an unnamed one comes back named "Fred".
    const CPVGradient* pNamed = &g;
    source.ProcessData(CGradientManager::kIdCurrentGradient, &pNamed, sizeof pNamed, 1);
    gCMemFile file;
    // The local set, the current gradient and the texture are written in the order WriteBlocks
    // uses. Any other order would fail the comparison byte for byte.
    ASSERT_EQ(source.SaveGradients(file, CGradientManager::kLocal), kErrNone);
    ASSERT_EQ(source.SaveCurrentGradient(file), kErrNone);
    gCMemFile png, record;
    Png(png);
    gCString name;
    name = u"Paper";
    // The texture block is nested: a name record and an image record are collected first and then
    // wrapped as one block.
    WriteChildText(record, CTextureFillManager::kTagName, name);
    WriteChildRecord(record, CTextureFillManager::kTagImage, png);
    WriteChildRecord(file, CTextureFillManager::kTagTexture, record);

    CGradientPaintingBlocks blocks;
    ReadAll(blocks, file);
    EXPECT_EQ(CGradientParts::Gradients()->LocalGradients().GetSize(), 1);
    EXPECT_EQ(CGradientParts::Textures()->Current().m_Name.Utf8(), "Paper");
    gCMemFile saved;
    ASSERT_EQ(blocks.WriteBlocks(saved), kErrNone);
    // The lengths must agree before the bytes are compared, or memcmp could read past the shorter
    // stream.
    ASSERT_EQ(saved.Length(), file.Length());
    EXPECT_EQ(0, std::memcmp(saved.Data(), file.Data(), size_t(file.Length())));
    // A block of another part is left to it; the swatch block is taken here now.
    EXPECT_FALSE(blocks.TakesBlock(0xFF003090));
    EXPECT_TRUE(blocks.TakesBlock(0xFF00308F));

    // The fill reads the same texture and the manager's current gradient.
    CGradientFillSources sources;
    ASSERT_NE(sources.CurrentTexture(), nullptr);
    EXPECT_EQ(sources.CurrentTexture()->Width(), 5);
    CPVGradient current;
    AddColour(current, 0, 1, 0, 0);
    const CPVGradient* pCurrent = &current;
    // The data is the address of a pointer to the gradient, not the gradient itself, and the size
    // is that of the pointer.
    gCCmdTarget::SetBackboneData(CGradientManager::kIdCurrentGradient, &pCurrent, sizeof pCurrent);
    EXPECT_EQ(sources.CurrentRamp().PointAt(0.5f, 0).m_rRed, 1.0f);
    sources.SetGradientSmoothing(0.25f);
    EXPECT_EQ(sources.GradientSmoothing(), 0.25f);
}

// The fill's bands read the ramp's pixel rows: the current gradient as it
// stood when the fill took the ramp, main and secondary colours included.
TEST_F(GradientParts, TheFillsRampGivesTheCurrentGradientsPixels)
{
    ScopedColours colours(0.2f, 0.9f, 0.4f, 1.0f, 0.1f, 0.7f);
    CGradientFillSources sources;
    std::vector<float> row(37);
    // Runs from -0.1 at index 0 through 0.5 at index 18 to 1.1 at index 36, so places outside the
    // gradient are covered as well.
    for (size_t x = 0; x < row.size(); ++x)
        row[x] = float(x) / float(row.size() - 1) * 1.2f - 0.1f;
    std::vector<CPixel> pixels(row.size());
    // Makes the gradient current first and takes the ramp after that, as a ramp keeps the gradient
    // it was taken from. Each pixel of the row is then compared with the same place read through
    // PointAt.
    const auto expectRow = [&](const CPVGradient& g, int reverse, float opacity) {
        const CPVGradient* pGradient = &g;
        gCCmdTarget::SetBackboneData(CGradientManager::kIdCurrentGradient, &pGradient, sizeof pGradient);
        sources.CurrentRamp().PixelsAt(row.data(), int32_t(row.size()), reverse, opacity, pixels.data());
        for (size_t x = 0; x < row.size(); ++x)
            ASSERT_EQ(pixels[x].m_nValue, FillPixel(g.PointAt(row[x], reverse), opacity).m_nValue) << row[x];
    };
    CPVGradient followsColours;
    AddColour(followsColours, 0.2f, 0, 0, 0, 0.5f, CGradientManager::CPVGradientPoint::kMainColour);
    AddColour(followsColours, 0.8f, 0, 0, 0, 0.3f, CGradientManager::CPVGradientPoint::kSecondaryColour);
    AddAlpha(followsColours, 0.1f, 1.0f);
    AddAlpha(followsColours, 0.9f, 0.25f);
    expectRow(followsColours, 0, 1.0f);
    CPVGradient own;
    AddColour(own, 0.0f, 1, 0.5f, 0);
    AddColour(own, 1.0f, 0, 0.5f, 1);
    // This gradient has no opacity points, so what is less than opaque here comes from the fill's
    // opacity of 0.6 alone.
    expectRow(own, 1, 0.6f);
}

TEST_F(GradientParts, TheFillsSettingsOfEarlierReleasesStillLoad)
{
    // A list of stops: red to transparent blue.
    CFillGradient stops;
    const CFillGradient::SStop list[] = {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 0}};
    stops.SetStops(list, 2);
    stops.SetSmoothing(0);
    gCMemFile old;
    ASSERT_EQ(stops.Save(old), kErrNone);
    CGradientFillSources sources;
    old.Rewind();
    ASSERT_EQ(sources.LoadCurrentGradient(old, old.Length()), kErrNone);
    const CPVGradient& current = CGradientParts::Gradients()->CurrentGradient();
    // Each stop holds both colour and opacity, so two stops become two colour points and two
    // opacity points.
    ASSERT_EQ(current.m_aColourPoints.GetSize(), 2);
    ASSERT_EQ(current.m_aAlphaPoints.GetSize(), 2);
    // With smoothing 0 both ramps are straight. Red and opacity each fall from 1 to 0, which
    // leaves 0.75 at a quarter.
    const SFillColour quarter = sources.CurrentRamp().PointAt(0.25f, 0);
    EXPECT_FLOAT_EQ(quarter.m_rRed, 0.75f);
    EXPECT_FLOAT_EQ(quarter.m_rAlpha, 0.75f);
    // Saved again, it is a gradient block that loads back the same.
    gCMemFile block;
    ASSERT_EQ(sources.SaveCurrentGradient(block), kErrNone);
    // Loading starts at the stream's current position, so it is taken back to the beginning after
    // each save.
    block.Rewind();
    ASSERT_EQ(sources.LoadCurrentGradient(block, block.Length()), kErrNone);
    EXPECT_FLOAT_EQ(sources.CurrentRamp().PointAt(0.25f, 0).m_rRed, 0.75f);

    // A bare image file, and the texture record that replaced it.
    gCMemFile png;
    Png(png);
    png.Rewind();
    ASSERT_EQ(sources.LoadCurrentTexture(png, png.Length()), kErrNone);
    ASSERT_NE(sources.CurrentTexture(), nullptr);
    EXPECT_EQ(sources.CurrentTexture()->Height(), 3);
    gCMemFile texture;
    ASSERT_EQ(sources.SaveCurrentTexture(texture), kErrNone);
    // The first four bytes tell the forms apart: a saved texture opens with the tag of its name
    // record, not with the start of an image file.
    uint32_t first = 0;
    std::memcpy(&first, texture.Data(), 4);
    EXPECT_EQ(first, CTextureFillManager::kTagName);
    texture.Rewind();
    ASSERT_EQ(sources.LoadCurrentTexture(texture, texture.Length()), kErrNone);
    EXPECT_EQ(sources.CurrentTexture()->Width(), 5);
}
