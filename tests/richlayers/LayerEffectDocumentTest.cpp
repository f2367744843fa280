// Layer effects in the running application: the effect edit as one undo
// step, and the effect record through painting files and the clipboard.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV3ProjectIO.h"
#include "documents/DocumentsAppTest.h"
#include "documents/PaintingAppTest.h"
#include "documents/CUndoRecordLayout.h"
#include "richlayers/CLayerEffectManager.h"
#include "support/TestStrings.h"

namespace {

using Manager = CLayerEffectManager;

// Drives layer effects through the application's own messages, documents and undo. Each test
// begins with one 160 by 120 document whose first layer has paint from (50, 40) up to, but not
// including, (110, 80).
class EffectDocumentTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        // The effects are installed before the application starts and makes its documents, so that
        // the layers can have effects from the beginning.
        CLayerEffectManager::InstallLayer();
        DocumentsAppTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the code below would go on to use a document that may not exist.
        if (HasFatalFailure())
            return;
        CProjectInfo info;
        info.m_nWidth = 160;
        info.m_nHeight = 120;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        const CPaintCell cell{0xFF2080C0u, 50, 0, 0};
        for (int32_t y = 40; y < 80; ++y)
            for (int32_t x = 50; x < 110; ++x)
                nav.SetRandomCell(x, y, &cell);
    }
    void TearDown() override
    {
        // The documents go first, while the effects their layers use are still installed. The two
        // hooks are static and would otherwise carry over into the next test.
        DocumentsAppTest::TearDown();
        CLayerEffects::Install(nullptr);
        CHFMUndoManager::SetLayerEffectHost(nullptr);
    }
    CDocument& Document() { return *m_pManager->ActiveDocument(); }
    CCanvas& Canvas() { return Document().Canvas(); }
    CLayer& Layer(int32_t index = 0) { return dynamic_cast<CLayer&>(*Canvas().LayerManager().Layer(index)); }
    Manager& Effects(int32_t index = 0) { return dynamic_cast<Manager&>(*Layer(index).Effects()); }
    // A setting message through the backbone, as the layer effects pane sends it.
    static int Send(int id, int32_t layer, int64_t value = 0)
    {
        // The kind is not part of the parameters: the caller adds it to the message id, as in
        // kDataVisible + kDropShadow.
        Manager::SParam param{layer, 0, value};
        return gCCmdTarget::SetBackboneData(id, &param, sizeof param);
    }
    static std::vector<uint8_t> Record(Manager& effects)
    {
        gCMemFile stream;
        EXPECT_EQ(effects.SaveData(stream, 1), kErrNone);
        return std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Length());
    }
};

// The preserve message opens the edit and the finalize message, with value 1, closes it. The three
// settings sent between them must become a single undo record.
TEST_F(EffectDocumentTest, AnEffectEditIsOneUndoStepThatUndoesAndRedoes)
{
    const std::vector<uint8_t> before = Record(Effects());
    ASSERT_EQ(Send(Manager::kDataPreserve, 0), kErrNone);
    ASSERT_EQ(Send(int(Manager::kDataVisible) + Manager::kDropShadow, 0, 1), kErrNone);
    ASSERT_EQ(Send(int(Manager::kDataRadius) + Manager::kDropShadow, 0, 9), kErrNone);
    ASSERT_EQ(Send(int(Manager::kDataVisible) + Manager::kStroke, 0, 1), kErrNone);
    ASSERT_EQ(Send(Manager::kDataFinalize, 0, 1), kErrNone);
    const std::vector<uint8_t> after = Record(Effects());
    ASSERT_NE(after, before);
    EXPECT_EQ(Document().Undo().LastRecordKind(), kUndoLayerEffects);
    ASSERT_NE(Effects().Map(Manager::kDropShadow), nullptr);

    // DoUndoRedo undoes with 1 and redoes with 0. The records are compared as whole byte strings,
    // so a setting left behind by the undo shows whichever it is.
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Record(Effects()), before) << "one step takes the whole edit back";
    ASSERT_EQ(Document().DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Record(Effects()), after);
    ASSERT_NE(Effects().Map(Manager::kDropShadow), nullptr) << "the maps are drawn again";
}

