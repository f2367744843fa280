// File type lists without platform types: the framework table, building
// lists, positions, the default entry and the text rules.
#include <gtest/gtest.h>

#include <vector>

#include "base/gCFTypeList.h"
#include "base/gFourCC.h"
#include "base/ScopedMemoryFailure.h"

#include "support/TestStrings.h"

namespace {

using Desc = gCFTypeList::sCustomFileType;
// The type code of the table rows that stand for no particular file type.
constexpr uint32_t kQQ = gFourCC("????");


// Shows the type part with groups already expanded. Custom types have to be checked through
// m_aCustomTypes.
std::vector<int> Types(const gCFTypeList& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.m_aTypes.GetSize(); ++i)
        v.push_back(list.m_aTypes[i]);
    return v;
}

// The list 9, 12 with one custom type of id 100.
gCFTypeList PsdPaintingAndCustom()
{
    gCFTypeList list;
    list.AddListType(eFTPSD, eFTPainting, eFTLastTypeIndex);
    // Custom types are counted after the type part, so this one is at position 2.
    list.AddCustomType(100, S(u"Canvas Preset (*.hfcp)"), S(u".hfcp"), gFourCC("HFCP"));
    return list;
}

} // namespace

// The row number is the type id, so the order matters as much as the texts. Flag rows enclose the
// groups: 14 and 17 enclose 15 and 16, which is what adding the text group yields. A moved row
// would change the ids that the other tests write as plain numbers.
TEST(gCFTypeList, FrameworkTableHasTheExactNamesExtensionsAndTypes)
{
    struct Row {
        const char16_t* name;
        const char16_t* ext;
        uint32_t mac;
    };
    const uint32_t kJPEG = gFourCC("JPEG"), kTEXT = gFourCC("TEXT");
    // The array size is fixed by kTableRows: an extra row here does not compile, and a missing one
    // would leave null pointers.
    const Row rows[gCFTypeList::kTableRows] = {
        {u"", u"", kQQ},
        {u"All Files (*.*)", u".*", kQQ},
        {u"", u"", 0},
        {u"All Image Files.", u"", kJPEG},
        {u"All Image Files.", u"", kJPEG},
        {u"All Image Files.", u"", kJPEG},
        {u"All Image Files.", u"", kJPEG},
        {u"", u"", 0},
        {u"Image Files Flag.", u"", 0},
        {u"Photoshop PSD (*.psd)", u".psd", gFourCC("8BPS")},
        {u"Last Image File Flag.", u"", 0},
        {u"ReadOnly Image Files", u"", 0},
        {u"Pictova Painting (*.ptg)", u".ptg", gFourCC("PVTG")},
        {u"Last ReadOnly Image File", u"", 0},
        {u"Text Files Flag", u"", 0},
        {u"Text File (*.txt)", u".txt", kTEXT},
        {u"Header File (*.h)", u".h", kTEXT},
        {u"Last Text File Flag.", u"", 0},
        {u"Trevik Files Flag.", u"", 0},
        {u"Trevik Res File (*.trf)", u".trf", gFourCC("TRES")},
        {u"Trevik Res Script (*.txt)", u".txt", kTEXT},
        {u"Last Trevik File Flag.", u"", 0},
        {u"Audio Files Flag", u"", 0},
        {u"WAV Audio (*.wav)", u".wav", gFourCC(".WAV")},
        {u"Last Audio File Flag.", u"", 0},
        {u"Unknown File Type.", u"", kQQ},
        {u"Last Type Index.", u"Last Type Index.", 0},
        {u"Num Types Index.", u"Num Types Index.", 0},
    };
    for (int i = 0; i < gCFTypeList::kTableRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(S(gCFTypeList::sFileName[i]), S(rows[i].name));
        EXPECT_EQ(S(gCFTypeList::sPCFileType[i]), S(rows[i].ext));
        EXPECT_EQ(gCFTypeList::eMacFileType[i], rows[i].mac);
    }
}

