// The layer manager's paper: the canvas settings exchange and the
// coloured-paper messages with their undo.
#include "canvas/CCanvasInfo.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the paper state of CLayerManager and the replacing of single layers. Canvas settings pass
// through a CCanvasInfo record, where 0 reads the manager's values and 1 stores them, while the
// coloured paper is changed by numbered messages to ProcessData. Stored images are copied, but a
// record read back points to the manager's own copy. KindRecorder stands in for the undo store and
// shows which messages open a record. The last tests change a layer's type in place and check that
// its identity stays.
TEST(ManagerPaper, CanvasSettingsTravelBothWays)
{
    CLayerManager manager;
    CCanvasInfo info;
    // The comma operator makes the request first and then yields the field it filled in.
    EXPECT_EQ((manager.HandleCanvasInfoRequest(&info, 0), info.m_nPaperOpacity), 255) << "opacity 1.0 reads as 255";
    CImage8 grain(4, 4);
    info.m_pxPaperColour = CPixel(0x80112233);
    // Opacity is 0 to 255 in the record and 0 to 1 in the manager: 102 / 255 = 0.4, and 0.4 * 255
    // gives 102 again when read back below.
    info.m_nPaperOpacity = 102;
    info.m_rShine = 0.7f;
    info.m_rGrainDepth = -0.2f;
    info.m_rReflect = 0.1f;
    info.m_rGrainScale = 0.9f;
    info.m_pPaperTexture = &grain;
    manager.HandleCanvasInfoRequest(&info, 1);
    EXPECT_EQ(manager.m_PaperColour.m_nValue, 0x80112233u);
    EXPECT_FLOAT_EQ(manager.m_rPaperOpacity, 0.4f);
    EXPECT_FLOAT_EQ(manager.m_rPaperShine, 0.7f);
    EXPECT_FLOAT_EQ(manager.m_rPaperDepth, -0.2f);
    ASSERT_TRUE(manager.m_pPaperTexture);
    EXPECT_NE(manager.m_pPaperTexture.get(), &grain) << "the manager keeps its own copy";
    // A null texture means no change here, so this exchange cannot be used to remove one.
    info.m_pPaperTexture = nullptr;
    manager.HandleCanvasInfoRequest(&info, 1);
    EXPECT_TRUE(manager.m_pPaperTexture) << "a record without texture keeps the texture";
    CCanvasInfo out;
    manager.HandleCanvasInfoRequest(&out, 0);
    EXPECT_EQ(out.m_nPaperOpacity, 102);
    EXPECT_FLOAT_EQ(out.m_rGrainScale, 0.9f);
    // The record borrows the manager's texture and does not own it.
    EXPECT_EQ(out.m_pPaperTexture, manager.m_pPaperTexture.get());
}

// Records the kinds of the undo records opened.
class KindRecorder : public CCanvasUndo {
public:
    int StartProtect(int kind) override
    {
        // Keeps the kinds in the order they were opened, so a test can compare the whole sequence.
        m_aKinds.push_back(kind);
        return kErrNone;
    }
    // This and the next three overrides just report success, so that the manager carries on as
    // with a working undo store.
    int EndProtect() override { return kErrNone; }
    int ProtectArea(CLayerNavs*, const gCRect&) override { return kErrNone; }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }
    int ProtectColouredPaperChange(const CColouredPaperInfo&, int) override
    {
        // A coloured-paper change goes into the same list under a fixed number, so one undoable
        // message leaves one 305.
        m_aKinds.push_back(305);
        return kErrNone;
    }
    std::vector<int> m_aKinds;
};

