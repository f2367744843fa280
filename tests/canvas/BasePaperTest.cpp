// The base paper: its record, the load scale, clamping, centring and the
// coloured paper's small copy.
#include "../support/TestStrings.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CBasePaper.h"
#include "formats/gCImageIO.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Installs the real image codec for each test, since records here can carry a texture and a
// coloured paper as images.
class BasePaper : public ::testing::Test {
protected:
    void SetUp() override { gCImageCodec::Install(&gCImageIO::Codec()); }
    void TearDown() override
    {
        // Both the codec and the load scale are static. Left as they are, they would reach into
        // later tests and change the grain factors loaded there.
        gCImageCodec::Install(nullptr);
        CBasePaper::m_rScriptLoadScale = 1.0f;
    }

    static std::unique_ptr<CImage8> Texture(int32_t w, int32_t h)
    {
        auto image = std::make_unique<CImage8>();
        EXPECT_EQ(image->Create(w, h), kErrNone);
        void* p = nullptr;
        EXPECT_EQ(image->Lock(p), kErrNone);
        // Steps by RowBytes rather than by the width, because rows may be padded. The pattern
        // wraps at 256 and differs from pixel to pixel along a row.
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x)
                static_cast<uint8_t*>(p)[y * image->RowBytes() + x] = uint8_t(x * 7 + y * 3);
        }
        image->Unlock();
        return image;
    }

    // Writing leaves the position at the end of the record, so the file is rewound before it is
    // read.
    static int Load(CBasePaper& paper, gCMemFile& file)
    {
        EXPECT_EQ(file.SetFilePos(0), kErrNone);
        return paper.LoadBasePaperInfo(file);
    }

    // A record whose children are one real each, after a colour.
    static void WriteRecord(gCMemFile& file, std::initializer_list<std::pair<uint32_t, float>> reals)
    {
        long long payload = 0;
        // BeginRecord hands out the mark that EndRecord needs to close the record, so all children
        // have to be written between the two calls.
        ASSERT_EQ(gCPersistencyUtils::BeginRecord(file, int(CBasePaper::kRecord), payload), kErrNone);
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&file, int(CBasePaper::kColour), 0xFF102030u), kErrNone);
        for (const auto& [tag, value] : reals)
            ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&file, int(tag), value), kErrNone);
        ASSERT_EQ(gCPersistencyUtils::EndRecord(file, payload), kErrNone);
    }
};

