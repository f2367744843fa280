/*
 * Drives a CHFMBackbone built from fake tools, a fake renderer and a fake document host, and
 * checks what it does with them. Make builds the backbone, registers it as the backbone module and
 * initialises it. The tests then send values by id through gCCmdTarget's static set and get calls,
 * or call the backbone directly, and read the outcome from its accessors or from the counters in
 * the fakes. The StylusStateTest cases need no backbone: they write, damage and read back the
 * record stream of a single CStylusState.
 */
#include "app/CHFMBackbone.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "base/gCPersistencyUtils.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A tool that counts what the backbone asks of it.
class FakeTool : public CBackboneTool {
public:
    using CBackboneTool::CBackboneTool;
    int ToolSelected() override { ++selected; return kErrNone; }
    int ToolUnselected() override { ++unselected; return kErrNone; }
    void StylusFingerWheelChanged(float v) override { wheel.push_back(v); }
    void ResetCloneSource() override { ++cloneResets; }
    // The value depends on the tool type, so a test can tell whose data came back: type 4904
    // writes 49040. It is one 32-bit integer, hence the length of 4 that a pen state's tool data
    // has later.
    int SaveToolData(gCStream& s) override { return s.WriteInt32(Type() * 10); }
    int LoadToolData(gCStream& s, int) override { return s.ReadInt32(loaded); }
    int ProcessData(int id, const void* data, int64_t size, int set) override {
        if (id == int(0xFF000013) && size == 4)
            reloaded = *static_cast<const uint32_t*>(data);
        return kErrNone;
    }
    uint32_t reloaded = 0;
    int selected = 0, unselected = 0, loaded = 0, cloneResets = 0;
    std::vector<float> wheel;
};

// One document whose canvas may or may not exist.
class FakeDocuments : public CDocumentHost {
public:
    // Without a canvas the info, the modified flag and the pixel snap are all null, which makes
    // the backbone take its no-document paths.
    explicit FakeDocuments(bool canvas) : fCanvas(canvas) {}
    CProjectInfo* ActiveInfo() override { return fCanvas ? &info : nullptr; }
    int HasActiveCanvas() override { return fCanvas; }
    int32_t* ModifiedFlag() override { return fCanvas ? &modified : nullptr; }
    int InputInProgress() override { return input; }
    // Only undos are counted; a redo succeeds and leaves the counter as it was.
    int DoUndoRedo(int undo) override { undos += undo ? 1 : 0; return kErrNone; }
    int TestForOpenAndMakeActive(const CProjectInfo& r) override { return r.m_FileRef == info.m_FileRef; }
    int GenerationalAdvance(CProjectInfo&, int32_t n) override { kept = n; return kErrNone; }
    int GenerationalGetAvailableCount(CProjectInfo&) override { return 4; }
    int32_t* PixelSnap() override { return fCanvas ? &snap : nullptr; }
    void StylusFingerWheelChanged(float v) override { wheel.push_back(v); }
    // The -1 is a count no test sends, so it shows that GenerationalAdvance was not called.
    int32_t kept = -1, snap = 1;
    std::vector<float> wheel;
    bool fCanvas;
    CProjectInfo info;
    int32_t modified = 0;
    int input = 0, undos = 0;
};

// The factory the backbone is given at construction. Its two settings decide whether the document
// has a canvas and what the renderer's setup returns; the products pass to the caller as unique
// pointers.
class FakeParts : public CBackboneParts {
public:
    FakeParts(bool canvas, int rendererRc) : fCanvas(canvas), nRendererRc(rendererRc) {}
    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override { return std::make_unique<FakeTool>(type); }
    std::unique_ptr<CBackboneRenderer> NewRenderer() override {
        struct R : CBackboneRenderer {
            int rc;
            explicit R(int r) : rc(r) {}
            int SetupRenderer() override { return rc; }
        };
        return std::make_unique<R>(nRendererRc);
    }
    std::unique_ptr<CDocumentHost> NewDocumentHost() override { return std::make_unique<FakeDocuments>(fCanvas); }
    bool fCanvas;
    int nRendererRc;
};