TEST(gCFTypeList, AddListTypeExpandsGroupsAndStopsAt26)
{
    gCFTypeList list;
    EXPECT_EQ(list.m_nDefaultEntry, 0);
    EXPECT_EQ(list.m_fAllowOtherTypes, 1);
    // Group ids are replaced by their members: the image group becomes 9, the text group 15 and
    // 16. The closing id 26 is not stored.
    list.AddListType(eFTImageGroup, eFTTextGroup, eFTLastTypeIndex);
    EXPECT_EQ(Types(list), (std::vector<int>{9, 15, 16}));

    gCFTypeList none;
    none.AddListType(eFTLastTypeIndex);
    EXPECT_TRUE(Types(none).empty());

    gCFTypeList mixed;
    // Groups, single types and the id 100, which has no table row, can be mixed and keep their
    // order. The text type comes after the closing id and is ignored.
    mixed.AddListType(eFTTrevikGroup, 12, 100, eFTAudioGroup, eFTLastTypeIndex, eFTText);
    EXPECT_EQ(Types(mixed), (std::vector<int>{19, 20, 12, 100, 23}));
}

// Despite its name the call appends: the first group gives 12, the refused id adds nothing, and
// the platform group then adds 9 and 12 behind it.
TEST(gCFTypeList, SetDefaultListRefusesIdsThatAreNoGroup)
{
    gCFTypeList list;
    EXPECT_EQ(list.SetDefaultList(eFTReadOnlyImageGroup), kErrNone);
    EXPECT_EQ(list.SetDefaultList(eFTPSD), kErrBadParam);
    // The platform groups add the framework's own image types even while the
    // platform lists are empty.
    EXPECT_EQ(list.SetDefaultList(eFileType(gCFTypeList::kOSImageReadBase)), kErrNone);
    EXPECT_EQ(Types(list), (std::vector<int>{12, 9, 12}));
}

TEST(gCFTypeList, AddListTypeAtInsertsTypesOrGroups)
{
    gCFTypeList list;
    list.AddListType(eFTPSD, eFTPainting);
    // Both copies are taken before the first insertion, so each of the three cases starts from 9,
    // 12.
    gCFTypeList appended(list), first(list);

    // The group is inserted as a block and in order, which moves 12 from position 1 to 3.
    list.AddListTypeAt(eFTTrevikGroup, 1);
    EXPECT_EQ(Types(list), (std::vector<int>{9, 19, 20, 12}));
    // Positions are clamped: 5 is past the end and appends, and -3 below inserts at the front.
    appended.AddListTypeAt(eFTWav, 5);
    EXPECT_EQ(Types(appended), (std::vector<int>{9, 12, 23}));
    first.AddListTypeAt(eFTText, -3);
    EXPECT_EQ(Types(first), (std::vector<int>{15, 9, 12}));
}

// The group is gathered before it goes into the list. If the insertion then fails, no part of the
// group is left behind.
TEST(gCFTypeList, AddListTypeAtOutOfMemoryLeavesTheListAsItWas)
{
    gCFTypeList list;
    list.AddListType(eFTPSD, eFTPainting);
    {
        ScopedMemoryFailure fail(1); // the gathered entries, but not the insertion
        list.AddListTypeAt(eFTTrevikGroup, 1);
    }
    EXPECT_EQ(Types(list), (std::vector<int>{9, 12}));
}