TEST_F(BasePaper, RecordRoundTripRestoresEverySetting)
{
    CBasePaper written;
    written.m_PaperColour = CPixel(0xFF336699);
    written.m_rPaperShine = 0.25f;
    written.m_rPaperDepth = -0.75f;
    written.m_rPaperReflect = 0.5f;
    written.m_rPaperScale = 0.7f;
    written.m_rPaperOpacity = 0.4f;
    written.m_nPaperFlag = 0;
    written.m_PresetName = S(u"Rough");
    written.m_PaperOffset = {12.5f, -3.0f};
    // The image is destroyed at the end of this statement, so the paper can't rely on the pointer
    // it was given.
    written.SetPaperTexture(Texture(16, 9).get());
    auto colour = std::make_unique<CImage>(20, 10);
    CColouredPaperInfo info;
    info.m_pImage = colour.get();
    info.m_rScale = 0.8f;
    info.m_rOffsetX = 4;
    info.m_rOffsetY = 5;
    info.m_rStrength = 0.6f;
    written.ColourPaperBitmapInfo(&info, 1, 1);

    gCMemFile file;
    ASSERT_EQ(written.SaveBasePaperInfo(file, 1), kErrNone);
    CBasePaper read;
    ASSERT_EQ(Load(read, file), kErrNone);
    // The reader has to stop exactly behind the record, so that data following it in the same
    // stream could be read next.
    EXPECT_EQ(file.GetFilePos(), file.Length());
    EXPECT_EQ(read.m_PaperColour.m_nValue, 0xFF336699u);
    EXPECT_FLOAT_EQ(read.m_rPaperShine, 0.25f);
    EXPECT_FLOAT_EQ(read.m_rPaperDepth, -0.75f);
    EXPECT_FLOAT_EQ(read.m_rPaperReflect, 0.5f);
    EXPECT_NEAR(read.m_rPaperScale, 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(read.m_rPaperOpacity, 0.4f);
    EXPECT_EQ(read.m_nPaperFlag, 0);
    EXPECT_EQ(read.m_PresetName, S(u"Rough"));
    EXPECT_FLOAT_EQ(read.m_PaperOffset.x, 12.5f);
    EXPECT_FLOAT_EQ(read.m_PaperOffset.y, -3.0f);
    // An offset found in the record is marked as set. A record without one leaves the mark at 0
    // and has the texture centred.
    EXPECT_EQ(read.m_fPaperOffsetSet, 1);
    ASSERT_TRUE(read.m_pPaperTexture);
    EXPECT_EQ(read.m_pPaperTexture->Width(), 16);
    EXPECT_EQ(read.m_pPaperTexture->Height(), 9);
    ASSERT_NE(read.m_ColouredPaper.m_pImage, nullptr);
    EXPECT_EQ(read.m_ColouredPaper.m_pImage->Width(), 20);
    EXPECT_NEAR(read.m_ColouredPaper.m_rScale, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(read.m_ColouredPaper.m_rOffsetY, 5);
    EXPECT_FLOAT_EQ(read.m_ColouredPaper.m_rStrength, 0.6f);
}

TEST_F(BasePaper, ARecordWithoutTextureKeepsTheReadersTexture)
{
    CBasePaper written;
    written.SetPaperTexture(Texture(8, 8).get());
    gCMemFile file;
    // Saved with 0, the record leaves the texture out although this paper has one. The reader must
    // then keep its own texture, 5 pixels wide, instead of dropping it.
    ASSERT_EQ(written.SaveBasePaperInfo(file, 0), kErrNone);
    CBasePaper read;
    read.SetPaperTexture(Texture(5, 3).get());
    ASSERT_EQ(Load(read, file), kErrNone);
    ASSERT_TRUE(read.m_pPaperTexture);
    EXPECT_EQ(read.m_pPaperTexture->Width(), 5);
}

TEST_F(BasePaper, LoadScaleRaisesTheGrainFactor)
{
    struct SCase {
        float stored, loadScale, loaded;
    };
    // A load scale of 1 changes nothing, and 2 turns 0.5 into its square root, about 0.707, not
    // into 1. A factor of 0 stays 0, and at a quarter 0.5 goes all the way down to 0.
    const SCase cases[] = {{0.5f, 1.0f, 0.5f}, {0.5f, 2.0f, std::sqrt(0.5f)}, {0.0f, 0.5f, 0.0f},
                           {0.5f, 0.25f, 0.0f}};
    for (const SCase& c : cases) {
        gCMemFile file;
        WriteRecord(file, {{CBasePaper::kScale, c.stored}});
        // Set after the record is written, so the load alone can have applied it.
        CBasePaper::m_rScriptLoadScale = c.loadScale;
        CBasePaper read;
        ASSERT_EQ(Load(read, file), kErrNone);
        EXPECT_NEAR(read.m_rPaperScale, c.loaded, 1e-6f) << c.stored << " at " << c.loadScale;
    }
}

TEST_F(BasePaper, SettingsFromOutsideAreKeptInTheirRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    gCMemFile file;
    // Finite values go to the nearest limit: 7 and 9 to 1, -2 to 0. NaN has no nearest limit and
    // takes a fixed value for each setting: 0.5 for the depth, 0 for the scale and, further down,
    // 1 for the opacity.
    WriteRecord(file, {{CBasePaper::kOpacity, 7.0f}, {CBasePaper::kShine, -2.0f}, {CBasePaper::kReflect, 9.0f},
                       {CBasePaper::kDepth, nan}, {CBasePaper::kScale, nan}});
    CBasePaper read;
    ASSERT_EQ(Load(read, file), kErrNone);
    EXPECT_FLOAT_EQ(read.m_rPaperOpacity, 1.0f);
    EXPECT_FLOAT_EQ(read.m_rPaperShine, 0.0f);
    EXPECT_FLOAT_EQ(read.m_rPaperReflect, 1.0f);
    EXPECT_FLOAT_EQ(read.m_rPaperDepth, 0.5f);
    EXPECT_FLOAT_EQ(read.m_rPaperScale, 0.0f);
    gCMemFile nanOpacity;
    WriteRecord(nanOpacity, {{CBasePaper::kOpacity, nan}});
    // The first load left the opacity at 1. Setting 0.3 shows that the 1 below comes from the
    // second load.
    read.m_rPaperOpacity = 0.3f;
    ASSERT_EQ(Load(read, nanOpacity), kErrNone);
    EXPECT_FLOAT_EQ(read.m_rPaperOpacity, 1.0f) << "not a number takes the default";
}

TEST_F(BasePaper, ARecordWithoutOffsetCentresTheTexture)
{
    gCMemFile file;
    WriteRecord(file, {{CBasePaper::kShine, 0.2f}});
    CBasePaper read;
    read.SetPaperTexture(Texture(256, 100).get());
    read.SetPaperCanvasSize({1000, 100});
    read.m_PaperOffset = {3, 3};
    ASSERT_EQ(Load(read, file), kErrNone);
    // Centring leaves (1000 - 256) / 2 = 372 pixels on the left. The offset agrees with -372
    // wrapped by the texture's width: -372 + 2 * 256 = 140. The heights are equal, so y is 0, and
    // the earlier offset of 3, 3 is gone.
    EXPECT_FLOAT_EQ(read.m_PaperOffset.x, 140.0f);
    EXPECT_FLOAT_EQ(read.m_PaperOffset.y, 0.0f);
    EXPECT_EQ(read.m_fPaperOffsetSet, 0);
}

TEST_F(BasePaper, MalformedRecordsAreRefused)
{
    struct SCase {
        long long length;
        const char* why;
    };
    // 24 bytes follow the header. The lengths 16, 0 and -5 therefore fail by their own value, and
    // only 400 fails by running past the end of the stream.
    for (const SCase& c : {SCase{16, "shorter than 20"}, SCase{0, "empty"}, SCase{-5, "negative"},
                           SCase{400, "beyond the stream"}}) {
        gCMemFile file;
        ASSERT_EQ(file.WriteUint32(CBasePaper::kRecord), kErrNone);
        ASSERT_EQ(file.WriteInt64(c.length), kErrNone);
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ(file.WriteUint8(0), kErrNone);
        CBasePaper read;
        EXPECT_EQ(Load(read, file), kErrFileReadWrite) << c.why;
    }
    gCMemFile longChild;
    long long payload = 0;
    ASSERT_EQ(gCPersistencyUtils::BeginRecord(longChild, int(CBasePaper::kRecord), payload), kErrNone);
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&longChild, int(CBasePaper::kShine), 0.7f), kErrNone);
    // This child announces 1000 bytes, but the record is closed right behind its length field. The
    // shine before it is complete and has already been taken over when the load fails.
    ASSERT_EQ(longChild.WriteUint32(CBasePaper::kDepth), kErrNone);
    ASSERT_EQ(longChild.WriteInt64(1000), kErrNone);
    ASSERT_EQ(gCPersistencyUtils::EndRecord(longChild, payload), kErrNone);
    CBasePaper read;
    EXPECT_EQ(Load(read, longChild), kErrFileReadWrite);
    EXPECT_FLOAT_EQ(read.m_rPaperShine, 0.7f) << "settings before the fault stay";
}