class BackboneTest : public ::testing::Test {
protected:
    // May be called more than once in a test. The assignment destroys the earlier backbone, so the
    // module pointer is set again straight away, and anything obtained earlier from Docs or
    // Current must not be used afterwards. The result of InitBackbone is kept in rc instead of
    // being asserted, so that failure can be tested too.
    void Make(bool canvas = true, int rendererRc = 0) {
        backbone = std::make_unique<CHFMBackbone>(std::make_unique<FakeParts>(canvas, rendererRc));
        gCCmdTarget::SetBackboneModule(backbone.get());
        rc = backbone->InitBackbone();
    }
    // The downcast holds because FakeParts makes no other kind of document host; Current relies on
    // the same for tools.
    FakeDocuments& Docs() { return static_cast<FakeDocuments&>(backbone->Documents()); }
    // Takes a non-const reference because the backbone may write corrections back into the
    // caller's value, as it does with an oversized CProjectInfo.
    template <class T> int Set(uint32_t id, T& v) { return gCCmdTarget::SetBackboneData(int(id), &v, sizeof v); }
    template <class T> int Get(uint32_t id, T& v) { return gCCmdTarget::GetBackboneData(int(id), &v, sizeof v); }
    int Select(int32_t type) { return Set(0xFF000039, type); }
    FakeTool* Current() { return static_cast<FakeTool*>(backbone->CurrentTool()); }

    // Declared before the backbone, so it is destroyed after it.
    platform::ManualClock clock;
    std::unique_ptr<CHFMBackbone> backbone;
    int rc = -1;
};

} // namespace

// The second argument of GetTool decides whether a missing tool is made: with 0 the lookup of 4906
// gives null, with 1 the tool is created and joins the store, taking it from 24 to 25. Types 4903
// and 4907 have no tool of their own. Index 5 for 4906 fits a store that counts up from 4900 and
// leaves out 4903.
TEST_F(BackboneTest, MakesTwentyFiveToolsWithACanvasAndTheEraserOnDemandWithout) {
    Make(true);
    ASSERT_EQ(rc, kErrNone);
    EXPECT_EQ(backbone->ToolStore().size(), 25u);
    EXPECT_EQ(backbone->ToolStore()[5]->Type(), 4906);
    Make(false);
    EXPECT_EQ(backbone->ToolStore().size(), 24u);
    EXPECT_EQ(backbone->GetTool(4906, 0), nullptr);
    ASSERT_NE(backbone->GetTool(4906, 1), nullptr);
    EXPECT_EQ(backbone->ToolStore().size(), 25u);
    EXPECT_EQ(backbone->CreateTool(4903), nullptr);
    EXPECT_EQ(backbone->CreateTool(4907), nullptr);
}

TEST_F(BackboneTest, ThePlugInManagerComesWithTheInterface) {
    Make();
    EXPECT_EQ(backbone->Module(CHFMBackbone::kPlugins), nullptr);
    gCCmdTarget::SetBackboneData(int(0xFF000001), nullptr, 0);
    CBackboneModule* plugins = backbone->Module(CHFMBackbone::kPlugins);
    ASSERT_NE(plugins, nullptr);
    // Sending the id again must keep the existing manager, since others may hold the pointer.
    gCCmdTarget::SetBackboneData(int(0xFF000001), nullptr, 0);
    EXPECT_EQ(backbone->Module(CHFMBackbone::kPlugins), plugins);
}

// The renderer's own error is not passed on: out of memory goes in and kErrCreateObject comes out.
// The empty store shows that no tools are left after a renderer failure.
TEST_F(BackboneTest, ARendererThatFailsLeavesNoRendererAndNoTools) {
    Make(true, kErrOutOfMemory);
    EXPECT_EQ(rc, kErrCreateObject);
    EXPECT_EQ(backbone->Renderer(), nullptr);
    EXPECT_TRUE(backbone->ToolStore().empty());
}