TEST(gCFTypeList, EntriesAndPositions)
{
    const gCFTypeList list = PsdPaintingAndCustom();
    // Position 3, just past the custom type, stands for the extra "All Files" entry, id 1, and so
    // do larger positions. A negative position gives 0.
    const std::pair<int, int> entries[] = {{-1, 0}, {0, 9}, {1, 12}, {2, 100}, {3, 1}, {50, 1}};
    for (auto [nPos, nID] : entries)
        EXPECT_EQ(list.GetEntryFromIndex(nPos), nID) << nPos;
    // The reverse direction: 1, 0 and negative ids give the position after the last entry, here 3,
    // while an id that the list does not hold gives -1.
    const std::pair<int, int> positions[] = {{9, 0}, {100, 2}, {0, 3}, {-1, 3}, {1, 3}, {15, -1}};
    for (auto [nID, nPos] : positions)
        EXPECT_EQ(list.GetIndexFromEntry(nID), nPos) << nID;

    EXPECT_EQ(list.GetTrevikTypeFromIndex(1), 12);
    // Position 2 is the custom type, which this call does not cover; it answers 0.
    EXPECT_EQ(list.GetTrevikTypeFromIndex(2), 0);
    // The custom getters count from the first custom type, not from the start of the list, so 0 is
    // the entry at list position 2.
    EXPECT_EQ(list.GetCustomIDFromIndex(0), 100);
    EXPECT_EQ(list.GetCustomNameFromIndex(0), S(u"Canvas Preset (*.hfcp)"));
    EXPECT_EQ(list.GetCustomMacTypeFromIndex(0), gFourCC("HFCP"));
    EXPECT_EQ(list.GetCustomPCTypeFromIndex(1), gCString());
    EXPECT_EQ(list.GetCustomIDFromIndex(1), 0);
}

TEST(gCFTypeList, DescriptionsByPosition)
{
    gCFTypeList list = PsdPaintingAndCustom();
    // Types added later go into the type part, before the custom types, and so shift the custom
    // type from position 2 to 4. Stored positions do not survive such a call.
    list.AddListType(eFTUnknown, 555, eFTLastTypeIndex); // positions 2 and 3; custom now at 4
    Desc desc;
    EXPECT_EQ(list.GetImageFileDataFromListIndex(0, desc), kErrNone);
    EXPECT_EQ(desc.m_nID, 9);
    EXPECT_EQ(desc.m_strPCType, S(u".psd"));
    EXPECT_EQ(desc.m_nMacType, gFourCC("8BPS"));
    EXPECT_EQ(desc.m_fWritable, 1);
    EXPECT_EQ(list.GetImageFileDataFromListIndex(2, desc), kErrNone);
    EXPECT_EQ(desc.m_strName, S(u"Unknown File Type."));
    EXPECT_EQ(list.GetImageFileDataFromListIndex(3, desc), kErrHandled); // a custom id in the type part
    EXPECT_EQ(list.GetImageFileDataFromListIndex(4, desc), kErrNone);
    EXPECT_EQ(desc.m_nID, 100);
    EXPECT_EQ(list.GetImageFileDataFromListIndex(5, desc), kErrHandled);
    // GetEntryFromIndex answers 0 for a negative position, whereas this call takes the first
    // entry.
    EXPECT_EQ(list.GetImageFileDataFromListIndex(-2, desc), kErrNone); // clamped to the first entry
    EXPECT_EQ(desc.m_nID, 9);

    EXPECT_EQ(list.GetNameFromIndex(1), S(u"Pictova Painting (*.ptg)"));
    EXPECT_EQ(list.GetMacTypeFromIndex(2), kQQ);
    EXPECT_EQ(list.GetPCTypeFromIndex(4), S(u".hfcp"));
    EXPECT_EQ(list.GetNameFromIndex(3), gCString()); // 555 has no row and no description
    EXPECT_EQ(list.GetMimeFromIndex(0), gCString());

    gCFTypeList empty;
    // Clamping does not help when there is no first entry, so the call reports kErrHandled, and
    // the getters below give an empty name and type 0.
    EXPECT_EQ(empty.GetImageFileDataFromListIndex(-1, desc), kErrHandled);
    EXPECT_EQ(empty.GetNameFromIndex(0), gCString());
    EXPECT_EQ(empty.GetMacTypeFromIndex(-1), 0u);
}

// The single-field getters fall back on the last type, 12 here, for a position past the end.
// GetImageFileDataFromListIndex refuses such a position, so the two ways of reading an entry
// differ there.
TEST(gCFTypeList, PastTheEndFieldsReadTheLastTypeOfTheTypePart)
{
    gCFTypeList list;
    list.AddListType(eFTText, eFTPainting);
    EXPECT_EQ(list.GetNameFromIndex(7), S(u"Pictova Painting (*.ptg)"));
    EXPECT_EQ(list.GetMacTypeFromIndex(7), gFourCC("PVTG"));
    EXPECT_EQ(list.GetMimeFromIndex(7), gCString());
}

