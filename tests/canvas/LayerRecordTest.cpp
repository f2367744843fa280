// The layer record: its forms, round trips, the name's cut and padding,
// and the run reader's answer to blocks that do not fit.
#include <memory>
#include <vector>

#include "LayerFixture.h"

namespace {

using namespace layertest;

using LayerRecord = LayerTest;

// The flags get the opposite of what a fresh layer holds: a form that leaves them out reads back
// as 0, and m_fOwned as 1. A field dropped in writing or reading therefore shows up in the
// comparison. 0.75 is exact in a float, so it can be compared with ==.
void SetProperties(CLayerBase& layer)
{
    layer.m_sName.CopyString("Sky wash");
    layer.m_rOpacity = 0.75f;
    layer.m_fVisible = 0;
    layer.m_nBlendMode = 14;
    layer.m_nBumpBlendMode = 1;
    layer.m_fPreserveTransparency = 1;
    layer.m_fReservedFlag = 1;
    layer.m_fPreservePixels = 1;
    layer.m_fPreservePosition = 1;
    layer.m_fLockAll = 1;
    layer.m_fOwned = 0;
}

enum EForm { kNormal, kShort, kPadded, kCollabExtra };

// Each form is one call with at most one of the three form switches set; kNormal sets none. The
// layer is taken by plain reference because saving can change it: a name that is too long is cut
// in the layer itself.
std::string Written(CLayerBase& layer, EForm form)
{
    gCMemFile file;
    int rc = 0;
    switch (form) {
    case kNormal: rc = layer.PrivateSaveLayerData(file, 0, 0, 0, 0); break;
    case kShort: rc = layer.PrivateSaveLayerData(file, 0, 1, 0, 0); break;
    case kPadded: rc = layer.PrivateSaveLayerData(file, 1, 0, 0, 0); break;
    case kCollabExtra: rc = layer.PrivateSaveLayerData(file, 0, 0, 1, 0); break;
    }
    EXPECT_EQ(rc, kErrNone);
    return BytesOf(file);
}

// The record's ID follows from the layer's type and not from the form. In the table, types 1 to 3
// give 0xff003301, 4 and 5 give 0xff003481, and -1 gives 0xff003302.
struct SFormCase {
    int32_t type;
    EForm form;
    uint32_t recordID;
};

class RecordForms : public LayerTest, public ::testing::WithParamInterface<SFormCase> {};

TEST_P(RecordForms, ReadBackGivesTheWrittenProperties)
{
    const SFormCase& c = GetParam();
    CLayerBase source;
    source.m_nLayerType = c.type;
    SetProperties(source);
    const std::string bytes = Written(source, c.form);
    uint32_t id;
    // A block's head is a 4-byte ID followed by an 8-byte length, and the length counts only what
    // comes after these 12 bytes. memcpy is used because the length sits at offset 4, where an
    // int64_t need not be aligned.
    int64_t length;
    std::memcpy(&id, bytes.data(), 4);
    std::memcpy(&length, bytes.data() + 4, 8);
    EXPECT_EQ(id, c.recordID);
    EXPECT_EQ(length, int64_t(bytes.size()) - 12);

    CLayerBase target;
    target.m_nLayerType = c.type;
    ASSERT_EQ(LoadBytes(target, bytes), kErrNone);
    EXPECT_TRUE(target.m_sName == source.m_sName);
    EXPECT_EQ(target.m_rOpacity, 0.75f);
    EXPECT_EQ(target.m_fVisible, 0);
    EXPECT_EQ(target.m_nBlendMode, 14);
    EXPECT_EQ(target.m_nBumpBlendMode, 1);
    // The short form carries the name, opacity, visibility and both blend modes, but neither the
    // flags nor the UID. After reading it the target keeps its own values for those, which is why
    // m_fOwned is expected to be 1 there.
    const bool fFull = c.form != kShort;
    EXPECT_EQ(target.m_fPreserveTransparency, fFull);
    EXPECT_EQ(target.m_fReservedFlag, fFull);
    EXPECT_EQ(target.m_fPreservePixels, fFull);
    EXPECT_EQ(target.m_fPreservePosition, fFull);
    EXPECT_EQ(target.m_fLockAll, fFull);
    EXPECT_EQ(target.m_fOwned, fFull ? 0 : 1);
    // Two layers start with different UIDs, so equality here can only come from the record.
    EXPECT_EQ(target.UID() == source.UID(), fFull);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordForms,
                         ::testing::Values(SFormCase{1, kNormal, 0xff003301}, SFormCase{2, kShort, 0xff003301},
                                           SFormCase{3, kPadded, 0xff003301},
                                           SFormCase{1, kCollabExtra, 0xff003301},
                                           SFormCase{4, kNormal, 0xff003481}, SFormCase{5, kPadded, 0xff003481},
                                           SFormCase{-1, kShort, 0xff003302},
                                           SFormCase{-1, kCollabExtra, 0xff003302}));

// The order is fixed but not numeric: 0xff003201 stands between 0xff003309 and 0xff003304. The
// list starts with the record's own tag, then its children. The short form keeps the same order
// and leaves out eight of the fifteen tags: 0xff003309 and everything from 0xff00330b on.
TEST_F(LayerRecord, FieldsComeInTheirOrder)
{
    CLayerBase layer;
    layer.m_nLayerType = CLayerBase::kGroupOpen;
    const std::vector<uint32_t> full = {0xff003301, 0xff003300, 0xff003309, 0xff003201, 0xff003304,
                                        0xff003307, 0xff003308, 0xff003303, 0xff00330b, 0xff00330c,
                                        0xff00330e, 0xff00330f, 0xff003310, 0xff003311, 0xff003312};
    EXPECT_EQ(TagsOf(Written(layer, kPadded)), full);
    const std::vector<uint32_t> shortForm = {0xff003301, 0xff003300, 0xff003201, 0xff003304,
                                             0xff003307, 0xff003308, 0xff003303};
    EXPECT_EQ(TagsOf(Written(layer, kShort)), shortForm);
}

// nLength and nStored count characters, nPadding counts bytes. A character takes two bytes, so the
// padding is (250 - nStored) x 2.
struct SNameCase {
    int nLength;
    int64_t nStored;
    int64_t nPadding;
};

class NameCut : public LayerTest, public ::testing::WithParamInterface<SNameCase> {};

TEST_P(NameCut, LongNamesAreCutAndThePaddingFillsTo250)
{
    CLayerBase layer;
    layer.m_nLayerType = CLayerBase::kGroupEnd;
    layer.m_sName.RepeatChar('n', GetParam().nLength);
    const std::string bytes = Written(layer, kPadded);
    // After saving, the layer in memory and its record agree on the name, so a caller that needs
    // the long name must keep a copy.
    EXPECT_EQ(layer.m_sName.Length(), GetParam().nStored) << "cut in the layer itself";
    const std::string padding = PayloadOf(bytes, CLayerBase::kTagPadding);
    EXPECT_EQ(int64_t(padding.size()), GetParam().nPadding);
    EXPECT_EQ(padding, std::string(padding.size(), '\0'));
    CLayerBase back;
    back.m_nLayerType = CLayerBase::kGroupEnd;
    ASSERT_EQ(LoadBytes(back, bytes), kErrNone);
    EXPECT_EQ(back.m_sName.Length(), GetParam().nStored);
}

// 300 is over the limit and 250 just at it; both store 250 characters and need no padding. 10
// characters leave 240 x 2 = 480 bytes, and an empty name leaves the full 500.
INSTANTIATE_TEST_SUITE_P(Table, NameCut,
                         ::testing::Values(SNameCase{300, 250, 0}, SNameCase{250, 250, 0}, SNameCase{10, 10, 480},
                                           SNameCase{0, 0, 500}));

// The name goes through a whole round trip, so the test holds whether the trimming happens in
// writing or in reading.
TEST_F(LayerRecord, TrailingTabsAndLineEndsAreTrimmedFromTheName)
{
    CLayerBase layer;
    layer.m_nLayerType = CLayerBase::kGroupOpen;
    gCString name;
    name = u"Ink\t\r\n";
    layer.m_sName = name;
    const std::string bytes = Written(layer, kNormal);
    CLayerBase back;
    ASSERT_EQ(LoadBytes(back, bytes), kErrNone);
    gCString expected;
    expected = u"Ink";
    EXPECT_TRUE(back.m_sName == expected);
}

// The unknown block lies between two known fields. If its 12 bytes of payload were not stepped
// over exactly, the reader would take the next head from the wrong place and the second field
// would be lost.
TEST_F(LayerRecord, UnknownBlocksAreSkippedByTheirLength)
{
    const std::string bytes = CBytes()
                                  .IntField(CLayerBase::kTagBlendMode, 3)
                                  .Block(0x12345678, CBytes().I32(1).I32(2).I32(3))
                                  .IntField(CLayerBase::kTagBumpBlendMode, 2)
                                  .Text();
    CLayerBase layer;
    ASSERT_EQ(LoadBytes(layer, bytes), kErrNone);
    EXPECT_EQ(layer.m_nBlendMode, 3);
    EXPECT_EQ(layer.m_nBumpBlendMode, 2);
}

// Loading into a used layer is not a full reset. The blend mode and m_fPaperParamsLoaded go back
// to 0 even though this record names neither, while an opacity missing from the record keeps its
// old 0.5.
TEST_F(LayerRecord, TheBlendModeIsResetButOtherPropertiesStay)
{
    CLayerBase layer;
    layer.m_nBlendMode = 5;
    layer.m_rOpacity = 0.5f;
    layer.m_fPaperParamsLoaded = 1;
    ASSERT_EQ(LoadBytes(layer, CBytes().IntField(CLayerBase::kTagVisible, 1).Text()), kErrNone);
    EXPECT_EQ(layer.m_nBlendMode, 0);
    EXPECT_EQ(layer.m_rOpacity, 0.5f);
    EXPECT_EQ(layer.m_fPaperParamsLoaded, 0);
}

// The second field is in the stream but outside the run, so it must stay unread. The file position
// has to end exactly at the end of the run, since whatever follows is read from there.
TEST_F(LayerRecord, OnlyTheGivenRunIsRead)
{
    const CBytes first = CBytes().IntField(CLayerBase::kTagBlendMode, 3);
    const std::string bytes = CBytes(first).IntField(CLayerBase::kTagBumpBlendMode, 2).Text();
    gCMemFile file;
    Fill(file, bytes);
    CLayerBase layer;
    ASSERT_EQ(layer.LoadLayerData(file, int64_t(first.Size()), nullptr), kErrNone);
    EXPECT_EQ(layer.m_nBlendMode, 3);
    EXPECT_EQ(layer.m_nBumpBlendMode, 0);
    EXPECT_EQ(file.GetFilePos(), int64_t(first.Size()));
}

struct SMalformedCase {
    const char* what;
    std::string bytes;
    int64_t nRun; // -1: the whole stream
};

class MalformedRun : public LayerTest, public ::testing::WithParamInterface<SMalformedCase> {};

TEST_P(MalformedRun, IsRefusedAsAnInvalidFile)
{
    gCMemFile file;
    Fill(file, GetParam().bytes);
    CLayerBase layer;
    // With -1 the run and the stream end at the same byte. Giving a run of its own lets a case put
    // good bytes behind the run's end.
    const int64_t nRun = GetParam().nRun < 0 ? file.Length() : GetParam().nRun;
    EXPECT_EQ(layer.LoadLayerData(file, nRun, nullptr), kErrInvalidFile) << GetParam().what;
}

// A well-formed field. Placed behind a bad block, it gives a length that is too long real bytes to
// run into, so the end of the stream alone does not catch the error.
const CBytes kBlend = CBytes().IntField(CLayerBase::kTagBlendMode, 3);

// A length is held against the nearest bound, not just the stream. With a run of 16, the 12-byte
// head leaves 4 bytes for a field that claims 20. In the child case the container holds 16 bytes,
// again leaving 4, and the child claims 8 although the stream goes on. The truncated head has 8 of
// its 12 bytes. The last three cases have lengths that fit but are too small for their field's
// type, and they are refused rather than read in part.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedRun,
    ::testing::Values(
        SMalformedCase{"negative length", CBytes().U32(CLayerBase::kTagBlendMode).I64(-4).I32(0).Text(), -1},
        SMalformedCase{"length past the stream", CBytes().U32(CLayerBase::kTagBlendMode).I64(400).I32(0).Text(), -1},
        SMalformedCase{"length past the run into the next record",
                       CBytes().U32(CLayerBase::kTagBlendMode).I64(20).I32(0).Add(kBlend).Text(), 16},
        SMalformedCase{"container past the run", CBytes().U32(CLayerBase::kTagLayerRecord).I64(64).Add(kBlend).Text(),
                       -1},
        SMalformedCase{"child past its container",
                       CBytes().U32(CLayerBase::kTagLayerRecord).I64(16).U32(CLayerBase::kTagBlendMode).I64(8)
                           .I32(3).I32(0).Add(kBlend).Text(),
                       -1},
        SMalformedCase{"truncated head", CBytes(kBlend).U32(CLayerBase::kTagVisible).I32(0).Text(), -1},
        SMalformedCase{"int field too short", CBytes().U32(CLayerBase::kTagBlendMode).I64(2).I32(0).Text(), -1},
        SMalformedCase{"float field too short", CBytes().U32(CLayerBase::kTagOpacity).I64(0).Text(), -1},
        SMalformedCase{"UID field too short", CBytes().U32(CLayerBase::kTagUID).I64(3).Raw("abc", 3).Text(), -1}));