// The clock counts in microseconds. The first value goes out at once, 0.7 arrives at 10 ms and is
// held, a heartbeat at 20 ms is still too early, and the one at 21 ms delivers it.
TEST_F(BackboneTest, FingerWheelWaitsTwentyOneMillisecondsAndSkipsRepeats) {
    platform::PlatformBackend::Get().UseClock(&clock);
    Make();
    Select(4900);
    backbone->StylusFingerWheelChanged(0.5f);
    clock.Advance(10000);
    backbone->StylusFingerWheelChanged(0.7f);
    EXPECT_EQ(Current()->wheel, std::vector<float>{0.5f});
    clock.Advance(10000);
    backbone->Heartbeat();
    EXPECT_EQ(Current()->wheel.size(), 1u);
    clock.Advance(1000);
    backbone->Heartbeat();
    EXPECT_EQ(Current()->wheel, (std::vector<float>{0.5f, 0.7f}));
    EXPECT_EQ(Docs().wheel, Current()->wheel) << "the painting's symmetry copies hear it as the tool does";
    // With 30 ms gone the wait is long over, so only the equal value can be what stops this call.
    clock.Advance(30000);
    backbone->StylusFingerWheelChanged(0.7f);
    EXPECT_EQ(Current()->wheel.size(), 2u);
    // The clock dies with the fixture, so the platform must let go of it here. The checks above
    // are EXPECTs, which carry on after a failure; an ASSERT would return early and skip this
    // line.
    platform::PlatformBackend::Get().UseClock(nullptr);
}

TEST_F(BackboneTest, ClampsTable) {
    Make();
    // The two ids treat low values differently: for 0xFF0010D4 a -3 becomes 0, while for
    // 0xFF0011C8 a -1 becomes 26, the same as a value that is too high.
    struct { uint32_t id; int32_t in, want; } ints[] = {
        {0xFF0010D4, 150, 100}, {0xFF0010D4, -3, 0}, {0xFF0011C8, 27, 26}, {0xFF0011C8, -1, 26}, {0xFF0011C8, 5, 5}};
    for (auto c : ints) {
        // No row wants -9, so a get that writes nothing is caught.
        int32_t v = c.in, out = -9;
        Set(c.id, v);
        Get(c.id, out);
        EXPECT_EQ(out, c.want) << std::hex << c.id << " " << c.in;
    }
    for (auto [in, want] : {std::pair{5.0f, 10.0f}, {7000.0f, 6000.0f}, {300.0f, 300.0f}}) {
        float out = 0;
        Set(0xFF001084, in);
        Get(0xFF001084, out);
        EXPECT_EQ(out, want);
    }
    // The limits are applied to the caller's own record as well as to the document's copy: a width
    // of 40000 reads 32000 in both.
    CProjectInfo record;
    record.m_nWidth = 40000;
    record.m_nHeight = 500;
    record.m_rResolution = 9000;
    EXPECT_EQ(Set(0xFF000002, record), kErrNone);
    EXPECT_EQ(record.m_nWidth, 32000);
    EXPECT_EQ(record.m_rResolution, 6000.0f);
    EXPECT_EQ(Docs().info.m_nWidth, 32000);
    EXPECT_EQ(Docs().info.m_rResolution, 6000.0f);
}

