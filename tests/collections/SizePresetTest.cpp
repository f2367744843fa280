// Size presets: the file's round trip, its header and blocks as a reader
// meets them, and the size in pixels.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collections/CPV3SizePreset.h"
#include "collections/StreamFields.h"
#include "support/TestStrings.h"
#include "ui/UiAppTest.h"
#include <vector>

namespace {

// Files are put together by hand so that a test can choose any version digit, tag and stored
// length.
class SizePresetTest : public UiAppTest {
protected:
    // The header line with the version digit, then the blocks.
    static void File(gCMemFile& file, const char16_t* version, const std::vector<std::pair<uint32_t, int64_t>>& blocks)
    {
        WriteUtf16Line(file, AppString(CPV3SizePreset::kStrHeader) + S(version));
        for (const auto& [tag, length] : blocks) {
            file.WriteUint32(tag);
            file.WriteInt64(length);
            // The stored length and the bytes behind it can differ: a length of 4000 gets only 64
            // zero bytes, and a negative one gets none.
            for (int64_t i = 0; i < length && i < 64; ++i)
                file.WriteUint8(0);
        }
    }
};

TEST_F(SizePresetTest, SizeInPixelsRoundsAndConverts)
{
    struct Case {
        int32_t units;
        float width, height, resolution;
        int32_t x, y;
    };
    // Width and height are divided by the units in an inch and multiplied by the resolution: 8.5
    // in * 300 = 2550, 2.54 cm / 2.54 * 100 = 100, 254 mm / 25.4 * 10 = 100. For pixels the
    // resolution plays no part.
    const Case cases[] = {
        {0, 1023.5f, -2.5f, 72, 1024, -3},   // pixels: halves away from zero
        {1, 8.5f, 11, 300, 2550, 3300},      // inches
        {3, 2.54f, 25.4f, 100, 100, 1000},   // centimetres
        {2, 254, 25.4f, 10, 100, 10},        // millimetres
    };
    for (const Case& c : cases) {
        CPV3SizePreset preset;
        preset.m_nUnits = c.units;
        preset.m_rWidth = c.width, preset.m_rHeight = c.height, preset.m_rResolution = c.resolution;
        EXPECT_EQ(preset.SizeInPixels().x, c.x) << c.units;
        EXPECT_EQ(preset.SizeInPixels().y, c.y) << c.units;
    }
}

TEST_F(SizePresetTest, RoundTripAndValid)
{
    CPV3SizePreset written;
    EXPECT_EQ(written.Valid(), 0);
    written.m_rWidth = 21, written.m_rHeight = 29.7f, written.m_rResolution = 150, written.m_nUnits = 3;
    // 4 differs from the 1 a preset holds when its file names no sizing type, so a lost block
    // would show.
    written.m_nSizingType = 4;
    gCMemFile file;
    ASSERT_EQ(written.WritePreset(file), kErrNone);
    CPV3SizePreset read;
    // Nothing rewinds the file after the writing; ReadPreset is expected to begin at the start by
    // itself.
    ASSERT_EQ(read.ReadPreset(file), kErrNone);
    EXPECT_EQ(read.Valid(), 1);
    EXPECT_EQ(read.m_rHeight, 29.7f);
    EXPECT_EQ(read.m_nUnits, 3);
    EXPECT_EQ(read.m_nSizingType, 4);
}

TEST_F(SizePresetTest, HeadersAndBlocksAsTheReaderMeetsThem)
{
    using B = std::vector<std::pair<uint32_t, int64_t>>;
    struct Case {
        const char* what;
        const char16_t* version;
        B blocks;
        int result;
    };
    // The width takes 4 bytes, so blocks of 0 and 2 are too short for it. The unknown block's 9
    // bytes must be skipped exactly, or the units block after it is met at the wrong place.
    const Case cases[] = {
        {"version 3 reads as 2", u"3", {{CPV3SizePreset::kTagWidth, 4}}, kErrNone},
        {"an unknown block is skipped", u"2", {{0x12345678u, 9}, {CPV3SizePreset::kTagUnits, 4}}, kErrNone},
        {"a block of length 0", u"2", {{CPV3SizePreset::kTagWidth, 0}}, kErrInvalidFile},
        {"a value longer than its block", u"2", {{CPV3SizePreset::kTagWidth, 2}}, kErrInvalidFile},
        {"a length past the end", u"2", {{CPV3SizePreset::kTagWidth, 4000}}, kErrInvalidFile},
        {"a negative length", u"2", {{CPV3SizePreset::kTagWidth, -8}}, kErrInvalidFile},
    };
    for (const Case& c : cases) {
        gCMemFile file;
        File(file, c.version, c.blocks);
        CPV3SizePreset preset;
        EXPECT_EQ(preset.ReadPreset(file), c.result) << c.what;
        // None of these files carries a sizing type, so the starting value 1 must outlast a
        // refused file too.
        EXPECT_EQ(preset.m_nSizingType, 1) << c.what;
    }
    // A foreign header line gives kErrBadParam, which tells it apart from damaged blocks.
    gCMemFile other;
    WriteUtf16Line(other, S(u"NOT A PRESET"));
    CPV3SizePreset preset;
    EXPECT_EQ(preset.ReadPreset(other), kErrBadParam);
}

} // namespace