TEST_F(EffectDocumentTest, UndoingPaintTakesItsEffectsAlong)
{
    ASSERT_EQ(Send(int(Manager::kDataVisible) + Manager::kDropShadow, 0, 1), kErrNone);
    // Reads through the map without a null check, so the shadow has to be visible and the layer
    // painted before it is called.
    const auto shadowAt = [&](int32_t x, int32_t y) {
        uint16_t v = 0;
        Effects().Map(Manager::kDropShadow)->ReadRow(y, x, x, &v);
        return v;
    };
    // A default shadow reaches from 6 before the paint to 14 beyond it. The first paint's shadow
    // therefore ends at column 124, while that of the dab below covers 114 to 144 by 4 to 34, so
    // (132, 20) can be darkened by the dab alone.
    ASSERT_EQ(shadowAt(132, 20), 0);
    // A dab of paint as a stroke lays it: kept for undo first, then the
    // effects follow it.
    SPaintLayerNavs navs(&Layer());
    const gCRect dab{120, 10, 130, 20};
    // The order matters: the area has to be protected before its cells change, as undo needs them
    // as they were.
    ASSERT_EQ(Canvas().StartProtect(0), kErrNone);
    ASSERT_EQ(Canvas().ProtectArea(&navs.navs, dab), kErrNone);
    const CPaintCell cell{0xFF102030u, 10, 0, 0};
    for (int32_t y = dab.top; y < dab.bottom; ++y)
        for (int32_t x = dab.left; x < dab.right; ++x)
            navs.nav.SetRandomCell(x, y, &cell);
    ASSERT_EQ(Canvas().EndProtect(), kErrNone);
    // A copy, because UpdateLayerEffects enlarges the rectangle it is given by the area the
    // effects changed.
    gCRect changed = dab;
    ASSERT_EQ(Layer().UpdateLayerEffects(changed, nullptr), kErrNone);
    ASSERT_GT(shadowAt(132, 20), 0);

    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(shadowAt(132, 20), 0) << "the dab's shadow went with the dab";
    ASSERT_EQ(Document().DoUndoRedo(0), kErrNone);
    EXPECT_GT(shadowAt(132, 20), 0);
}

TEST_F(EffectDocumentTest, APaintingKeepsItsLayersEffects)
{
    ASSERT_EQ(Send(int(Manager::kDataVisible) + Manager::kOuterGlow, 0, 1), kErrNone);
    ASSERT_EQ(Send(Manager::kDataStrokeStyle, 0, 2), kErrNone);
    float direction = 0.2f;
    // The global direction belongs to the whole painting and is a float, so it goes out on its own
    // and not through Send.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(Manager::kDataGlobalDirection, &direction, sizeof direction), kErrNone);
    const std::vector<uint8_t> saved = Record(Effects());
    const std::string path = m_Folders / "Glow.ptg";
    CProjectInfo info = Document().Info();
    info.m_FileRef = gCFRef(Text(path));
    ASSERT_EQ(CPV3ProjectIO::SaveProject(&info), kErrNone);

    // Effects() and Canvas() look up the active document at each call. A new document is made
    // before the import so that the checks below do not read the painting just saved.
    ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
    CProjectInfo open;
    open.m_FileRef = gCFRef(Text(path));
    open.m_sName = Text("Reopened");
    ASSERT_EQ(CPV3ProjectIO::ImportV1Project(&open), kErrNone);
    EXPECT_EQ(Record(Effects()), saved);
    // An exact comparison of floats: the direction must come through the file with its bits
    // unchanged.
    EXPECT_EQ(Canvas().LayerManager().GlobalLightDirection(), 0.2f);
    ASSERT_NE(Effects().Map(Manager::kOuterGlow), nullptr) << "the glow is drawn from the read paint";
}

TEST_F(EffectDocumentTest, APastedLayerBringsItsEffectsAndABadRecordPastesNothing)
{
    ASSERT_EQ(Send(int(Manager::kDataVisible) + Manager::kInnerShadow, 0, 1), kErrNone);
    gCMemFile copied;
    ASSERT_EQ(Layer().SaveLayerData(copied, 1, 0, nullptr, 1, nullptr), kErrNone);
    std::vector<uint8_t> bytes(copied.Data(), copied.Data() + copied.Length());
    CLayerManager& layers = Canvas().LayerManager();
    // The pasted layer becomes the second one, index 1. Its map must exist without a call to
    // update it, so pasting has to draw the effects as well.
    ASSERT_EQ(layers.BuildNewLayerFromImportedData(bytes.data(), int64_t(bytes.size())), kErrNone);
    ASSERT_EQ(layers.LayerCount(), 2);
    EXPECT_EQ(Effects(1).Effect(Manager::kInnerShadow).m_fVisible, 1);
    EXPECT_NE(Effects(1).Map(Manager::kInnerShadow), nullptr);

    // The effect record's first kind group made to run past its record.
    const uint32_t tag = Manager::kTagRecord;
    size_t at = 0;
    // Without a match the loop ends with at + 16 beyond the size, and the assertion below stops
    // the test before a byte is changed.
    for (; at + 16 <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, &tag, 4) == 0)
            break;
    ASSERT_LT(at + 16, bytes.size());
    // This sets the top byte of a little-endian 32-bit size, which then claims at least 0x40000000
    // bytes, far more than the record holds. The reader has to notice this before a layer is
    // added.
    bytes[at + 12 + 4 + 3] = 0x40;
    EXPECT_NE(layers.BuildNewLayerFromImportedData(bytes.data(), int64_t(bytes.size())), kErrNone);
    EXPECT_EQ(layers.LayerCount(), 2) << "nothing was pasted";
}

} // namespace