// The second path is trimmed and then matches the first without regard to case, so it replaces the
// entry instead of adding one.
TEST_F(BackboneTest, RecentFilesIgnoreCaseAndKeepTheNewSpelling) {
    Make();
    gCString a, b;
    a = u"/p/Cat.ptg";
    b = u"  /P/cat.PTG \t";
    Set(0xFF0010D0, a);
    Set(0xFF0010D0, b);
    int32_t count = 0;
    Get(0xFF0010D2, count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(backbone->RecentFiles()[0] == S(u"/P/cat.PTG"));
    // A limit of -3 is clamped to 0, and the list is cut to the new limit at once, so the one
    // entry goes.
    int32_t limit = -3;
    Set(0xFF0010D4, limit);
    Get(0xFF0010D2, count);
    EXPECT_EQ(count, 0);
}

// Covers both ways to be empty: a string with nothing but white space, which is empty once
// trimmed, and one that was never assigned.
TEST_F(BackboneTest, AnEmptyPathNeverJoinsTheRecentFiles) {
    Make();
    gCString blank;
    blank = u" \t\r\n";
    Set(0xFF0010D0, blank);
    gCString none;
    Set(0xFF0010D0, none);
    EXPECT_EQ(backbone->RecentFiles().GetSize(), 0);
}

TEST_F(BackboneTest, TheCloneSourceIsForgottenWhenADocumentClosesOrItsCanvasIsReplaced) {
    Make();
    auto* clone = static_cast<FakeTool*>(backbone->GetTool(4923, 0));
    ASSERT_NE(clone, nullptr);
    for (uint32_t id : {0xFF00121Bu, 0xFF001007u}) {
        // Taken anew for each id, so each must cause exactly one reset by itself.
        const int before = clone->cloneResets;
        gCCmdTarget::SetBackboneData(int(id), nullptr, 0);
        EXPECT_EQ(clone->cloneResets, before + 1) << std::hex << id;
    }
}

TEST_F(BackboneTest, NoDocumentAnswersAndUndoDuringInput) {
    Make(false);
    CProjectInfo record;
    EXPECT_EQ(Set(0xFF000002, record), kErrInvalidObject);
    Make(true);
    gCString path;
    path = u"/a.ptg";
    Docs().info.m_FileRef = gCFRef(path);
    record.m_FileRef = gCFRef(path);
    // The host reports a document with this file reference as already open, and the backbone
    // answers kErrHandled.
    EXPECT_EQ(Set(0xFF000004, record), kErrHandled);
    // While input is in progress an undo is dropped quietly: the call still returns kErrNone, but
    // the host is not asked. Once input ends the same id reaches it and also marks the document as
    // modified.
    Docs().input = 1;
    EXPECT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000007), nullptr, 0), kErrNone);
    EXPECT_EQ(Docs().undos, 0);
    Docs().input = 0;
    gCCmdTarget::SetBackboneData(int(0xFF000007), nullptr, 0);
    EXPECT_EQ(Docs().undos, 1);
    EXPECT_EQ(Docs().modified, 1);
}

// Type 4903 selects 4902, and an unknown type such as 1234 falls back to 4900. Choosing the
// current tool again does not repeat the selected and unselected calls, but it does clear the
// tablet flags. On a real change the last tablet point is carried over to the new tool.
TEST_F(BackboneTest, ToolSelection) {
    Make();
    Select(4903);
    EXPECT_EQ(Current()->Type(), 4902);
    Current()->m_cTabletPoint.x = 12;
    Current()->m_nTabletFlags = 7;
    Select(4902);
    EXPECT_EQ(Current()->selected, 1);
    EXPECT_EQ(Current()->unselected, 0);
    EXPECT_EQ(Current()->m_nTabletFlags, 0u);
    FakeTool* crayon = Current();
    Select(4901);
    EXPECT_EQ(crayon->unselected, 1);
    EXPECT_EQ(Current()->m_cTabletPoint.x, 12);
    Select(1234);
    EXPECT_EQ(Current()->Type(), 4900);
    int32_t mode = 0;
    EXPECT_EQ(Set(0xFF0011AB, mode), kErrNone);
}

