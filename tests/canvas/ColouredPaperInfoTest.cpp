// The coloured paper record: its clamps, the script's load scale, where
// the stream may stand, and refused lengths.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CColouredPaperInfo.h"
#include "canvas/CLayerLoadContext.h"
#include "raster/CImage.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

class ColouredPaperInfo : public ::testing::Test {
protected:
    // The load scale is static and outlives a test, so a value left behind would change the
    // offsets and scale that later tests read.
    void TearDown() override { CLayerLoadContext::m_rScriptLoadScale = 1.0f; }

    static void Write(gCMemFile& file, float scale, float x, float y, float amount)
    {
        CColouredPaperInfo info;
        info.m_rScale = scale, info.m_rOffsetX = x, info.m_rOffsetY = y, info.m_rStrength = amount;
        ASSERT_EQ(info.SaveData(file, 0), kErrNone);
    }

    // Reads the record from its payload (skipping the group header).
    static int ReadPayload(gCMemFile& file, CColouredPaperInfo& info)
    {
        // EXPECT instead of ASSERT, because the ASSERT macros return without a value and this
        // function has to return an int.
        EXPECT_EQ(file.SetFilePos(12), kErrNone);
        return info.LoadData(file, file.Length() - 12);
    }
};

TEST_F(ColouredPaperInfo, StoredValuesAreClampedAndFollowTheLoadScale)
{
    struct Case {
        float scale, x, y, amount, loadScale;
        float wantScale, wantX, wantY, wantAmount;
    };
    // Scale is held to 0.01..10 and strength to 0..1. A load scale of 2 doubles the offsets but
    // takes the scale only from 0.5 to about 0.707. Values that are not finite fall back one by
    // one: in the last row x becomes 0 while y keeps its 1.
    const Case cases[] = {
        {0.5f, 3, 4, 0.4f, 1, 0.5f, 3, 4, 0.4f},
        {20, 0, 0, 1.5f, 1, 10, 0, 0, 1},
        {0.001f, 0, 0, -0.2f, 1, 0.01f, 0, 0, 0},
        {0.5f, 10, 5, 1, 2, std::sqrt(0.5f), 20, 10, 1},
        {NAN, INFINITY, 1, NAN, 1, 0.5f, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " load scale " << c.loadScale);
        gCMemFile file;
        Write(file, c.scale, c.x, c.y, c.amount);
        // Only loading may use this: the last row is written while the 2 of the row before is
        // still in force, and its y must read back as 1.
        CLayerLoadContext::m_rScriptLoadScale = c.loadScale;
        CColouredPaperInfo read;
        ASSERT_EQ(ReadPayload(file, read), kErrNone);
        EXPECT_NEAR(read.m_rScale, c.wantScale, 1e-5f);
        EXPECT_FLOAT_EQ(read.m_rOffsetX, c.wantX);
        EXPECT_FLOAT_EQ(read.m_rOffsetY, c.wantY);
        EXPECT_FLOAT_EQ(read.m_rStrength, c.wantAmount);
        // The reader has to end exactly behind its record, or whatever follows in the stream would
        // be read from the wrong place.
        EXPECT_EQ(file.GetFilePos(), file.Length());
    }
}

TEST_F(ColouredPaperInfo, TheWholeGroupReadsLikeItsPayload)
{
    gCMemFile file;
    Write(file, 0.8f, 7, -2, 0.25f);
    ASSERT_EQ(file.SetFilePos(0), kErrNone);
    CColouredPaperInfo whole;
    ASSERT_EQ(whole.LoadData(file, file.Length()), kErrNone);
    CColouredPaperInfo payload;
    ASSERT_EQ(ReadPayload(file, payload), kErrNone);
    EXPECT_FLOAT_EQ(whole.m_rScale, payload.m_rScale);
    EXPECT_FLOAT_EQ(whole.m_rOffsetX, 7);
    EXPECT_FLOAT_EQ(whole.m_rOffsetY, -2);
    EXPECT_FLOAT_EQ(whole.m_rStrength, 0.25f);
}

TEST_F(ColouredPaperInfo, ShortOrOverlongLengthsAreRefusedWithoutAnImage)
{
    gCMemFile file;
    Write(file, 0.5f, 0, 0, 1);
    CImage kept;
    // The second length is 12 too long, because the file is already positioned behind its 12 byte
    // header.
    for (const long long length : {19ll, file.Length()}) {
        SCOPED_TRACE(length);
        CColouredPaperInfo read;
        // Gives the refused load a pointer to clear; a failed read must not leave the previous
        // image attached.
        read.m_pImage = &kept;
        ASSERT_EQ(file.SetFilePos(12), kErrNone);
        EXPECT_EQ(read.LoadData(file, length), kErrFileReadWrite);
        EXPECT_EQ(read.m_pImage, nullptr);
    }
}

} // namespace
