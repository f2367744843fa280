// Sticker events: a dropped sticker's sheet travels as its 32-digit id and
// the drop comes back as the user's drop from a sheet, placed by the
// playback; new properties come back as recorded; a sticker moved with the
// overlay comes back moved, turned and mirrored on its layer; a removal
// names the layer and the sticker; damaged lines stop the playback.
#include "ScriptEventBus.h"
#include "ScriptTestKit.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "canvas/CStickerInstanceProp.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellTile.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerParts.h"
#include "stickers/StickerKit.h"
#include "stickers/StickerScript.h"
#include "widgets/CWidget.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using scripttest::ScriptTest;
using SDrop = CStickerManager::CStickerDropInfo;

// Replays against a recording bus in place of the backbone, so tests read what the playback sent
// instead of needing the whole program. Tests that need a painting lend the bus a canvas of their
// own and must take it back before that canvas goes out of scope.
class ScriptStickerEventsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
    }
    void TearDown() override
    {
        // Reset comes before the old backbone returns, so the manager lets go of its script while
        // the bus it played to is still installed.
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    template <class F> std::vector<std::u16string> Record(F write) { return RecordLines(write, 0); }
    // Rebuilds each drop from the recorded message, in sending order; an empty result means that
    // the playback dropped nothing.
    std::vector<SDrop> Drops() const
    {
        std::vector<SDrop> drops;
        for (const auto& sent : m_Backbone.Sent(int(CStickerManager::kDataDropSticker)))
            drops.push_back(m_Backbone.Record<SDrop>(sent));
        return drops;
    }
    // Setting properties and removing a sticker both send a CStickerInstanceProp, so one reader
    // serves the two and the id tells them apart.
    std::vector<CStickerInstanceProp> Props(int id) const
    {
        std::vector<CStickerInstanceProp> props;
        for (const auto& sent : m_Backbone.Sent(id))
            props.push_back(m_Backbone.Record<CStickerInstanceProp>(sent));
        return props;
    }

    scripttest::CEventBus m_Backbone;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

const std::string kEvent = "Wait: 0\tEvType: Command\tCommandID: ";
// The same 16 bytes as the sheet built in the first test: 00 to 0E, then FF.
const std::string kSheet = "000102030405060708090A0B0C0D0EFF";

TEST_F(ScriptStickerEventsTest, EachStickerEventIsWrittenAndReadBack)
{
    CStickerSheetBase::SheetID sheet{};
    // Each byte holds its own index, so bytes out of order would show; the last is FF, which also
    // tries a byte with its top bit set.
    for (size_t i = 0; i < sheet.size(); ++i)
        sheet[i] = uint8_t(i);
    sheet[15] = 0xFF;
    CStickerInstanceProp prop;
    prop.m_nLayerIndex = 2;
    prop.m_nStickerIndex = 1;
    prop.m_ptOrigin = {30, 40.5f};
    prop.m_rScale = 2;
    prop.m_rAngle = 0.125f;
    prop.m_rHueVariation = 0.5f;
    prop.m_rOpacityVariation = 0.75f;
    prop.m_nShadowColour = 0x80FF0000u;
    prop.m_rShadowRadius = 6;
    prop.m_ptShadowOffset = {3, -2};
    const std::vector<std::u16string> lines = Record([&] {
        stickerscript::Added(sheet, 3, gCRPoint{10.5f, 20}, 1.5f, 0.25f, 1);
        stickerscript::Changed(prop);
        stickerscript::Deleted(2, 1);
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"\tCommandID: StickerAdded\tSheet ID: { 000102030405060708090A0B0C0D0EFF }\tIdx: 3"
                            u"\tLoc: (10.5, 20)\tScale: (1.5, 1.5)\tRot: 0.25\tShadow: YES"),
              std::u16string::npos);
    // The shadow colour is written as "0x0" and eight digits, nine in all, and must come back as
    // 0x80FF0000 with its top bit intact.
    EXPECT_NE(lines[1].find(u"\tCommandID: StickerParam\tLayerIdx: 2\tStickerIdx: 1\tLoc: (30, 40.5)\tScale: 2"
                            u"\tRot: 0.125\tVarH: 0.5\tVarL: 0\tVarS: 0\tVarA: 0.75\tShadowColour: 0x080FF0000"
                            u"\tShadowRad: 6\tShadowOff: (3, -2)"),
              std::u16string::npos);
    EXPECT_NE(lines[2].find(u"\tCommandID: StickerDelete\tLayerIdx: 2\tStickerIdx: 1"), std::u16string::npos);

    // Played twice as large: the drop is placed by the playback, the
    // properties are as recorded.
    ASSERT_TRUE(Plays(scripttest::ScriptOf(lines), 2));
    // The playback doubles the drop's place: (10.5, 20) becomes (21, 40).
    const std::vector<SDrop> drops = Drops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].m_ID, sheet);
    EXPECT_EQ(drops[0].m_nStickerIndex, 3);
    EXPECT_EQ(drops[0].m_ptOrigin.x, 21.0f);
    EXPECT_EQ(drops[0].m_ptOrigin.y, 40.0f);
    // The scale stays as recorded even at a playback of 2; only the place follows.
    EXPECT_EQ(drops[0].m_rScale, 1.5f);
    EXPECT_EQ(drops[0].m_rRotation, 0.25f);
    EXPECT_EQ(drops[0].m_fShadow, 1);
    // This message carries the kind of layer in its size argument, so the sizes are what is
    // compared. The single entry also shows that one drop asks for one layer.
    const std::vector<int64_t> added = [&] {
        std::vector<int64_t> sizes;
        for (const auto& sent : m_Backbone.Sent(int(kLayerMsgAddAutomatic)))
            sizes.push_back(sent.size);
        return sizes;
    }();
    EXPECT_EQ(added, std::vector<int64_t>{CLayerBase::kSticker}) << "a sticker layer comes first, as the user's drop makes";
    // The sound is looked for on m_Bus, not on the backbone's bus that receives the drop.
    EXPECT_EQ(m_Bus.Values(int(0xFF000024)), std::vector<int64_t>{6}) << "the placing sound";
    const std::vector<CStickerInstanceProp> set = Props(int(0xFF001109));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].m_nLayerIndex, 2);
    EXPECT_EQ(set[0].m_nStickerIndex, 1);
    // The recorded height, where a playback of 2 applied to the properties would have given 81.
    EXPECT_EQ(set[0].m_ptOrigin.y, 40.5f);
    EXPECT_EQ(set[0].m_rScale, 2.0f);
    EXPECT_EQ(set[0].m_rOpacityVariation, 0.75f);
    EXPECT_EQ(set[0].m_nShadowColour, 0x80FF0000u);
    EXPECT_EQ(set[0].m_ptShadowOffset.y, -2);
    // A removal sends the same kind of record, of which the layer and sticker indices are what is
    // checked.
    const std::vector<CStickerInstanceProp> removed = Props(int(0xFF00110A));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].m_nLayerIndex, 2);
    EXPECT_EQ(removed[0].m_nStickerIndex, 1);
}

