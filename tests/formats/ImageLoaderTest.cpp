/*
 * Tests loading images from disk, with a two-pixel PNG as the sample. SetUp encodes it in memory,
 * and Put writes it or a damaged variant into the fixture's scratch folder. The loader then
 * receives it as a path, a file reference or an open file. The tests compare exact pixel words and
 * error codes, and check how the grey values of a file become the alpha of an existing image.
 */
#include "formats/PngTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CImageLoader.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"

namespace {

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_png = MakePng(PNG_FORMAT_RGBA, 2, 1, {10, 20, 30, 255, 200, 100, 0, 128});
        ASSERT_FALSE(m_png.empty());
    }
    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_scratch / name;
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file is closed before the path is returned. Opening truncates, so a second Put
        // under the same name replaces the old contents.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    ScratchFolder m_scratch;
    std::string m_png;
};

TEST_F(ImageLoaderTest, ReadsAPngByPathReferenceAndOpenFile)
{
    const std::string path = Put("a.png", m_png);
    CImage byPath;
    ASSERT_EQ(CImageLoader::LoadImage(Text(path), &byPath, 0), kErrNone);
    ASSERT_EQ(byPath.Width(), 2);
    ASSERT_EQ(byPath.Height(), 1);
    CImNav nav(&byPath);
    EXPECT_EQ(nav.Row(0)[0].m_nValue, 0xFF0A141Eu);
    EXPECT_EQ(nav.Row(0)[1].m_nValue, 0x80C86400u);

    gCFRef ref(Text(path));
    CImage byRef;
    EXPECT_EQ(CImageLoader::LoadImage(&ref, &byRef), kErrNone);
    EXPECT_EQ(byRef.Width(), 2);
    gCFile file;
    ASSERT_EQ(file.Open(Text(path), kOpenReadOnly), kErrNone);
    CImage byFile;
    EXPECT_EQ(CImageLoader::LoadImage(&file, &byFile), kErrNone);
    EXPECT_EQ(byFile.Width(), 2);
}

TEST_F(ImageLoaderTest, RefusesDamagedMissingAndEscapingFiles)
{
    std::string badDepth = m_png;
    // Offset 24 comes after the signature (8), the chunk length and type (8) and the width and
    // height (8).
    badDepth[24] = 3; // a bit depth no PNG has, CRC left wrong
    const std::string cut = m_png.substr(0, m_png.size() / 2);
    const std::string tooTall = WithPngSize(m_png, 2, 50); // rows the data does not hold
    for (const std::string& bytes : {badDepth, tooTall, cut, std::string("\x89PNG\r\n\x1a\n"), std::string()}) {
        CImage image;
        EXPECT_EQ(CImageLoader::LoadImage(Text(Put("bad.png", bytes)), &image, 0), kErrInvalidFile);
        EXPECT_EQ(image.IsValid(), 0) << bytes.size();
    }
    CImage image;
    gCFRef missing(Text(m_scratch.Path() + "/none.png"));
    EXPECT_EQ(CImageLoader::LoadImage(&missing, &image), kErrFileOpen);
    gCFile closed;
    EXPECT_EQ(CImageLoader::LoadImage(&closed, &image), kErrFileOpen);
    // Nothing in this test writes a.png, yet the answer is kErrBadParam and not kErrFileOpen: the
    // path itself is refused.
    EXPECT_EQ(CImageLoader::LoadImage(Text("../" + m_scratch.Path() + "/a.png"), &image, 1), kErrBadParam);
    EXPECT_EQ(CImageLoader::SaveImage(Text(m_scratch.Path() + "/out.png"), &image, 0, 0), kErrFileOpen);
    EXPECT_EQ(CImageLoader::SaveImage(&closed, &image, 0), kErrFileOpen);
}

TEST_F(ImageLoaderTest, AlphaComesFromTheGreyOfTheSharedArea)
{
    const std::string path = Put("a.png", m_png);
    CImage target(3, 3);
    {
        CImNav nav(&target);
        nav.Fill(CPixel(0xFF112233u));
    }
    ASSERT_EQ(CImageLoader::SetAlphaFromFile(Text(path), &target, 0), kErrNone);
    CImNav nav(&target);
    // The file is 2 x 1 and the target 3 x 3, so just the first two pixels of row 0 change, and
    // just in their alpha. The file's own alpha, 128 in its second pixel, does not enter the
    // result.
    EXPECT_EQ(nav.Row(0)[0].m_nValue, 0x14112233u); // (30 + 20 + 10) / 3 = 20
    EXPECT_EQ(nav.Row(0)[1].m_nValue, 0x64112233u); // (0 + 100 + 200) / 3 = 100
    EXPECT_EQ(nav.Row(0)[2].m_nValue, 0xFF112233u);
    EXPECT_EQ(nav.Row(1)[0].m_nValue, 0xFF112233u);
    nav.Unlock();
    EXPECT_EQ(CImageLoader::SetAlphaFromFile(Text(Put("bad.png", "x")), &target, 0), kErrOutOfMemory);
}

} // namespace
