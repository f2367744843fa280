// File type lists with platform image types, and checking file references.
#include <gtest/gtest.h>

#include <vector>

#include "base/gCFRef.h"
#include "base/gCFTypeList.h"
#include "base/gFourCC.h"
#include "platform/PlatformImageTypes.h"

#include "support/TestStrings.h"

namespace {

using Desc = gCFTypeList::sCustomFileType;
// Each base value does two jobs: passed to AddListType it names the whole platform group, and it
// is also the id of the first entry in that list. The entries after it count up by one.
constexpr int kRead = gCFTypeList::kOSImageReadBase;
constexpr int kWrite = gCFTypeList::kOSImageWriteBase;
constexpr int kBoth = gCFTypeList::kOSImageReadAndWriteBase;


// Copies the type part alone; custom types are held in a separate array and do not appear here.
std::vector<int> Types(const gCFTypeList& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.m_aTypes.GetSize(); ++i)
        v.push_back(list.m_aTypes[i]);
    return v;
}

std::vector<int> Ids(const gCArray<Desc>& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.GetSize(); ++i)
        v.push_back(list[i].m_nID);
    return v;
}

// Ids are given to the rows that are kept, so the two dropped rows leave no gap and JPEG follows
// PNG directly. The mixed spellings (with and without a dot, "Picture", "IMAGE") feed the checks
// on how names and extensions are stored.
const platform::ImageType kReadTypes[] = {
    {"Portable Network Graphics image", "image/png", "png", gFourCC("PNGf")},  // 0x10000
    {"Photoshop document", "image/vnd.adobe.photoshop", "PSD", gFourCC("8BPS")}, // excluded
    {"Foo", "", "foo", 0},                                                       // no MIME type
    {"JPEG Picture", "image/jpeg", ".jpeg", 0},                                  // 0x10001
    {"TIFF IMAGE", "image/tiff", "tiff", gFourCC("TIFF")},                       // 0x10002
};
// A zero type code drops a row here, while the read list keeps its JPEG without one. The capital
// letters in the TIFF MIME type keep it from pairing with the read entry.
const platform::ImageType kWriteTypes[] = {
    {"Portable Network Graphics image", "image/png", "png", gFourCC("PNGf")}, // 0x20000
    {"SGI image", "image/sgi", "sgi", gFourCC("SGI ")},                       // excluded
    {"BMP image", "image/bmp", "bmp", 0},                                     // no type code
    {"JPEG image", "image/jpeg", "jpeg", gFourCC("JPEG")},                    // 0x20001
    {"TIFF image", "IMAGE/TIFF", "tiff", gFourCC("TIFF")},                    // 0x20002
};

// The platform lists are static members of gCFTypeList, shared by all lists in the process. They
// are filled before each test and emptied after it, so that tests which expect no platform types
// are not affected.
class gCFTypeListOS : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(gCFTypeList::InitOSImageTypeList(kReadTypes, kWriteTypes), kErrNone); }
    void TearDown() override { gCFTypeList::ClearOSImageTypeList(); }
};

} // namespace

// Runs on the platform's real tables, not on the fixture's. Lookups by name compare cleaned names,
// so a description that did not clean to its extension could not be found by that extension.
TEST(gCFTypeListPlatform, TheImageLayersDescriptionsCleanToTheirExtensions)
{
    for (const auto& types : {platform::ReadableImageTypes(), platform::WritableImageTypes()}) {
        ASSERT_EQ(types.size(), 5u);
        for (const platform::ImageType& type : types) {
            gCString name, ext;
            name.CopyStringUtf8(type.description);
            ext.CopyStringUtf8(type.extension);
            gCFTypeList::CleanFormatName(name);
            EXPECT_EQ(name, ext);
            EXPECT_NE(type.typeCode, 0u);
            EXPECT_EQ(type.mimeType.substr(0, 6), "image/");
        }
    }
    ASSERT_EQ(gCFTypeList::InitOSImageTypeList(), kErrNone);
    // "jpg" and the JPEG description both clean to "jpeg"; the match is the second write entry.
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByName(S(u"jpg")), kWrite + 1);
    // All five types pair up, which needs the readable and writable tables to agree on them.
    EXPECT_EQ(gCFTypeList::m_aOSImageReadAndWriteList.GetSize(), 5);
    // This test has no fixture to clear the static lists for it.
    gCFTypeList::ClearOSImageTypeList();
    EXPECT_EQ(gCFTypeList::m_aOSImageReadList.GetSize(), 0);
}