TEST_F(ScriptStickerEventsTest, ADropsSheetIdAndScaleAreReadStrictly)
{
    struct SCase {
        std::string fields;
        bool plays;
        float scale;
    };
    // A scale of 5000 is held to 1000, and a missing one is 1. The id may be in small or capital
    // letters but needs its 32 digits, with a space inside each brace. Any fault in the id or the
    // scale stops the playback, as does a line with no id at all.
    const SCase cases[] = {
        {"\tSheet ID: { " + kSheet + " }\tScale: (5000, 1)", true, 1000},
        {"\tSheet ID: { 000102030405060708090a0b0c0d0eff }", true, 1},
        {"\tSheet ID: {" + kSheet + "}", false, 0},                  // the character before "}" is left out
        {"\tSheet ID: { 000102030405060708090A0B0C0D0EFG }", false, 0}, // not a digit
        {"\tSheet ID: { 0001 }", false, 0},
        {"\tIdx: 2", false, 0},
        {"\tSheet ID: { " + kSheet + " }\tScale: 2", false, 0}, // a scale that is not a pair
    };
    for (const SCase& c : cases) {
        m_Backbone.m_aSent.clear();
        EXPECT_EQ(Plays(kEvent + "StickerAdded" + c.fields + "\n"), c.plays) << c.fields;
        const std::vector<SDrop> drops = Drops();
        // A line that stops the playback must not have sent a drop first, so zero is demanded as
        // strictly as one.
        ASSERT_EQ(drops.size(), c.plays ? 1u : 0u) << c.fields;
        if (!c.plays)
            continue;
        EXPECT_EQ(drops[0].m_rScale, c.scale) << c.fields;
        // The last byte is the one lost when an id is read too short.
        EXPECT_EQ(drops[0].m_ID[15], 0xFF) << c.fields;
        EXPECT_EQ(drops[0].m_rRotation, 0.0f) << c.fields;
        EXPECT_EQ(drops[0].m_fShadow, 1) << "a shadow unless the line says otherwise";
    }
}

