/*
 * Tests how an image is stored as a record in a memory file: a 12-byte header, then the encoded
 * image. WritePersistencyData writes the record, StoredLength picks the length out of the header,
 * and gCImageIO reads the image back from behind it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/TestStrings.h"

namespace {

long long StoredLength(gCMemFile& f)
{
    long long nLength = 0;
    // The length is 8 bytes at offset 4, which need not be aligned for a long long, so it is
    // copied out.
    std::memcpy(&nLength, f.Data() + 4, 8);
    return nLength;
}

TEST(ImageRecord, KeepsAZeroLengthWhenEncodingFails)
{
    class Image : public CImageBase {
    } image;
    gCMemFile f;
    const int rc = gCPersistencyUtils::WritePersistencyData(&f, 6, &image, S(u"PNG"));
    EXPECT_NE(rc, 0);
    ASSERT_EQ(f.Length(), 12);
    EXPECT_EQ(StoredLength(f), 0);
    EXPECT_EQ(gCPersistencyUtils::WritePersistencyData(nullptr, 6, &image, S(u"PNG")), kErrBadParam);
}

TEST(ImageRecord, HoldsTheImageEncodedInTheNamedFormat)
{
    CImage image(3, 2);
    {
        CImNav nav(&image);
        nav.Fill(CPixel(0x80102030u));
    }
    gCMemFile f;
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 6, &image, S(u"PNG")), kErrNone);
    EXPECT_EQ(StoredLength(f), f.Length() - 12);
    // ReadImage starts at the current position, so the header must be skipped first.
    f.SetFilePos(12);
    CImage back;
    ASSERT_EQ(gCImageIO::ReadImage(f, back, nullptr), kErrNone);
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    CImNav nav(&back);
    EXPECT_EQ(nav.Row(1)[2].m_nValue, 0x80102030u);
}

} // namespace