TEST_F(gCFTypeListOS, InitBuildsTheThreeListsWithTheirExclusions)
{
    const gCArray<Desc>& read = gCFTypeList::m_aOSImageReadList;
    EXPECT_EQ(Ids(read), (std::vector<int>{kRead, kRead + 1, kRead + 2}));
    EXPECT_EQ(read[0].m_strName, S(u"Portable Network Graphics image"));
    // Stored extensions begin with one dot: "png" gains it, ".jpeg" keeps its own.
    EXPECT_EQ(read[0].m_strPCType, S(u".png"));
    EXPECT_EQ(read[0].m_strMimeType, S(u"image/png"));
    EXPECT_EQ(read[0].m_fWritable, 0);
    // "Image" is added to a description that lacks the word. The check ignores case, so "TIFF
    // IMAGE" stays as it is.
    EXPECT_EQ(read[1].m_strName, S(u"JPEG Picture Image"));
    EXPECT_EQ(read[1].m_strPCType, S(u".jpeg"));
    // The row has type code 0, which the read list turns into the unknown type.
    EXPECT_EQ(read[1].m_nMacType, gCFTypeList::kUnknownMacType);
    EXPECT_EQ(read[2].m_strName, S(u"TIFF IMAGE"));

    const gCArray<Desc>& write = gCFTypeList::m_aOSImageWriteList;
    EXPECT_EQ(Ids(write), (std::vector<int>{kWrite, kWrite + 1, kWrite + 2}));
    EXPECT_EQ(write[1].m_strName, S(u"JPEG image"));
    EXPECT_EQ(write[1].m_fWritable, 1);

    // PNG: equal type codes give the write entry; JPEG: the read entry; TIFF's
    // MIME types differ in case, so it has none.
    const gCArray<Desc>& both = gCFTypeList::m_aOSImageReadAndWriteList;
    EXPECT_EQ(Ids(both), (std::vector<int>{kBoth, kBoth + 1}));
    // The flag comes along with the copied entry: PNG is taken from the write list and stays
    // writable, JPEG from the read list and is not.
    EXPECT_EQ(both[0].m_fWritable, 1);
    EXPECT_EQ(both[1].m_strName, S(u"JPEG Picture Image"));
    EXPECT_EQ(both[1].m_fWritable, 0);
}

// A platform group brings the framework's own image types after its entries: PSD (9) for writing
// and for read-and-write, and for reading also the read-only Painting (12).
TEST_F(gCFTypeListOS, PlatformGroupsAddWholeLists)
{
    gCFTypeList write, read, both;
    write.AddListType(kWrite, eFTLastTypeIndex);
    EXPECT_EQ(Types(write), (std::vector<int>{kWrite, kWrite + 1, kWrite + 2, 9}));
    read.AddListTypeAt(eFileType(kRead), 0);
    EXPECT_EQ(Types(read), (std::vector<int>{kRead, kRead + 1, kRead + 2, 9, 12}));
    both.SetDefaultList(eFileType(kBoth));
    EXPECT_EQ(Types(both), (std::vector<int>{kBoth, kBoth + 1, 9}));
}

TEST_F(gCFTypeListOS, DefaultEntryByNameTakesOnlyWritableTypes)
{
    gCFTypeList read;
    read.AddListType(kRead);
    // Positions 3 and 4 hold the framework types 9 and 12. PSD is writable and must not take part
    // here.
    read.m_aTypes.RemoveAt(3, 2); // platform read types only
    read.SetDefaultEntry(S(u"png"));
    // The name matches the PNG entry, but that is a read type, so the default keeps its initial 0.
    EXPECT_EQ(read.m_nDefaultEntry, 0);

    gCFTypeList write;
    write.AddListType(kWrite);
    write.SetDefaultEntry(S(u"jpg"));
    // The default entry is stored as a type id, not as a position in the list.
    EXPECT_EQ(write.m_nDefaultEntry, kWrite + 1);
    write.SetDefaultEntry(S(u"Photoshop"));
    EXPECT_EQ(write.m_nDefaultEntry, 9);
}