// The run always claims the full size while the stream holds only the first n bytes. Cuts fall
// inside heads, inside payloads and between two whole fields, and that last kind must fail too
// instead of passing for a shorter record. A fresh layer each time keeps one failed load from
// affecting the next.
TEST_F(LayerRecord, EveryTruncationOfARecordFailsCleanly)
{
    CLayerBase source;
    source.m_nLayerType = CLayerBase::kGroupOpen;
    SetProperties(source);
    const std::string bytes = Written(source, kPadded);
    for (size_t n = 1; n < bytes.size(); ++n) {
        CLayerBase layer;
        gCMemFile file;
        Fill(file, bytes.substr(0, n));
        EXPECT_EQ(layer.LoadLayerData(file, int64_t(bytes.size()), nullptr), kErrInvalidFile) << n;
    }
}

// A group writes no bytes at all, not even an empty block. A text layer without extra data still
// writes the block's head with a length of 0.
TEST_F(LayerRecord, ExtraDataBlockOnlyForTextAndStickerLayers)
{
    CLayerBase group, text;
    group.m_nLayerType = CLayerBase::kGroupOpen;
    text.m_nLayerType = CLayerBase::kText;
    gCMemFile none, extra;
    ASSERT_EQ(group.SaveLayerExtraData(none), kErrNone);
    ASSERT_EQ(text.SaveLayerExtraData(extra), kErrNone);
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(BytesOf(extra), CBytes().Block(CLayerBase::kTagExtraRecord, CBytes()).Text());
}

} // namespace