TEST_F(BackboneTest, ColourIds) {
    Make();
    float alpha = 1.7f;
    Set(0xFF001195, alpha);
    EXPECT_EQ(backbone->CurrentColour().m_cPrimary.a, 1.0f);
    alpha = -0.2f;
    Set(0xFF001195, alpha);
    EXPECT_EQ(backbone->CurrentColour().m_cPrimary.a, 0.0f);
    // Setting plain red must also bring hue and saturation up to date, here to 0 and 1. The alpha
    // of 0.5 set next does not show in the packed pixel, which stays 0xFFFF0000.
    float red[3] = {1, 0, 0};
    Set(0xFF001193, red);
    alpha = 0.5f;
    Set(0xFF001195, alpha);
    uint32_t pixel = 0;
    Get(0xFF001196, pixel);
    EXPECT_EQ(pixel, 0xFFFF0000u);
    EXPECT_EQ(backbone->CurrentColour().m_cPrimary.h, 0.0f);
    EXPECT_EQ(backbone->CurrentColour().m_cPrimary.s, 1.0f);
    float metal = 3;
    Set(0xFF001081, metal);
    EXPECT_EQ(backbone->CurrentColour().m_rMetallic, 1.0f);
    // The packed main colour is always opaque.
    CColourHi::CColourPoint white;
    white.SetPixel(0x00FFFFFFu);
    Set(0xFF001192, white);
    Get(0xFF001196, pixel);
    EXPECT_EQ(pixel, 0xFFFFFFFFu);
    // Only the packed value is forced opaque; the colour itself keeps the zero alpha it was given.
    EXPECT_EQ(backbone->CurrentColour().m_cPrimary.a, 0.0f);
}

// A pen's state takes up the current tool when the backbone switches to another pen. Pen 1 leaves
// with 4904 and pen 2 with 4916, so the return to pen 1 brings back 4904 and loads its saved data.
TEST_F(BackboneTest, PensKeepTheirToolsAndRoundTrip) {
    Make();
    Select(4901);
    const uint64_t pen1 = 0x902, pen2 = 0x804;
    backbone->StylusIDChanged(&pen1);
    Select(4904);
    backbone->StylusIDChanged(&pen2);
    Select(4916);
    backbone->StylusIDChanged(&pen1);
    EXPECT_EQ(Current()->Type(), 4904);
    EXPECT_EQ(Current()->loaded, 49040);
    backbone->StylusIDChanged(&pen1);
    EXPECT_EQ(backbone->CurrentStylusID(), pen1);
    backbone->StylusStates()[1]->m_sStylusName = u"Fine";
    backbone->StylusStates()[1]->m_fLocked = 1;
    backbone->StylusStates()[1]->m_cColour.m_rMetallic = 0.25f;

    gCMemFile file;
    ASSERT_EQ(backbone->PersistStylusSettings(&file), kErrNone);
    // An unknown tag inside a state and one beside the states are skipped.
    gCMemFile withUnknown;
    gCPersistencyUtils::WritePersistencyData(&withUnknown, 77, 5);
    // Skips the 12-byte header of the outer record, a 4-byte tag and an 8-byte length, because the
    // reader expects only the body. The unknown record then stands in front of the states.
    file.SetFilePos(12);
    withUnknown.WriteStream(&file, 12, file.Length() - 12);
    withUnknown.SetFilePos(0);
    ASSERT_EQ(backbone->ReadPersistedStylusSettings(&withUnknown, 1), kErrNone);
    // Reading replaces the states already held; adding to them would give four.
    ASSERT_EQ(backbone->StylusStates().size(), 2u);
    const CStylusState& s0 = *backbone->StylusStates()[0];
    const CStylusState& s1 = *backbone->StylusStates()[1];
    EXPECT_EQ(s0.m_nStylusID, pen1);
    EXPECT_EQ(s0.m_nToolType, 4904);
    EXPECT_EQ(const_cast<CStylusState&>(s0).m_cToolData.Length(), 4);
    EXPECT_EQ(s1.m_nToolType, 4916);
    EXPECT_TRUE(s1.m_sStylusName == S(u"Fine"));
    EXPECT_EQ(s1.m_fLocked, 1);
    EXPECT_EQ(s1.m_cColour.m_rMetallic, 0.25f);
    EXPECT_EQ(s0.GetStylusTypeNameID(), 3000000783u);
    EXPECT_EQ(s1.GetStylusTypeNameID(), 3000000784u);
    // No pen is current after a read, so the next pen to arrive counts as a change.
    EXPECT_EQ(backbone->CurrentStylusID(), 0u);
}

