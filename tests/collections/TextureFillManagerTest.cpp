/*
 * Checks what becomes of a fill texture's encoded picture as it is loaded, saved, handed over and
 * replaced. The helpers encode a small picture, feed it to a texture from a chosen stream position
 * and pick the image child out of a saved record, so that the tests can compare bytes. A loaded
 * texture has a scratch file beside its decoded image, and the tests follow both to see who holds
 * them. A stream has one position, so a record is rewound between saving and loading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collections/CTextureFillManager.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CFillTexture.h"

namespace {

using CTexture = CTextureFillManager::CTexture;

// An encoded 6 x 4 image of the format.
std::vector<unsigned char> Encoded(const char16_t* format)
{
    CImage image;
    image.Create(6, 4);
    {
        // The inner scope ends the navigator's life before the image goes to the encoder.
        CImNav nav(&image);
        nav.Fill(CPixel(0xFF336699u));
    }
    gCMemFile s;
    gCString name;
    name = format;
    gCImageIO::WriteImage(s, &image, name, gCImageIO::m_sDefaultSaveParams);
    return std::vector<unsigned char>(s.Data(), s.Data() + s.Length());
}

int SetBytes(CTexture& t, const std::vector<unsigned char>& bytes, size_t nLead = 0)
{
    gCMemFile s;
    std::vector<unsigned char> lead(nLead, 0x55);
    s.WriteBlock(lead.data(), int64_t(nLead));
    s.WriteBlock(bytes.data(), int64_t(bytes.size()));
    // The image begins at the stream's position, not at its start, so the lead bytes lie behind
    // the reader.
    s.SetFilePos(int64_t(nLead));
    return t.SetImageFile(&s);
}

// The texture record's image child, or empty.
std::vector<unsigned char> ImageChild(gCMemFile& record)
{
    const unsigned char* d = record.Data();
    // A child is a 4-byte tag, an 8-byte length and its contents, and the walk goes on only while
    // a whole 12-byte header fits. A record holding just an empty name ends the walk at 12.
    for (int64_t at = 0; at + 12 <= record.Length();) {
        uint32_t tag;
        int64_t len;
        std::memcpy(&tag, d + at, 4);
        std::memcpy(&len, d + at + 4, 8);
        if (tag == CTextureFillManager::kTagImage)
            return std::vector<unsigned char>(d + at + 12, d + at + 12 + len);
        at += 12 + len;
    }
    return {};
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

} // namespace

TEST(TextureFillManager, SavesTheBytesAsLoadedElseAPng)
{
    // JPEG is used so that bytes kept as loaded cannot be mistaken for the PNG that saving falls
    // back to.
    const std::vector<unsigned char> jpeg = Encoded(u"JPEG");
    ASSERT_FALSE(jpeg.empty());
    CTexture t;
    // Bytes before the image are neither decoded nor kept.
    ASSERT_EQ(SetBytes(t, jpeg, 7), kErrNone);
    ASSERT_NE(t.Image(), nullptr);
    EXPECT_EQ(t.Image()->Width(), 6);
    const std::string scratch = t.SourceFile();
    ASSERT_TRUE(Exists(scratch));
    EXPECT_NE(scratch.find("/PVTx"), std::string::npos);
    struct stat st {};
    // The folder of the scratch file must be open to its owner alone; the mask drops the file type
    // bits.
    ASSERT_EQ(stat(scratch.substr(0, scratch.rfind('/')).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    t.m_Name = u"Linen";
    gCMemFile record;
    ASSERT_EQ(t.SaveTexture(record), kErrNone);
    EXPECT_EQ(ImageChild(record), jpeg);
    CTexture back;
    record.Rewind();
    ASSERT_EQ(back.LoadTexture(record, record.Length()), kErrNone);
    EXPECT_EQ(back.m_Name.Utf8(), "Linen");
    ASSERT_NE(back.Image(), nullptr);
    // With its scratch file gone, the texture is saved as a PNG.
    unlink(scratch.c_str());
    // The decoded image is still in memory, so it can be encoded afresh.
    gCMemFile png;
    ASSERT_EQ(t.SaveTexture(png), kErrNone);
    const std::vector<unsigned char> child = ImageChild(png);
    ASSERT_GT(child.size(), 8u);
    EXPECT_EQ(0, std::memcmp(child.data(), "\x89PNG", 4));
    t.Reset();
    EXPECT_EQ(t.Image(), nullptr);
}

TEST(TextureFillManager, RecordsWithoutNameOrWithBadLengths)
{
    CTexture t;
    gCMemFile record;
    ASSERT_EQ(t.SaveTexture(record), kErrNone);
    EXPECT_EQ(record.Length(), 12); // an empty name record and no image
    record.Rewind();
    t.m_Name = u"Old";
    ASSERT_EQ(t.LoadTexture(record, record.Length()), kErrNone);
    EXPECT_EQ(t.m_Name.Length(), 0);
    // An image child that claims more bytes than are left.
    for (int64_t claimed : {int64_t(1000), int64_t(-3)}) {
        // The record holds 16 bytes: after the 12-byte header 4 are left, against a claim of 1000
        // or -3.
        gCMemFile bad;
        bad.WriteUint32(CTextureFillManager::kTagImage);
        bad.WriteInt64(claimed);
        bad.WriteUint32(0);
        bad.Rewind();
        EXPECT_EQ(t.LoadTexture(bad, bad.Length()), kErrInvalidFile);
        EXPECT_EQ(t.Image(), nullptr);
        // A refused record is still passed over whole, so the position is known after the error.
        EXPECT_EQ(bad.GetFilePos(), bad.Length());
    }
    gCMemFile shortRecord;
    // Only the tag is there although the call promises 40 bytes; running out of data is a read
    // error, not an invalid file.
    shortRecord.WriteUint32(1);
    shortRecord.Rewind();
    EXPECT_EQ(t.LoadTexture(shortRecord, 40), kErrFileReadWrite);
}

TEST(TextureFillManager, MakingATextureCurrentTakesItsImageAndFile)
{
    const std::vector<unsigned char> png = Encoded(u"PNG");
    CTextureFillManager manager;
    std::string first;
    {
        CTexture handed;
        ASSERT_EQ(SetBytes(handed, png), kErrNone);
        handed.m_Name = u"First";
        first = handed.SourceFile();
        // The data passed is the pointer itself, hence its address and size. The last argument is
        // 1 to set and 0 to get.
        CTexture* pHanded = &handed;
        ASSERT_EQ(manager.ProcessData(CTextureFillManager::kIdCurrentTexture, &pHanded, sizeof pHanded, 1), kErrNone);
        // The image was moved, not copied. The scope then ends the emptied texture's life, which
        // must not take the scratch file along.
        EXPECT_EQ(handed.Image(), nullptr);
    }
    // The texture handed in is gone; the current one keeps its file.
    EXPECT_TRUE(Exists(first));
    EXPECT_EQ(manager.Current().m_Name.Utf8(), "First");
    ASSERT_NE(manager.Current().Fill(), nullptr);
    EXPECT_GT(manager.Current().Fill()->Pyramid().LevelCount(), 0);
    // Set to itself it stays as it is.
    CTexture* pSelf = nullptr;
    ASSERT_EQ(manager.ProcessData(CTextureFillManager::kIdCurrentTexture, &pSelf, sizeof pSelf, 0), kErrNone);
    ASSERT_EQ(pSelf, &manager.Current());
    // Taking over image and file from itself must not release them first, or both would be lost.
    ASSERT_EQ(manager.ProcessData(CTextureFillManager::kIdCurrentTexture, &pSelf, sizeof pSelf, 1), kErrNone);
    EXPECT_TRUE(Exists(first));
    EXPECT_NE(manager.Current().Image(), nullptr);
    EXPECT_EQ(manager.ProcessData(CTextureFillManager::kIdCurrentTexture, nullptr, 0, 1), kErrBadParam);
    // Saved and loaded as a painting's block, the new texture replaces the
    // old one and its scratch file.
    gCMemFile block;
    ASSERT_EQ(manager.SaveCurrentTexture(block), kErrNone);
    block.Rewind();
    unsigned int tag = 0;
    long long length = 0;
    block.ReadUint32(tag);
    block.ReadInt64(length);
    EXPECT_EQ(tag, CTextureFillManager::kTagTexture);
    // The load starts behind the tag and length, which the caller has read, and is told the length
    // of the contents.
    ASSERT_EQ(manager.LoadCurrentTexture(block, length), kErrNone);
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(manager.Current().SourceFile()));
    EXPECT_EQ(manager.Current().m_Name.Utf8(), "First");
}