TEST(gCFTypeList, CleanFormatName)
{
    // A leading dot goes together with the spaces behind it, but a space before the dot keeps
    // both. Text is put in lower case and cut from the word "image" on. Known names then become
    // short ones, and that needs an exact match for "jpg": with a trailing space it stays. A name
    // containing Photoshop becomes "psd".
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u".JPG", u"jpeg"},
        {u" .JPG", u" .jpg"},
        {u".  png", u"png"},
        {u"image", u""},
        {u"JPEG 2000 image", u"jpeg 2000"},
        {u"Adobe Photoshop document", u"psd"},
        {u"Photoshop PSD (*.psd)", u"psd"},
        {u"Image Files Flag.", u""},
        {u"Pictova Painting (*.ptg)", u"pictova painting (*.ptg)"},
        {u"JPEG image", u"jpeg"},
        {u"Portable Network Graphics image", u"png"},
        {u"TIFF image", u"tiff"},
        {u"Graphics Interchange Format Image", u"gif"},
        {u"jpg ", u"jpg "},
    };
    for (auto [in, out] : cases) {
        // The name is cleaned in place, so the test works on a copy and keeps the input for the
        // message.
        gCString s = S(in);
        gCFTypeList::CleanFormatName(s);
        EXPECT_EQ(s.Utf8(), S(out).Utf8()) << S(in).Utf8();
    }
}

TEST(gCFTypeList, SetDefaultEntryByNameAndId)
{
    gCFTypeList list;
    list.AddListType(eFTPainting, eFTPSD);
    list.AddCustomType(30, S(u"Canvas Preset"), S(u".hfcp"), gFourCC("HFCP"));
    // Both "Photoshop" and the table's "Photoshop PSD (*.psd)" clean to "psd", so they match.
    EXPECT_EQ(list.SetDefaultEntry(S(u"Photoshop")), kErrNone);
    EXPECT_EQ(list.m_nDefaultEntry, 9);
    list.SetDefaultEntry(S(u"canvas preset"));
    EXPECT_EQ(list.m_nDefaultEntry, 30);
    // A name without a match still returns kErrNone and leaves the earlier default, so the return
    // value does not tell whether it was found.
    EXPECT_EQ(list.SetDefaultEntry(S(u"nothing like it")), kErrNone);
    EXPECT_EQ(list.m_nDefaultEntry, 30);
    list.SetDefaultEntry(12345); // whether or not the list holds it
    EXPECT_EQ(list.m_nDefaultEntry, 12345);
}

TEST(gCFTypeList, ExtensionMatching)
{
    gCFTypeList list;
    // One custom type can hold several extensions, separated by semicolons or commas with optional
    // spaces. Each is compared on its own and without regard to case.
    list.AddCustomType(200, S(u"JPEG"), S(u".jpg;.jpeg, .JPE"), gFourCC("JPEG"));
    // Blanks, the star and the dot around the asked extension are ignored.
    EXPECT_EQ(list.MatchesPCTypeFromTrevikType(eFTPSD, S(u"  *.psd \t")), 1);
    EXPECT_EQ(list.MatchesPCTypeFromTrevikType(eFTAllImages3, gCString()), 0);
    EXPECT_EQ(list.MatchesPCTypeFromTrevikType(eFTPainting, S(u"psd")), 0);
    EXPECT_EQ(list.MatchesPCTypeFromTrevikType(eFileType(200), S(u"JPEG")), 1);
    // The list has no type part, so position 0 is the custom type.
    EXPECT_EQ(list.MatchesPCTypeFromIndex(0, S(u".jpe")), 1);
    EXPECT_EQ(list.MatchesPCTypeFromIndex(0, S(u"png")), 0);
}

