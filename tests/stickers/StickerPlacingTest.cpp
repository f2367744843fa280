// Placing stickers on a painting, changing them through their properties
// record and the choices of their menu.
#include "StickerPainting.h"
#include "base/gCMemFile.h"
#include "canvas/CStickerInstanceProp.h"
#include "canvas/CStrokeTool.h"

#include <cmath>

namespace {

using Drop = CStickerManager::CStickerDropInfo;

class StickerPlacing : public StickerPainting {
protected:
    CLayerManager& Layers() { return Document().Canvas().LayerManager(); }
    CStickerLayer* ActiveStickerLayer() { return dynamic_cast<CStickerLayer*>(Layers().ActiveLayer()); }
    // Looks the layer up by pointer, so AddLayer() or AddThree() has to run first. The index is
    // found anew at every call and follows m_pLayer when a test adds a further layer.
    int32_t LayerIndex() { return Layers().IndexOfEntry(m_pLayer); }
    // Three stickers (red, blue, red) at x = 40, 100, 160 on the sticker layer.
    void AddThree()
    {
        ASSERT_NO_FATAL_FAILURE(AddLayer());
        gCRect changed;
        for (int32_t i = 0; i < 3; ++i) {
            CStickerLayer::Param p = m_Param;
            p.m_nStickerIndex = i % 2;
            p.m_ptOrigin = gCRPoint{40.0f + 60.0f * float(i), 60};
            // Added without undo steps, so a later undo meets the test's own changes and not
            // these. At size 40 and 60 pixels apart, the stickers leave gaps and do not overlap.
            ASSERT_EQ(m_pLayer->AddStickerInstance(p, changed, 0), kErrNone);
        }
    }
    CStickerInstanceProp Read(int32_t sticker)
    {
        // The layer and sticker index go in as the address, and the backbone fills in the rest of
        // the record.
        CStickerInstanceProp prop;
        prop.m_nLayerIndex = LayerIndex();
        prop.m_nStickerIndex = sticker;
        // An EXPECT, because the fatal assertions cannot be used in a function that returns a
        // value.
        EXPECT_EQ(gCCmdTarget::GetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop),
                  kErrNone);
        return prop;
    }
};

TEST_F(StickerPlacing, ADropPlacesTheStickerOnAStickerLayerAtTheChosenOrAskedPlace)
{
    CStickerManager& manager = *CStickerManager::Current();
    CStickerSheet* sheet = manager.Hold(stickerkit::Sheet({stickerkit::Colour(400, 20, 0xFF20C020u)}));
    // The drop below names its sheet by this identifier and finds it in the painting's pool.
    sheet->SetID(CStickerSheet::SheetID{1, 2, 3, 4});
    ASSERT_EQ(Document().AddStickerSheetToDocumentPool(sheet), kErrNone);
    const int32_t before = Layers().LayerCount();
    // No origin is set, which leaves the place to the manager. The record is passed by pointer and
    // written to, so it cannot be const.
    Drop chosen;
    chosen.m_ID = sheet->ID();
    chosen.m_fShadow = 1;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(CStickerManager::kDataDropSticker), &chosen, sizeof chosen), kErrNone);
    CStickerLayer* layer = ActiveStickerLayer();
    ASSERT_NE(layer, nullptr) << "a drop on a paint layer adds a sticker layer";
    EXPECT_EQ(Layers().LayerCount(), before + 1);
    ASSERT_EQ(layer->StickerCount(), 1);
    const CStickerLayer::Param& placed = layer->Sticker(0)->Settings();
    EXPECT_TRUE(placed.m_ptOrigin == chosen.m_ptOrigin) << "the chosen place is written back";
    // The manager picks the spot, so a range is checked: for this 200 by 150 painting, x from 140
    // up to 190 and y from 30 up to 67.5.
    EXPECT_GE(chosen.m_ptOrigin.x, 0.7f * 200);
    EXPECT_LT(chosen.m_ptOrigin.x, 0.95f * 200);
    EXPECT_GE(chosen.m_ptOrigin.y, 0.2f * 150);
    EXPECT_LT(chosen.m_ptOrigin.y, 0.45f * 150);
    // The sticker is 400 by 20, so its largest side of 400 is cut down to 300.
    EXPECT_EQ(placed.m_rSize, 300.0f) << "the size is the largest sticker side, at most 300";
    EXPECT_EQ(placed.m_nShadowColour, 0x80000000u);
    EXPECT_EQ(placed.m_rShadowBlur, 4.0f);
    EXPECT_EQ(Document().StickerSheets().size(), 1u);

    // The copy keeps the sheet's identifier. Its origin is now given, and such a place is used as
    // it stands.
    Drop asked = chosen;
    asked.m_ptOrigin = gCRPoint{50, 70};
    asked.m_rScale = 0.5f;
    // Angles count in whole turns, so this is a quarter turn.
    asked.m_rRotation = 0.25f;
    asked.m_fShadow = 0;
    ASSERT_EQ(manager.DropSticker(asked), kErrNone);
    EXPECT_EQ(Layers().LayerCount(), before + 1) << "the active sticker layer takes it";
    ASSERT_EQ(layer->StickerCount(), 2);
    const CStickerLayer::Param& second = layer->Sticker(1)->Settings();
    EXPECT_TRUE(second.m_ptOrigin == gCRPoint(50, 70));
    EXPECT_EQ(second.m_rScale, 0.5f);
    EXPECT_EQ(second.m_rAngle, 0.25f);
    EXPECT_EQ(second.m_nShadowColour, 0u);
    EXPECT_NE(Cell(layer, 50, 70), 0u);
}