TEST_F(BackboneTest, DamagedStateKeepsTheOnesBefore) {
    Make();
    const uint64_t pens[] = {1, 2};
    for (uint64_t pen : pens)
        backbone->StylusIDChanged(&pen);
    gCMemFile file;
    backbone->PersistStylusSettings(&file);
    // Cut the last state's final record short.
    gCMemFile cut;
    // Leaves out the 12-byte outer header at the front and two bytes at the end, so the damage
    // falls in the second state alone.
    cut.WriteStream(&file, 12, file.Length() - 12 - 2);
    cut.SetFilePos(0);
    backbone->ReadPersistedStylusSettings(&cut, 0);
    EXPECT_EQ(backbone->StylusStates().size(), 1u);
    // Identity 0 means no pen and adds no state, which is why removing a single entry empties the
    // list.
    const uint64_t none = 0;
    backbone->StylusIDChanged(&none);
    backbone->RemoveStylusState(0);
    EXPECT_TRUE(backbone->StylusStates().empty());
}

// The high bits of the identity are ignored, so 0xF0000902 gets the same name as 0x902. Identities
// that match no known kind, 0 among them, share 3000000785.
TEST(StylusStateTest, KindNamesByMaskedIdentity) {
    struct { uint64_t id; uint32_t want; } cases[] = {
        {0x902, 3000000783u}, {0xF0000902, 3000000783u}, {0x804, 3000000784u}, {0x802, 3000000782u},
        {0x906, 3000000785u}, {0, 3000000785u}};
    for (auto c : cases) {
        CStylusState state;
        state.m_nStylusID = c.id;
        EXPECT_EQ(state.GetStylusTypeNameID(), c.want) << std::hex << c.id;
    }
}

TEST(StylusStateTest, AnImageRoundTripsAndABadOneFailsTheState) {
    gCImageCodec::Install(&gCImageIO::Codec());
    CStylusState state;
    state.m_pImage = std::make_unique<CImage>(4, 3);
    state.m_sPresetName = S(u"  Soft \r\n");
    gCMemFile records;
    ASSERT_EQ(state.PersistStylusState(&records), kErrNone);
    records.SetFilePos(0);
    CStylusState back;
    ASSERT_EQ(back.InitialiseFromStream(&records), kErrNone);
    ASSERT_NE(back.m_pImage, nullptr);
    EXPECT_TRUE(back.m_sPresetName == S(u"Soft"));

    // The state still holds the image from the good read. Five bytes that do not decode must fail
    // the whole read and also clear that old image.
    gCMemFile bad;
    const char junk[5] = {1, 2, 3, 4, 5};
    gCPersistencyUtils::WritePersistencyBlock(&bad, CStylusState::kTagImage, junk, 5);
    bad.SetFilePos(0);
    EXPECT_EQ(back.InitialiseFromStream(&bad), kErrCreateObject);
    EXPECT_EQ(back.m_pImage, nullptr);
}

// Each stream is a hand-written header, a 4-byte tag and an 8-byte length, followed by four bytes.
// Following a length of -12 would move the reader from position 12 back to 0, to meet the same
// record again; the other length runs far past the end.
TEST(StylusStateTest, ALengthPastTheEndOrNegativeIsRefused) {
    for (int64_t length : {int64_t(-12), int64_t(1) << 40}) {
        gCMemFile file;
        file.WriteInt32(CStylusState::kTagToolData);
        file.WriteInt64(length);
        file.WriteInt32(0);
        file.SetFilePos(0);
        CStylusState state;
        EXPECT_EQ(state.InitialiseFromStream(&file), kErrFileReadWrite) << length;
    }
}