TEST(gCFTypeList, TypesById)
{
    gCFTypeList list;
    list.AddCustomType(300, S(u"Brush"), S(u".brs"), gFourCC("BRSH"));
    Desc desc;
    // Framework rows have no MIME type, and the lookup leaves that field alone. A caller that
    // reuses a description keeps the old text in it.
    desc.m_strMimeType = u"kept";
    EXPECT_EQ(gCFTypeList::GetFileInfoByTrevikOrOSType(24, desc), kErrNone);
    EXPECT_EQ(desc.m_strName, S(u"Last Audio File Flag."));
    EXPECT_EQ(desc.m_strMimeType, S(u"kept"));
    // The lookup is static and cannot see the custom type 300 of this list. Of the framework rows
    // it accepts 24 but not 0 or 25 and up, and platform ids fail while their lists are empty.
    for (int nID : {0, 25, 26, -1, 300, gCFTypeList::kOSImageReadBase})
        EXPECT_EQ(gCFTypeList::GetFileInfoByTrevikOrOSType(nID, desc), kErrBadParam) << nID;
    // The full description is refused for the unknown type, though the getters below do read
    // single fields of its row.
    EXPECT_EQ(list.GetImageFileDataFromTrevikType(eFTUnknown, desc), kErrHandled);

    EXPECT_EQ(list.GetNameFromTrevikType(eFTUnknown), S(u"Unknown File Type."));
    EXPECT_EQ(list.GetMacTypeFromTrevikType(eFTUnknown), kQQ);
    EXPECT_EQ(list.GetNameFromTrevikType(eFileType(300)), gCString()); // custom names are not searched
    EXPECT_EQ(list.GetPCTypeFromTrevikType(eFileType(300)), S(u".brs"));
    EXPECT_EQ(list.GetMacTypeFromTrevikType(eFileType(300)), gFourCC("BRSH"));
    // The trimmed name does find the custom type, unlike GetNameFromTrevikType above.
    EXPECT_EQ(list.GetTrimmedName(300), S(u"brush"));
    EXPECT_EQ(list.GetTrimmedName(9), S(u"psd"));
    EXPECT_EQ(list.GetTrimmedName(0), gCString());
    EXPECT_EQ(gCFTypeList::GetExtensionFromDescription(S(u"JPEG image")), gCString());
}

TEST(gCFTypeList, WriteAlphaOnlyForPsdAmongFrameworkTypes)
{
    gCFTypeList list;
    // Runs through all table rows, flag rows included, so that a new row which claims alpha
    // support is noticed.
    for (int nID = 0; nID < gCFTypeList::kTableRows; ++nID)
        EXPECT_EQ(list.SupportsWriteAlphaFromTrevikType(eFileType(nID)), nID == eFTPSD ? 1 : 0) << nID;
    list.AddListType(eFTPainting, eFTPSD);
    EXPECT_EQ(list.SupportsWriteAlphaFromIndex(1), 1);
    EXPECT_EQ(list.SupportsWriteAlphaFromIndex(0), 0);
    EXPECT_EQ(list.SupportsWriteAlphaFromIndex(2), 0); // past the type part: the answer for id 0
}

TEST(gCFTypeList, ExtensionsByPosition)
{
    gCFTypeList list;
    // The ids 9, 300, the platform id and 27 take positions 0 to 3, which puts the custom type at
    // 4. 27 is larger than the closing id 26 but does not end the list.
    list.AddListType(eFTPSD, 300, gCFTypeList::kOSImageWriteBase + 7, eFTNumTypes, eFTLastTypeIndex);
    list.AddCustomType(300, S(u"Brush"), S(u".BRS;.brush"), gFourCC("BRSH"));
    EXPECT_EQ(list.GetExtensionFromIndex(0, 0), S(u".psd"));
    // With 1 the first extension is returned, in lower case and without its dot, so ".BRS;.brush"
    // gives "brs" below. With 0 the stored text comes back unchanged.
    EXPECT_EQ(list.GetExtensionFromIndex(0, 1), S(u"psd"));
    // A custom id held in the type part takes its custom type's extensions.
    EXPECT_EQ(list.GetExtensionFromIndex(1, 1), S(u"brs"));
    EXPECT_EQ(list.GetExtensionFromIndex(2, 0), gCString()); // platform id outside its list
    EXPECT_EQ(list.GetExtensionFromIndex(3, 0), S(u"Num Types Index."));
    EXPECT_EQ(list.GetExtensionFromIndex(4, 0), S(u".BRS;.brush"));
    EXPECT_EQ(list.GetExtensionFromIndex(5, 0), gCString());
}