TEST_F(gCFTypeListOS, EntriesOfPlatformTypes)
{
    gCFTypeList list;
    // Added directly to the array, because AddListType would take kRead for the whole read group.
    for (int nID : {int(eFTPSD), kRead, kWrite + 2, kWrite + 9}) // the last is outside the write list
        list.m_aTypes.Add(eFileType(nID));
    EXPECT_EQ(list.GetMimeFromIndex(0), gCString());
    EXPECT_EQ(list.GetMimeFromIndex(1), S(u"image/png"));
    EXPECT_EQ(list.GetNameFromIndex(2), S(u"TIFF image"));
    // The second argument 1 asks for the extension without its dot, so ".tiff" comes back as
    // "tiff".
    EXPECT_EQ(list.GetExtensionFromIndex(2, 1), S(u"tiff"));
    Desc desc;
    EXPECT_EQ(list.GetImageFileDataFromListIndex(3, desc), kErrHandled);
    EXPECT_EQ(list.GetNameFromIndex(3), gCString());
    EXPECT_EQ(list.SupportsWriteAlphaFromIndex(1), 1); // .png
    EXPECT_EQ(list.SupportsWriteAlphaFromIndex(2), 0); // .tiff is not "TIF"
    // Takes an id, not a position. "JPEG Picture Image" loses its last word and is put in lower
    // case.
    EXPECT_EQ(list.GetTrimmedName(kRead + 1), S(u"jpeg picture"));
    EXPECT_EQ(list.GetTrimmedName(kRead + 3), gCString());

    EXPECT_EQ(gCFTypeList::GetFileInfoByTrevikOrOSType(kBoth + 1, desc), kErrNone);
    EXPECT_EQ(desc.m_nID, kBoth + 1);
    // One past the last write entry. The lookup by id reports a bad parameter, where the lookup by
    // position above reports kErrHandled.
    EXPECT_EQ(gCFTypeList::GetFileInfoByTrevikOrOSType(kWrite + 3, desc), kErrBadParam);
}

TEST_F(gCFTypeListOS, LookupsByExtensionNameAndMimeType)
{
    // Extensions match whatever their case, with or without the dot, and also as the end of a file
    // name.
    EXPECT_EQ(gCFTypeList::GetImageReadTypeIDByExtension(S(u"PNG")), kRead);
    EXPECT_EQ(gCFTypeList::GetImageReadTypeIDByExtension(S(u"a.jpeg")), kRead + 1);
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByExtension(S(u".tiff")), kWrite + 2);
    // PSD was kept out of the platform list, so the search goes on in the framework table and
    // finds type 9.
    EXPECT_EQ(gCFTypeList::GetImageReadTypeIDByExtension(S(u".psd")), 9);
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByExtension(S(u"txt")), 15);

    Desc desc;
    EXPECT_EQ(gCFTypeList::GetImageReadListByMimeType(S(u"IMAGE/PNG"), desc), kErrNone);
    EXPECT_EQ(desc.m_nID, kRead);
    // Unlike the search by extension, the one by MIME type has no framework types to fall back on.
    EXPECT_EQ(gCFTypeList::GetImageReadListByMimeType(S(u"image/gif"), desc), kErrBadParam);
    // Descriptions are cut before the word "Image" (case counts) unless the
    // name itself holds it.
    const std::pair<const char16_t*, int> readNames[] = {{u"jpeg picture", kRead + 1},
                                                         {u"JPEG Picture Image", kRead + 1},
                                                         {u"tiff image", kRead + 2},
                                                         {u"Portable Network Graphics image", kRead}};
    for (auto [name, nID] : readNames) {
        // Cleared because neighbouring cases expect the same id, and one left over from the case
        // before would pass.
        desc.m_nID = 0;
        EXPECT_EQ(gCFTypeList::GetImageReadListByName(S(name), desc), kErrNone) << S(name).Utf8();
        EXPECT_EQ(desc.m_nID, nID);
    }
    // "Portable Network Graphics image" and "TIFF IMAGE" hold no "Image" in that exact case, so
    // they are not cut and their short forms fail. The read search does not use the cleaned names
    // that the write search below relies on.
    for (const char16_t* name : {u"Portable Network Graphics", u"JPEG Picture Image x", u"TIFF"})
        EXPECT_EQ(gCFTypeList::GetImageReadListByName(S(name), desc), kErrBadParam) << S(name).Utf8();

    for (const char16_t* name : {u"JPG", u".jpeg", u"Jpeg"}) {
        desc.m_nID = 0;
        EXPECT_EQ(gCFTypeList::GetImageWriteListByName(S(name), desc), kErrNone);
        EXPECT_EQ(desc.m_nID, kWrite + 1);
    }
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByName(S(u"JPEG image")), kWrite + 1);
    // The short form works here because both sides clean to "png".
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByName(S(u"Portable Network Graphics")), kWrite);

    gCFTypeList::GetImageReadAndWriteListItem(1, desc);
    EXPECT_EQ(desc.m_nID, kBoth + 1);
    gCFTypeList::GetImageWriteListItem(3, desc); // outside: nothing copied
    EXPECT_EQ(desc.m_nID, kBoth + 1);
}