namespace {

// Records the ids that reach the panes.
class PaneRecorder : public gCCmdTarget {
public:
    // Registers itself as the UI module for as long as it lives, and clears the slot afterwards
    // without restoring an earlier module. Create it after Make, so that messages sent during
    // start-up are not counted.
    PaneRecorder() { SetUIModule(this); }
    ~PaneRecorder() override { SetUIModule(nullptr); }
    int ProcessData(int id, const void*, int64_t, int) override {
        ids.push_back(uint32_t(id));
        return 0;
    }
    int Count(uint32_t id) const { return int(std::count(ids.begin(), ids.end(), id)); }
    std::vector<uint32_t> ids;
};

} // namespace

TEST_F(BackboneTest, AColourSetTellsThePanesAndTheMetallicNoticeOnlyOnChange) {
    Make();
    PaneRecorder panes;
    // An unchanged copy of the current colour: the panes are told about the colour even so, but
    // not about the metallic value.
    CColourHi colour = backbone->CurrentColour();
    Set(0xFF001191, colour);
    EXPECT_EQ(panes.Count(0xFF001190), 1);
    EXPECT_EQ(panes.Count(0xFF001081), 0);
    EXPECT_EQ(panes.Count(0xFF001191), 0) << "a colour set returns before the chain";
    colour.m_rMetallic = 0.5f;
    Set(0xFF001191, colour);
    EXPECT_EQ(panes.Count(0xFF001190), 2);
    EXPECT_EQ(panes.Count(0xFF001081), 1);
    // An unhandled set reaches the panes at the end of the chain; a get does not.
    int32_t v = 1;
    Set(0x12345678, v);
    Get(0x12345679, v);
    EXPECT_EQ(panes.Count(0x12345678), 1);
    EXPECT_EQ(panes.Count(0x12345679), 0);
}

// Leaving a pen normally stores the current tool in its state. Two cases keep the stored 4904
// instead: when the current tool is 4924, and when the state is locked, as the later try with 4916
// shows.
TEST_F(BackboneTest, PerspectiveAndLockedStatesKeepTheirTools) {
    Make();
    const uint64_t pen = 7, other = 8;
    Select(4901);
    backbone->StylusIDChanged(&pen);
    Select(4904);
    backbone->StylusIDChanged(&other);
    backbone->StylusIDChanged(&pen);
    Select(4924);
    backbone->StylusIDChanged(&other);
    EXPECT_EQ(backbone->StylusStates()[0]->m_nToolType, 4904) << "the perspective tool is not kept";
    backbone->StylusStates()[0]->m_fLocked = 1;
    backbone->StylusIDChanged(&pen);
    Select(4916);
    backbone->StylusIDChanged(&other);
    EXPECT_EQ(backbone->StylusStates()[0]->m_nToolType, 4904) << "a locked state keeps its tool";
    // Sending 0 with this id drops the current pen, so its identity reads 0 again.
    int32_t off = 0;
    Set(0xFF0011BA, off);
    EXPECT_EQ(backbone->CurrentStylusID(), 0u);
}

TEST_F(BackboneTest, GenerationsAndPixelSnap) {
    Make();
    int32_t generations = 5;
    Set(0xFF0011C8, generations);
    CProjectInfo record;
    EXPECT_EQ(Set(0xFF0011C9, record), kErrNone);
    EXPECT_EQ(Docs().kept, 5);
    // The count comes back as the return value of the get, not through the record.
    EXPECT_EQ(Get(0xFF0011CA, record), 4);
    for (auto [in, want] : {std::pair{0, 1}, {50, 50}, {500, 100}}) {
        int32_t snap = in, out = 0;
        Set(0xFF0011D7, snap);
        Get(0xFF0011D7, out);
        EXPECT_EQ(out, want) << in;
    }
    // Cleared first, so that the flag can only come from the next set. The value sent is 0, so it
    // is the id that marks the document and not the value.
    Docs().modified = 0;
    int32_t any = 0;
    Set(0xFF00002D, any);
    EXPECT_EQ(Docs().modified, 1);
}