TEST_F(BasePaper, SmallColouredCopyOnlyAtHalfSizeOrBelow)
{
    CImage colour(40, 8);
    CColouredPaperInfo info;
    info.m_pImage = &colour;
    // Scale 0 is small enough for the half-size copy, while the 0.1 set later is already too large
    // for it.
    info.m_rScale = 0;
    CBasePaper paper;
    paper.ColourPaperBitmapInfo(&info, 1, 1);
    ASSERT_NE(paper.ColouredPaperSmall(), nullptr);
    EXPECT_EQ(paper.ColouredPaperSmall()->Width(), 20);
    // Half of 40 by 8 is 20 by 4, and the height is raised to the minimum of 5.
    EXPECT_EQ(paper.ColouredPaperSmall()->Height(), 5) << "at least 5 pixels";
    EXPECT_NE(paper.m_ColouredPaper.m_pImage, &colour) << "the paper keeps its own copy";
    paper.SetColouredPaperScale(0.1f);
    // The small copy goes away when the scale grows, so callers have to be ready for null.
    EXPECT_EQ(paper.ColouredPaperSmall(), nullptr);
    info.m_rStrength = 3.0f;
    paper.ColourPaperBitmapInfo(&info, 1, 0);
    EXPECT_FLOAT_EQ(paper.m_ColouredPaper.m_rStrength, 1.0f);
}

} // namespace