TEST_F(ScriptStickerEventsTest, PropertiesKeepTheirPlaceAndTurnWithinAWholeTurn)
{
    // Whole turns are dropped and the sign is kept: 1.25 becomes 0.25, while -0.25 stays as it is
    // and is not turned into 0.75.
    for (const auto& [rot, kept] : {std::pair{"1.25", 0.25f}, std::pair{"-0.25", -0.25f}}) {
        m_Backbone.m_aSent.clear();
        // Played at 2 so that a place moved by the playback would show, as (20, -8) instead of
        // (10, -4).
        ASSERT_TRUE(Plays(kEvent + "StickerParam\tLayerIdx: 1\tStickerIdx: 0\tLoc: (10, -4)\tRot: " + rot + "\n", 2));
        const std::vector<CStickerInstanceProp> set = Props(int(0xFF001109));
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].m_rAngle, kept) << rot;
        EXPECT_EQ(set[0].m_ptOrigin.x, 10.0f) << "the place is not moved by the playback";
        EXPECT_EQ(set[0].m_nShadowColour, 0x80000000u) << "absent fields keep the record's values";
    }
}

TEST_F(ScriptStickerEventsTest, AStickerTransformedWithTheOverlayIsWrittenAsAMove)
{
    // The one scale is written as a pair of equal numbers, the form in which a drop's scale is
    // written too.
    const std::vector<std::u16string> lines =
        Record([] { stickerscript::Transformed(1, 1.5f, 0.25f, gCRPoint{30, 40.5f}, 1, 0); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tCommandID: StickerXForm\tIdx: 1\tScale: (1.5, 1.5)\tRot: 0.25\tOff: (30, 40.5)"
                            u"\tMirH: YES\tMirV: NO"),
              std::u16string::npos);
}

TEST_F(ScriptStickerEventsTest, AMoveNeedsAStickerLayerActive)
{
    const std::string move = kEvent + "StickerXForm\tIdx: 0\tScale: (2, 3)\tRot: 0.5\tOff: (5, 6)\n";
    EXPECT_TRUE(Plays(move)) << "without a painting the move is passed over";
    // The new project's active layer is a paint layer. The same line that was passed over without
    // a painting must now stop the playback, and no properties may be sent.
    CCanvas canvas;
    CProjectInfo project;
    project.m_nWidth = 64;
    project.m_nHeight = 48;
    ASSERT_EQ(canvas.CreateProject(&project), 0);
    m_Backbone.m_pCanvas = &canvas;
    EXPECT_FALSE(Plays(move)) << "a paint layer is active";
    EXPECT_TRUE(Props(int(0xFF001109)).empty());
    // The canvas is a local that ends with this test, while the bus lives on into TearDown.
    m_Backbone.m_pCanvas = nullptr;
}

// The using declaration makes AttachDisplayWidget public here, so the test can call it.
struct CDisplayCanvas : CCanvas {
    using CCanvas::AttachDisplayWidget;
};

// Finds the tile that holds the pixel, then the cell within its 128 by 128 square: (40, 24) is
// cell 24 * 128 + 40 = 3112. Where there is no tile the result is 0, the same as for an empty
// cell.
uint32_t Cell(CLayerBase& layer, int32_t x, int32_t y)
{
    CPaintCellMap& cells = *layer.CellMap();
    auto* tile = cells.GetTile(cells.SlotOf(x, y), 1);
    return tile ? tile->Cells()[(y & 127) * 128 + (x & 127)].m_nColour : 0;
}

