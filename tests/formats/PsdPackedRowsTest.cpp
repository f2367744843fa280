// Packed rows longer than the row itself: PackBits gives a lone sample
// between two pairs a packet of its own, so a row can take more bytes packed
// than raw while the whole channel still packs smaller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gCMemFile.h"
#include "formats/ImageTestSupport.h"
#include "formats/gCPsdIO.h"
#include "raster/CImage8.h"

TEST(PsdPackedRows, ARowLongerPackedThanRawIsWrittenWhole)
{
    constexpr int32_t kWidth = 300, kHeight = 20;
    std::vector<uint8_t> px(size_t(kWidth) * kHeight, 0);
    for (int32_t x = 0; x < kWidth; ++x)
        px[size_t(5 * kWidth + x)] = uint8_t(x % 3 != 0);
    ASSERT_GT(gCPsdIO::CalcRLERowLength(px.data() + 5 * kWidth, kWidth), kWidth + kWidth / 127 + 2);
    CImage8 grey(kWidth, kHeight);
    SetPixels(grey, px);
    gCMemFile file;
    ASSERT_EQ(gCPsdIO().WriteImage(file, &grey, gCPsdIO::CPSDResolutionInfo()), kErrNone);
    ASSERT_EQ(file.SetFilePos(0), kErrNone);
    CImage8 back;
    ASSERT_EQ(gCPsdIO().ReadImage(file, &back), kErrNone);
    EXPECT_EQ(Pixels(back), px);
}