TEST_F(StickerPlacing, ADropOfAnUnknownSheetChangesNothing)
{
    CStickerManager& manager = *CStickerManager::Current();
    const int32_t before = Layers().LayerCount();
    Drop byIndex;
    // The two values lie just outside the valid range of 0 to LibraryCount() - 1, one on either
    // side.
    for (const int32_t index : {-1, manager.LibraryCount()}) {
        byIndex.m_nSheetIndex = index;
        EXPECT_EQ(manager.DropSticker(byIndex), kErrBadParam) << index;
    }
    // A fresh record, so that no index tried above is carried over into the search by identifier.
    Drop byID;
    byID.m_ID.fill(0x5A);
    EXPECT_EQ(manager.DropSticker(byID), kErrBadParam);
    EXPECT_EQ(Layers().LayerCount(), before);
}

TEST_F(StickerPlacing, APictureBecomesAStickerOnANewLayer)
{
    CStickerManager& manager = *CStickerManager::Current();
    gCMemFile png;
    std::unique_ptr<CImage> picture(stickerkit::Colour(30, 20, 0xFF3060F0u));
    ASSERT_EQ(gCImageIO::WriteImage(png, picture.get(), Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    ASSERT_EQ(png.Rewind(), kErrNone);
    const int32_t before = Layers().LayerCount();
    // The data here is the open file itself and not a record, so the size is 0. The file has to be
    // rewound first, as writing left its position at the end.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(CStickerManager::kDataImageAsSticker), &png, 0), kErrNone);
    CStickerLayer* layer = ActiveStickerLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Layers().LayerCount(), before + 1);
    ASSERT_EQ(layer->StickerCount(), 1);
    const CStickerLayer::Param& placed = layer->Sticker(0)->Settings();
    EXPECT_EQ(placed.m_rSize, 30.0f);
    // A picture lands in another area than a dropped sticker: x from 40 up to 80 and y from 60 up
    // to 90.
    EXPECT_GE(placed.m_ptOrigin.x, 0.2f * 200);
    EXPECT_LT(placed.m_ptOrigin.x, 0.4f * 200);
    EXPECT_GE(placed.m_ptOrigin.y, 0.4f * 150);
    EXPECT_LT(placed.m_ptOrigin.y, 0.6f * 150);
    // The origin can have a fraction; cutting it off gives the cell that contains it, which the 30
    // by 20 sticker covers.
    EXPECT_EQ(Cell(layer, int32_t(placed.m_ptOrigin.x), int32_t(placed.m_ptOrigin.y)), 0xFF3060F0u);
    ASSERT_EQ(Document().StickerSheets().size(), 1u);

    gCMemFile text;
    ASSERT_EQ(text.WriteBlock("not a picture", 13), kErrNone);
    ASSERT_EQ(text.Rewind(), kErrNone);
    // Bytes that are no picture give a read error, while an image without pixels gives
    // kErrOutOfMemory. Neither may leave a new layer behind, which the last check confirms.
    EXPECT_EQ(manager.LoadImageAsSticker(text, &Document()), kErrFileReadWrite);
    EXPECT_EQ(manager.LoadImageAsSticker(std::make_unique<CImage>(), &Document()), kErrOutOfMemory);
    EXPECT_EQ(Layers().LayerCount(), before + 1);
}

TEST_F(StickerPlacing, StackingPositionsAreClampedToTheList)
{
    struct Case { int32_t from; int32_t wanted; int32_t landed; };
    // The list holds indices 0 to 2. kTopmost from 0 lands at 2 and -1 from 2 lands at 0, while 2
    // and 0 are in range and are taken as given.
    for (const Case c : {Case{0, CStickerManager::kTopmost, 2}, Case{2, -1, 0}, Case{1, 2, 2}, Case{1, 0, 0}}) {
        // Each case gets a new layer with three stickers, and m_pLayer moves on to it, so no case
        // sees the order left by the one before.
        ASSERT_NO_FATAL_FAILURE(AddThree());
        const CStickerInstance* moved = m_pLayer->Sticker(c.from);
        CStickerInstanceProp prop = Read(c.from);
        prop.m_nStackingPosition = c.wanted;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop),
                  kErrNone);
        // The new index is written back into the record, so the caller can go on naming the same
        // sticker. The instance keeps its address when the list is reordered, which is why the
        // next check compares pointers.
        EXPECT_EQ(prop.m_nStickerIndex, c.landed) << c.from << " to " << c.wanted;
        EXPECT_EQ(m_pLayer->Sticker(c.landed), moved) << c.from << " to " << c.wanted;
    }
}