TEST(gCFTypeList, LookupsByExtensionFallBackOnTheFrameworkTable)
{
    // Two rows have ".txt", 15 and 20; the lower id is returned. "*" matches the ".*" of row 1,
    // and an extension without a row gives 0.
    const std::pair<const char16_t*, int> reads[] = {
        {u"TXT", 15}, {u"", 0}, {u"*", 1}, {u".psd", 9}, {u"x.ptg", 12}, {u".wav", 23}, {u".zzz", 0}};
    for (auto [ext, nID] : reads)
        EXPECT_EQ(gCFTypeList::GetImageReadTypeIDByExtension(S(ext)), nID) << S(ext).Utf8();
    // Type 12 belongs to the read-only group, yet the write lookup returns it. The result alone
    // does not show that a type can be written.
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByExtension(S(u".ptg")), 12);
}

TEST(gCFTypeList, AddStandardTypesWithoutPlatformTypes)
{
    gCFTypeList list;
    // Without its dot the extension finds no framework type. The call still returns kErrNone, so
    // an unchanged list is the only sign.
    EXPECT_EQ(list.AddStandardImageReadType(S(u"psd")), kErrNone);
    EXPECT_TRUE(Types(list).empty());
    list.AddStandardImageReadType(S(u".PSD"));
    list.AddStandardImageReadType(S(u".ptg"));
    // Painting is read-only and is not added as a write type; the 12 in the result comes from the
    // read call before.
    list.AddStandardImageWriteType(S(u".ptg"));
    list.AddStandardImageReadAndWriteType(S(u".Psd"));
    EXPECT_EQ(Types(list), (std::vector<int>{9, 12, 9}));
}

TEST(gCFTypeList, WriteListByNameFindsFrameworkImageTypes)
{
    Desc desc;
    // The name of row 8, "Image Files Flag.", cleans to an empty text, so an empty name matches
    // that flag row and not a real type.
    EXPECT_EQ(gCFTypeList::GetImageWriteListByName(gCString(), desc), kErrNone);
    EXPECT_EQ(desc.m_nID, 8);
    EXPECT_EQ(gCFTypeList::GetImageWriteListByName(S(u"PSD"), desc), kErrNone);
    EXPECT_EQ(desc.m_nID, 9);
    EXPECT_EQ(desc.m_fWritable, 1);
    EXPECT_EQ(gCFTypeList::GetImageWriteListByName(S(u"png"), desc), kErrBadParam);
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByName(S(u"Photoshop")), 9);
    // For a missing name the id form answers 0, where the list form above returns kErrBadParam.
    EXPECT_EQ(gCFTypeList::GetImageWriteTypeIDByName(S(u"png")), 0);
}

TEST(gCFTypeList, CopiesAreIndependent)
{
    gCFTypeList list = PsdPaintingAndCustom();
    list.SetDefaultEntry(100);
    list.m_fAllowOtherTypes = 0;
    gCFTypeList copy;
    // Gives the target content of its own, to show that the assignment replaces it: 15 is gone
    // afterwards.
    copy.AddListType(eFTText);
    copy = list;
    // Changes the source after the assignment; arrays shared between the two would show a second
    // custom type in the copy.
    list.AddCustomType(101, S(u"b"), S(u".b"), 0);
    EXPECT_EQ(Types(copy), (std::vector<int>{9, 12}));
    EXPECT_EQ(copy.m_aCustomTypes.GetSize(), 1);
    EXPECT_EQ(copy.m_aCustomTypes[0].m_strName, S(u"Canvas Preset (*.hfcp)"));
    EXPECT_EQ(copy.m_nDefaultEntry, 100);
    EXPECT_EQ(copy.m_fAllowOtherTypes, 0);
}