// A sticker red on its left half and blue on its right, moved with the
// overlay while recording: played twice as large, it stands where the
// playback puts the move, turned and mirrored as the user left it.
TEST_F(ScriptStickerEventsTest, AMovedStickerComesBackTurnedAndMirrored)
{
    // Both colours are opaque and not 0, as 0 stands for an empty cell in Cell and for a point not
    // to be looked at in the cases.
    constexpr uint32_t kRed = 0xFFE01010u, kBlue = 0xFF1010E0u;
    // Comes before the sticker layer is added, since the layer made below has to be a
    // CStickerLayer for the cast to succeed.
    CStickerParts::InstallLayer();
    CDisplayCanvas canvas;
    CWidget widget;
    CProjectInfo project;
    project.m_nWidth = 64;
    project.m_nHeight = 48;
    ASSERT_EQ(canvas.CreateProject(&project), 0);
    canvas.AttachDisplayWidget(&widget);
    CLayerManager& layers = canvas.LayerManager();
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kSticker), 0);
    // A move names only the sticker, not its layer, and is applied to the active one.
    layers.SetActiveLayer(1);
    auto* layer = dynamic_cast<CStickerLayer*>(layers.Layer(1));
    ASSERT_NE(layer, nullptr);
    // The stickers are given a plain pointer to this sheet, so it has to outlive them; each case
    // deletes its sticker before the sheet goes.
    const std::unique_ptr<CStickerSheet> sheet =
        stickerkit::Sheet({stickerkit::Colour(16, 16, [](int32_t x, int32_t) { return x < 8 ? kRed : kBlue; })});
    m_Backbone.m_pCanvas = &canvas;
    struct SCase {
        float turns;
        int32_t mirrorH, mirrorV;
        // The colours 5 pixels left, right, above and below the middle (0:
        // on the line between the halves, not looked at).
        uint32_t left, right, above, below;
    };
    const SCase cases[] = {
        {0, 1, 0, kBlue, kRed, 0, 0},
        {0.25f, 0, 0, 0, 0, kBlue, kRed}, // a quarter turn anticlockwise brings the right half up
        {0.5f, 0, 1, kBlue, kRed, 0, 0},  // a half turn mirrored upside down is a mirror left to right
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turns);
        gCRect changed;
        CStickerLayer::Param param;
        param.m_pSheet = sheet.get();
        param.m_ptOrigin = gCRPoint{16, 12};
        param.m_rSize = 16;
        ASSERT_EQ(layer->AddStickerInstance(param, changed, 0), kErrNone);
        // The sticker just added is the last one, and the recorded move must name it by that
        // index.
        const int32_t index = layer->StickerCount() - 1;
        const std::vector<std::u16string> lines = Record(
            [&] { stickerscript::Transformed(index, 1, c.turns, gCRPoint{20, 12}, c.mirrorH, c.mirrorV); });
        ASSERT_TRUE(Plays(scripttest::ScriptOf(lines), 2));
        const CStickerLayer::Param& s = layer->Sticker(index)->Settings();
        // The recorded offset is the new place itself, not a distance from the old one: (20, 12)
        // doubled is (40, 24), and the old place (16, 12) has no part in it.
        EXPECT_TRUE(s.m_ptOrigin.x == 40 && s.m_ptOrigin.y == 24) << s.m_ptOrigin.x << ", " << s.m_ptOrigin.y;
        EXPECT_EQ(s.m_rAngle, c.turns);
        EXPECT_EQ(s.m_fMirrorHoriz, c.mirrorH);
        EXPECT_EQ(s.m_fMirrorVert, c.mirrorV);
        // The recorded scale of 1 is kept, although the playback is twice as large.
        EXPECT_EQ(s.m_rPerspectiveScale, 1.0f);
        // The four points lie 5 pixels from the new middle, (40, 24), well inside a sticker 16
        // pixels wide.
        const std::pair<gCPoint, uint32_t> shown[] = {
            {{35, 24}, c.left}, {{45, 24}, c.right}, {{40, 19}, c.above}, {{40, 29}, c.below}};
        for (const auto& [at, colour] : shown)
            if (colour)
                EXPECT_EQ(Cell(*layer, at.x, at.y), colour) << at.x << ", " << at.y;
        // The old middle lies outside the sticker at its new place, so anything left there would
        // be a remnant of the earlier drawing.
        EXPECT_EQ(Cell(*layer, 16, 12), 0u) << "the sticker left its old place";
        // Leaves the layer without stickers, so the next case starts from an empty one. The
        // settings reference above must not be used after this.
        ASSERT_EQ(layer->DeleteStickerInstance(index, changed, 0), kErrNone);
    }
    // The stickers of all cases have been deleted by now, so the index names nothing and the
    // playback stops.
    EXPECT_FALSE(Plays(kEvent + "StickerXForm\tIdx: 3\tOff: (5, 6)\n")) << "no such sticker";
    m_Backbone.m_pCanvas = nullptr;
}

} // namespace