TEST_F(StickerPlacing, APropertyRecordOfAnotherLayerIsLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(AddThree());
    CStickerInstanceProp prop;
    // The record names the layer below, so the sticker layer has to return without an error and
    // without touching it. The scale of 7 and the null sheet would show any write.
    prop.m_nLayerIndex = LayerIndex() - 1;
    prop.m_nStickerIndex = 1;
    prop.m_rScale = 7;
    ASSERT_EQ(m_pLayer->StickerProperties(prop, 0), kErrNone);
    EXPECT_EQ(prop.m_rScale, 7.0f);
    EXPECT_EQ(prop.m_pSheet, nullptr);
    // The same sticker read with the right layer index fills in the sheet, the origin and the
    // stacking position, which equals its index in the layer.
    prop = Read(1);
    EXPECT_TRUE(prop.m_ptOrigin == gCRPoint(100, 60));
    EXPECT_EQ(prop.m_pSheet, m_pSheet);
    EXPECT_EQ(prop.m_nSheetIndex, 1);
    EXPECT_EQ(prop.m_nStackingPosition, 1);
}

TEST_F(StickerPlacing, UndoTakesBackAPropertyChangeMadeWithAStackingChange)
{
    ASSERT_NO_FATAL_FAILURE(AddThree());
    const CStickerInstance* blue = m_pLayer->Sticker(1);
    CStickerInstanceProp prop = Read(1);
    prop.m_ptOrigin = gCRPoint{100, 110};
    // One record now asks for two changes, and they become two undo steps: the stacking change
    // first, then the properties. Undo therefore takes back the move to (100, 110) first.
    prop.m_nStackingPosition = CStickerManager::kTopmost;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop), kErrNone);
    EXPECT_EQ(m_pLayer->Sticker(2), blue);
    EXPECT_EQ(Cell(m_pLayer, 100, 110), 0xFF1010E0u);
    // The neighbours at 40 and 160 are too far away to cover this point, so it is empty once the
    // blue sticker has left.
    EXPECT_EQ(Cell(m_pLayer, 100, 60), 0u);
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cell(m_pLayer, 100, 60), 0xFF1010E0u) << "the move is taken back";
    EXPECT_EQ(Cell(m_pLayer, 100, 110), 0u);
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    // In the settings m_nStickerIndex is the sticker's number in its sheet, so 1 means blue; in
    // the property record it is the place in the layer.
    EXPECT_EQ(m_pLayer->Sticker(1)->Settings().m_nStickerIndex, 1) << "and then the stacking change";
}