TEST(ManagerPaper, ColouredPaperMessagesAreUndoneAndRead)
{
    CLayerManager manager;
    KindRecorder undo;
    manager.SetUndo(&undo);
    float scale = 0.25f;
    ASSERT_EQ(manager.ProcessData(int(0xff0011a7), &scale, 0, 1), kErrNone);
    float offset[2] = {3, 4};
    ASSERT_EQ(manager.ProcessData(int(0xff0011a8), offset, 0, 1), kErrNone);
    float strength = 1.5f;
    ASSERT_EQ(manager.ProcessData(int(0xff0011a9), &strength, 0, 1), kErrNone);
    CImage colour(6, 6);
    // This message takes the address of an image pointer, not the image itself. The pointer must
    // have the base type, so the address of a CImage pointer would not do.
    CImageBase* image = &colour;
    ASSERT_EQ(manager.ProcessData(int(0xff0011a6), &image, 0, 1), kErrNone);
    EXPECT_EQ(undo.m_aKinds, (std::vector<int>{305, 305, 305, 305}));
    EXPECT_FLOAT_EQ(manager.m_ColouredPaper.m_rStrength, 1.5f) << "the message does not clamp";
    ASSERT_NE(manager.m_ColouredPaper.m_pImage, nullptr);
    EXPECT_NE(manager.m_ColouredPaper.m_pImage, &colour);
    CColouredPaperInfo read;
    ASSERT_EQ(manager.ProcessData(int(0xff0011a5), &read, 0, 0), kErrNone);
    EXPECT_FLOAT_EQ(read.m_rScale, 0.25f);
    EXPECT_FLOAT_EQ(read.m_rOffsetY, 4.0f);
    // Reading hands out the manager's own image, so the record must not free it.
    EXPECT_EQ(read.m_pImage, manager.m_ColouredPaper.m_pImage);
    read.m_rStrength = 0.5f;
    // This form stores a whole record at once. The record still carries the manager's own image
    // pointer, so the manager is handed the image it already holds.
    ASSERT_EQ(manager.ProcessData(int(0xff0011aa), &read, 0, 1), kErrNone);
    EXPECT_EQ(undo.m_aKinds.size(), 4u) << "no undo for the direct form";
    EXPECT_FLOAT_EQ(manager.m_ColouredPaper.m_rStrength, 0.5f);
}

TEST(ManagerPaper, ReplacingALayerKeepsItsUIDAndPlace)
{
    CLayerManager manager;
    ASSERT_EQ(manager.Create(8, 8), kErrNone);
    ASSERT_EQ(manager.AddLayerNoUndo(0, 0), kErrNone);
    // An end marker on top gives the calls below an entry that must not be converted.
    ASSERT_EQ(manager.AddLayerNoUndo(1, 3), kErrNone);
    // A UID set by hand cannot be mistaken for one freshly generated for the replacement.
    manager.SetLayerUID(0, 777);
    EXPECT_EQ(manager.ReplaceLayerWithType(0, 4), kErrNone);
    EXPECT_EQ(manager.Layer(0)->m_nLayerType, 4);
    EXPECT_EQ(manager.LayerUID(0), 777u);
    EXPECT_EQ(manager.LayerCount(), 2);
    // Asking for a marker to be replaced succeeds without effect; an index past the end is an
    // error.
    EXPECT_EQ(manager.ReplaceLayerWithType(1, 0), kErrNone) << "a marker stays";
    EXPECT_EQ(manager.Layer(1)->m_nLayerType, 3);
    EXPECT_EQ(manager.ReplaceLayerWithType(5, 0), kErrBadParam);
}

TEST(ManagerPaper, ConvertingATextLayerKeepsItsUIDAndName)
{
    CLayerManager manager;
    ASSERT_EQ(manager.Create(8, 8), kErrNone);
    // Type 4 is a text layer; the group start above it serves for the marker checks.
    ASSERT_EQ(manager.AddLayerNoUndo(0, 4), kErrNone);
    ASSERT_EQ(manager.AddLayerNoUndo(1, 1), kErrNone);
    manager.Layer(0)->m_sName.CopyString("Title");
    const uint32_t uid = manager.LayerUID(0);
    EXPECT_EQ(manager.ConvertOtherToPaintLayer(0), kErrNone);
    EXPECT_EQ(manager.Layer(0)->m_nLayerType, CLayerBase::kPaint);
    EXPECT_EQ(manager.LayerUID(0), uid);
    EXPECT_EQ(manager.Layer(0)->m_sName.Utf8(), "Title");
    EXPECT_EQ(manager.ConvertOtherToPaintLayer(1), kErrNone);
    EXPECT_EQ(manager.Layer(1)->m_nLayerType, CLayerBase::kGroupOpen) << "a marker stays";
    gCPoint origin;
    // Neither a marker, which has no paint to take alpha from, nor an index past the end gives a
    // map.
    EXPECT_EQ(manager.CreateAlphaMapFromLayer(1, 0, origin), nullptr);
    EXPECT_EQ(manager.CreateAlphaMapFromLayer(7, 0, origin), nullptr);
}

} // namespace