TEST_F(gCFTypeListOS, AddStandardTypesByExtension)
{
    gCFTypeList list;
    list.AddStandardImageReadType(S(u"png"));
    list.AddStandardImageWriteType(S(u".JPEG"));
    list.AddStandardImageReadAndWriteType(S(u"jpeg"));
    list.AddStandardImageReadAndWriteType(S(u".tiff")); // no read-and-write TIFF, nothing added
    // Not a platform write type, so the framework's PSD is added.
    list.AddStandardImageWriteType(S(u".psd"));
    EXPECT_EQ(Types(list), (std::vector<int>{kRead, kWrite + 1, kBoth + 1, 9}));
}

// The entry leaves the write list and the read-and-write list, but the rest are not renumbered.
// Ids already held by lists stay valid, while an id minus its base no longer gives the position.
TEST_F(gCFTypeListOS, ExcludingAWriteTypeKeepsTheOtherIds)
{
    gCFTypeList::ExcludeOSWriteType(S(u"PNG"));
    EXPECT_EQ(Ids(gCFTypeList::m_aOSImageWriteList), (std::vector<int>{kWrite + 1, kWrite + 2}));
    EXPECT_EQ(Ids(gCFTypeList::m_aOSImageReadAndWriteList), (std::vector<int>{kBoth + 1}));
    EXPECT_EQ(gCFTypeList::m_aOSImageReadList.GetSize(), 3);
}

TEST_F(gCFTypeListOS, FileReferencesAgainstTheList)
{
    gCFTypeList list;
    // The id 300 stands in the type part before it has a description; the next line supplies one.
    list.AddListType(kRead + 2, 300, eFTLastTypeIndex);
    list.AddCustomType(300, S(u"Brush"), S(u".brs"), gFourCC("BRSH"));
    // The tiff and brush references match by extension despite their case. The coded one has no
    // extension and can match by its type code alone, and text matches neither way.
    gCFRef tiff(S(u"/a/b.TIFF")), brush(S(u"/a/c.Brs")), text(S(u"/a/d.txt")), coded(S(u"/a/e"));
    coded.SetFileType(gFourCC("BRSH"));
    text.SetFileType(gFourCC("TEXT"));

    // Platform and custom ids in the type part are looked up in their own
    // entries, not in the framework table.
    int fAccepted = -1;
    EXPECT_EQ(list.CheckRef(&tiff, fAccepted), kErrNone);
    EXPECT_EQ(fAccepted, 1);
    list.CheckRef(&text, fAccepted);
    EXPECT_EQ(fAccepted, 0);
    list.CheckRef(&coded, fAccepted);
    EXPECT_EQ(fAccepted, 1);
    EXPECT_EQ(list.CheckRef(nullptr, fAccepted), kErrBadParam);

    EXPECT_EQ(list.FindRefPos(&tiff), 0);
    // The id 300 is at position 1 in the type part and again at 2 among the custom types; the
    // first match is returned.
    EXPECT_EQ(list.FindRefPos(&brush), 1);
    EXPECT_EQ(list.FindRefPos(&coded), 1);
    EXPECT_EQ(list.FindRefPos(&text), -1);

    // An empty list sets no restriction, so it accepts the file, yet there is no entry whose
    // position could be returned.
    gCFTypeList empty;
    empty.CheckRef(&text, fAccepted);
    EXPECT_EQ(fAccepted, 1);
    EXPECT_EQ(empty.FindRefPos(&text), -1);
}

TEST_F(gCFTypeListOS, CheckRefsKeepsAcceptedAndDeletesRejected)
{
    gCFTypeList list;
    list.m_aTypes.Add(eFileType(kRead)); // the single PNG type: AddListType would add the whole group
    list.m_aTypes.Add(eFTPainting);
    gCArray<gCFRef*> in, out;
    for (const char16_t* path : {u"/x/a.png", u"/x/b.gif", u"/x/c.ptg", u"/x/d.tiff"})
        in.Add(new gCFRef(S(path)));
    // Remembered to show that the accepted reference is passed on as the same object, not as a
    // copy.
    gCFRef* pKept = in[0];
    EXPECT_EQ(list.CheckRefs(in, out, 1), kErrNone); // gif and tiff are deleted (the sanitizer checks)
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[0], pKept);
    EXPECT_EQ(out[1]->Reference(), S(u"/x/c.ptg"));

    gCArray<gCFRef*> copied;
    // The empty list accepts both, so nothing is deleted and the two arrays now hold the same
    // pointers.
    EXPECT_EQ(gCFTypeList().CheckRefs(out, copied, 1), kErrNone);
    EXPECT_EQ(copied.GetSize(), 2);
    // Deletes through one array only; doing it through the second as well would free each
    // reference twice.
    for (int i = 0; i < out.GetSize(); ++i)
        delete out[i];
}