TEST_F(StickerPlacing, TheMenuOffersOnlyTheStackingStepsThatMoveTheSticker)
{
    ASSERT_NO_FATAL_FAILURE(AddThree());
    using M = CStickerManager;
    struct Case { int32_t sticker; std::vector<uint32_t> disabled; };
    // The bottom sticker cannot go further back nor the top one further forward, while the middle
    // one has all four steps. The ids are compared in menu order.
    for (const Case& c : {Case{0, {M::kItemToBack, M::kItemBackward}}, Case{1, {}},
                          Case{2, {M::kItemToFront, M::kItemForward}}}) {
        std::vector<uint32_t> enabled, disabled;
        for (const platform::PopupMenuItem& item : M::StickerMenuItems(Read(c.sticker)))
            if (!item.separator)
                (item.enabled ? enabled : disabled).push_back(item.id);
        EXPECT_EQ(disabled, c.disabled) << c.sticker;
        // Nine items are four stacking steps and the five listed further down; unusable steps stay
        // in the menu, disabled.
        EXPECT_EQ(enabled.size() + disabled.size(), 9u) << c.sticker;
    }
    gCRect changed;
    // The higher index goes first, so that deleting it does not shift the other one.
    ASSERT_EQ(m_pLayer->DeleteStickerInstance(2, changed, 0), kErrNone);
    ASSERT_EQ(m_pLayer->DeleteStickerInstance(1, changed, 0), kErrNone);
    std::vector<uint32_t> only;
    for (const platform::PopupMenuItem& item : M::StickerMenuItems(Read(0)))
        if (!item.separator)
            only.push_back(item.id);
    EXPECT_EQ(only, (std::vector<uint32_t>{M::kItemTransform, M::kItemColour, M::kItemShadow, M::kItemOpacity,
                                           M::kItemDelete}))
        << "the only sticker has no stacking items";
}

TEST_F(StickerPlacing, MenuChoicesMoveAndDeleteTheNamedSticker)
{
    ASSERT_NO_FATAL_FAILURE(AddThree());
    CStickerManager& manager = *CStickerManager::Current();
    const CStickerInstance* bottom = m_pLayer->Sticker(0);
    // The last two arguments are the sticker's index and its layer's index. Forward swaps the
    // bottom sticker from 0 to 1, which is why the delete below names 1.
    EXPECT_EQ(manager.HandlePopupSelection(CStickerManager::kStickerMenu, CStickerManager::kItemForward, 0, LayerIndex()),
              kErrHandled);
    EXPECT_EQ(m_pLayer->Sticker(1), bottom);
    EXPECT_EQ(manager.HandlePopupSelection(CStickerManager::kStickerMenu, CStickerManager::kItemDelete, 1, LayerIndex()),
              kErrHandled);
    ASSERT_EQ(m_pLayer->StickerCount(), 2);
    // From here on bottom serves as an address to compare with and is not read through.
    EXPECT_NE(m_pLayer->Sticker(0), bottom);
    EXPECT_NE(m_pLayer->Sticker(1), bottom);
    // Without a sticker the choice is not taken, so the result is kErrNone instead of kErrHandled
    // and both stickers stay.
    EXPECT_EQ(manager.HandlePopupSelection(CStickerManager::kStickerMenu, CStickerManager::kItemDelete, -1, LayerIndex()),
              kErrNone) << "no sticker named";
    EXPECT_EQ(m_pLayer->StickerCount(), 2);
}

