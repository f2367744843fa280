/*
 * Checks how gCFont finds a font by name, turns an asked height into a platform size and rounds
 * kerning. UseFont hands out fonts pooled in the application, so the tests on the fixture work
 * with shared objects. The last two tests construct a gCFont directly, without UseFont and so
 * without a platform font.
 */
#include "text/TextTestApp.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CResourceCompiler.h"
#include "framework/gCResourceIndex.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "text/gCFont.h"

#include <fstream>

using FontTest = TextTest;

TEST_F(FontTest, UnknownNamesFallBackOncePerName)
{
    gCFont* a = nullptr;
    gCFont* b = nullptr;
    ASSERT_EQ(gCFont::UseFont(a, S(u"NoSuchFace")), kErrNone);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->PlatformFont(), nullptr);
    // Counted after the first request, so the second one must find the pooled font instead of
    // adding another.
    const int pooled = m_App.ResourcePool(kResourcePoolFonts).GetCount();
    ASSERT_EQ(gCFont::UseFont(b, S(u"NoSuchFace")), kErrNone);
    EXPECT_EQ(a, b);
    EXPECT_EQ(m_App.ResourcePool(kResourcePoolFonts).GetCount(), pooled);
}

// A font record without font bytes names a face of the desktop: the
// renderer's face is the record's name, and the font drawn is that family.
TEST_F(FontTest, ARecordWithoutBytesGivesTheDesktopsFaceOfItsName)
{
    // Empty before the record is loaded, which shows that the name found later comes from
    // LoadFromRes.
    EXPECT_TRUE(gCFont::FaceOfResource(7).IsEmpty());
    CResourceCompiler compiler;
    ASSERT_EQ(compiler.Compile("vers 2\nface 7 \"DejaVu Sans\"\n", ""), 0) << compiler.Error();
    ScratchFolder folder;
    const std::string path = folder / "fonts.trf";
    const gCMemFile& out = compiler.Output();
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before it is opened for reading.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.Data()), std::streamsize(out.GetSize()));
    gCFile file;
    gCString name;
    name.CopyStringUtf8(path);
    ASSERT_EQ(file.Open(name, kOpenReadOnly), kErrNone);
    gCResourceIndex index;
    ASSERT_EQ(index.SetupIndex(&file), kErrNone);
    ASSERT_EQ(gCFont::LoadFromRes(7, &file, &index), kErrNone);
    EXPECT_EQ(gCFont::FaceOfResource(7), S(u"DejaVu Sans"));
    gCFont* f = nullptr;
    ASSERT_EQ(gCFont::UseFont(f, gCFont::FaceOfResource(7)), kErrNone);
    ASSERT_NE(f->PlatformFont(), nullptr);
    EXPECT_EQ(f->PlatformFont()->FamilyName(), "DejaVu Sans");
    EXPECT_GT(f->LineHeight(), 0.0f);
}

TEST_F(FontTest, HelveticaMapsToAnInstalledFamily)
{
    gCFont* f = nullptr;
    ASSERT_EQ(gCFont::UseFont(f, S(u"Helvetica")), kErrNone);
    EXPECT_FALSE(f->PlatformFont()->FamilyName().empty());
    EXPECT_GT(f->LineHeight(), 0.0f);
}

TEST_F(FontTest, PlatformSizeIsOnePointTwoTimesTheAskedSize)
{
    gCFont* f = nullptr;
    ASSERT_EQ(gCFont::UseFont(f, S(u"DejaVu Sans")), kErrNone);
    // 10 * 1.2 = 12. Setting one kind of height turns the other to -1, as the pixel height shows
    // here and the point height below.
    ASSERT_EQ(f->SetFontPointHeight(10, 1), kErrNone);
    EXPECT_FLOAT_EQ(f->PlatformFont()->Size(), 12.0f);
    EXPECT_EQ(f->PixelHeight(), -1);
    const float line12 = f->LineHeight();
    ASSERT_EQ(f->SetFontPixelHeight(20, 1), kErrNone);
    EXPECT_FLOAT_EQ(f->PlatformFont()->Size(), 24.0f);
    EXPECT_FLOAT_EQ(f->PointHeight(), -1.0f);
    EXPECT_GT(f->LineHeight(), line12);
    // Points and pixels use the same factor: 20 of either gives 24.
    ASSERT_EQ(f->SetFontPointHeight(20, 1), kErrNone);
    EXPECT_FLOAT_EQ(f->PlatformFont()->Size(), 24.0f);
}

TEST_F(FontTest, UsingAFontAgainKeepsTheSizeLastSet)
{
    gCFont* f = nullptr;
    ASSERT_EQ(gCFont::UseFont(f, S(u"DejaVu Sans")), kErrNone);
    f->SetFontPointHeight(30, 1);
    ASSERT_EQ(gCFont::UseFont(f, S(u"DejaVu Sans")), kErrNone);
    // 30 * 1.2 = 36; a factor applied again to the earlier result would give 43.2.
    f->SetFontPointHeight(30, 1);
    EXPECT_FLOAT_EQ(f->PlatformFont()->Size(), 36.0f);
}

TEST(FontKerning, RoundsToWholePixels)
{
    gCFont f;
    int32_t v = 12345;
    // With no pair stored the call returns 1 and leaves v alone, hence the marked starting value.
    EXPECT_EQ(f.GetCustomKerning('A', 'V', v), 1);
    EXPECT_EQ(v, 12345);
    // A pixel is 64 units and halves round up: add 32, then go down to a multiple of 64. So 95
    // becomes 127 and gives 64, 96 becomes 128 and stays, -32 becomes 0, and -33 becomes -1 and
    // gives -64.
    const int32_t in[] = {95, 96, -32, -33};
    const int32_t out[] = {64, 128, 0, -64};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(f.SetKerning('A', 'V', in[i]), kErrNone);
        ASSERT_EQ(f.GetCustomKerning('A', 'V', v), 0);
        EXPECT_EQ(v, out[i]) << in[i];
    }
    // Pairs that share one letter with A and V are stored apart, so the value is still the -64 of
    // the loop's last round.
    f.SetKerning('A', 'W', 7);
    f.SetKerning('B', 'A', 7);
    EXPECT_EQ(f.GetCustomKerning('A', 'V', v), 0);
    EXPECT_EQ(v, -64);
}

TEST(FontWithoutPlatformFont, SizesAreRefused)
{
    gCFont f;
    // There is no platform font to resize, so the call fails and the point height reads -1, not
    // 10.
    EXPECT_EQ(f.SetFontPointHeight(10, 1), kErrCreateObject);
    EXPECT_FLOAT_EQ(f.PointHeight(), -1.0f);
}