TEST_F(StickerPlacing, DragStepsMoveTurnAndScaleFromThePress)
{
    ASSERT_NO_FATAL_FAILURE(AddThree());
    CStickerInstance& sticker = *m_pLayer->Sticker(1);
    CStickerLayer::SDragStart start;
    start.press = gCRPoint{110, 60};
    start.origin = gCRPoint{100, 60};
    start.angle = 0.1f;
    start.scale = 1;
    // The press is 10 pixels right of the origin, so the direction from press to origin is half a
    // turn. Turning is measured against this direction.
    start.direction = std::atan2(start.origin.y - start.press.y, start.origin.x - start.press.x);
    constexpr uint32_t kMove = CStrokeTool::kTypeMove, kRotate = CStrokeTool::kTypeRotate, kZoom = CStrokeTool::kTypeZoom;
    struct Case { uint32_t tool; gCRPoint p; bool snap; gCRPoint origin; float angle; float scale; };
    // Worked from the press at (110, 60): the move adds (20, -15) to the origin. Zooming to x =
    // -2000 would take the scale below 0 and stops at 0.001. Turning to (100, 70) takes a quarter
    // off 0.1, and -0.15 wraps to 0.85. Turning to (105, 70) gives about 0.924, or 22.2 steps of
    // 1/24, which snaps to 22.
    const Case cases[] = {
        {kMove, {130, 45}, false, {120, 45}, 0.1f, 1},
        {kZoom, {610, 60}, false, {100, 60}, 0.1f, 1.5f},          // +500 px: +0.5
        {kZoom, {110, 400}, false, {100, 60}, 0.1f, 1},            // vertical movement does nothing
        {kZoom, {-2000, 60}, false, {100, 60}, 0.1f, 0.001f},      // the scale keeps above 0
        {kRotate, {100, 70}, false, {100, 60}, 0.85f, 1},          // a quarter turn back, kept in 0..1
        {kRotate, {105, 70}, true, {100, 60}, 22.0f / 24.0f, 1},   // Shift: whole 1/24 turns
    };
    for (const Case& c : cases) {
        // A step changes the sticker itself, so every case puts it back to the press state.
        // Otherwise the first move could leave the origin at (120, 45) for the zoom cases, which
        // expect (100, 60).
        CStickerLayer::Param reset = sticker.Settings();
        reset.m_ptOrigin = start.origin;
        reset.m_rAngle = start.angle;
        reset.m_rScale = start.scale;
        ASSERT_EQ(sticker.SetInstanceVariation(reset, 1, 1), kErrNone);
        ASSERT_EQ(CStickerLayer::DragStep(c.tool, sticker, start, c.p, c.snap), kErrNone);
        const CStickerLayer::Param& now = sticker.Settings();
        EXPECT_NEAR(now.m_ptOrigin.x, c.origin.x, 1e-4) << c.tool << " to " << c.p.x << "," << c.p.y;
        EXPECT_NEAR(now.m_ptOrigin.y, c.origin.y, 1e-4) << c.tool << " to " << c.p.x << "," << c.p.y;
        EXPECT_NEAR(now.m_rAngle, c.angle, 1e-5) << c.tool << " to " << c.p.x << "," << c.p.y;
        EXPECT_NEAR(now.m_rScale, c.scale, 1e-5) << c.tool << " to " << c.p.x << "," << c.p.y;
    }
}

} // namespace
