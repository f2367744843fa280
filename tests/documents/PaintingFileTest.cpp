/*
 * Checks that a painting survives being written and read again, that damaged or foreign input
 * gives the expected error code, and that blocks without a reader are carried through a save. The
 * tests take two routes: SaveTo and Open go through files on disk, while Saved and LoadStream work
 * on bytes in memory and read into the canvas at hand. Damaged and older inputs are put together
 * from Head, DocumentHead and Block and go to the same reader. After an Open the tests ask for
 * Canvas() and Document() again instead of using references taken before it.
 */
#include "app/CHFMBackbone.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV3ProjectIO.h"
#include "PaintingAppTest.h"
#include "formats/gCPVPtgIO.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace paintingbytes;

// A painting head: the two lines and the version, with the zero bytes a
// stream may carry after each line end.
Bytes Head(uint32_t version = 0x30000, bool zeroAfterFirst = false, bool zeroAfterSecond = false,
           const char* maker = "Corvane Studio Project file. ")
{
    // With the default arguments the head is 29 maker characters, 2 for the line end, 11 for the
    // second line and 4 for the version, 46 bytes in all. Other tests cut this array at fixed
    // offsets or alter byte 31, the first letter of the second line, so a change of length here
    // moves those too.
    Bytes head;
    Append(head, maker, std::strlen(maker));
    Append(head, "\r\n", 2);
    if (zeroAfterFirst)
        head.push_back(0);
    Append(head, "Pictova 2\r\n", 11);
    if (zeroAfterSecond)
        head.push_back(0);
    AppendValue(head, version);
    return head;
}

// Copies the whole contents, whatever the stream's read position, so the result can outlive the
// gCMemFile.
Bytes BytesOf(gCMemFile& mem)
{
    return Bytes(mem.Data(), mem.Data() + mem.Length());
}

// Holds the stroke, save and load steps the tests share. PaintStroke can use ASSERT because it
// returns void, and a failed ASSERT leaves only the helper, not the calling test. Saved and
// LoadStream return values and therefore have to use EXPECT.
class PaintingFileTest : public PaintingAppTest {
protected:
    // The cast is unchecked, so it holds only while the program under test runs on the headless
    // backend. The tests need the concrete type to read the alerts that were shown.
    static platform::HeadlessBackend& Backend()
    {
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    }

    // Oil strokes through the tool's stroke loop, recorded for undo as the
    // canvas records a press.
    void PaintStroke(float y, uint32_t colour)
    {
        // The cast gives null when another tool is current, so the helper depends on the oil brush
        // being selected.
        auto* brush = dynamic_cast<COilPaintNew*>(Canvas().CurrentTool());
        ASSERT_NE(brush, nullptr);
        brush->m_rSize = 0.1f;
        // Splits the colour into three parts from 0 to 1 and drops the top byte: 0xFF2060A0 gives
        // 32/255, 96/255 and 160/255, about 0.125, 0.376 and 0.627.
        const float rgb[3] = {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                              float(colour & 0xFF) / 255.0f};
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001193), rgb, sizeof rgb), kErrNone);
        auto* layer = dynamic_cast<CLayer*>(Canvas().LayerManager().ActiveLayer());
        ASSERT_NE(layer, nullptr);
        // navs refers into layerNavs, which therefore has to live until the stroke has ended.
        SPaintLayerNavs layerNavs(layer);
        CLayerNavs& navs = layerNavs.navs;
        navs.m_nPaperDepth = 200;
        // StartProtect, ProtectArea and EndProtect bracket the stroke. The whole canvas is named
        // as the area before the brush goes down, so no cell the stroke changes can lie outside
        // it.
        ASSERT_EQ(Canvas().StartProtect(0), kErrNone);
        ASSERT_EQ(Canvas().ProtectArea(&navs, gCRect{0, 0, Canvas().Width(), Canvas().Height()}), kErrNone);
        CTabletPoint pt;
        pt.x = 6, pt.y = y, pt.pressure = 0.9f;
        ASSERT_EQ(brush->ToolDown(&Canvas(), &navs, pt), kErrNone);
        // Makes 47 moves, from x = 8 to x = 100. The x % 3 term shifts the path by 1, 0.5 or 0:
        // for y = 30 the points at x = 8, 10 and 12 lie at 31, 30.5 and 30.
        for (int x = 8; x <= 100; x += 2) {
            pt.x = float(x), pt.y = y + float(x % 3) * 0.5f;
            ASSERT_EQ(brush->ToolMove(&Canvas(), &navs, pt, 0), kErrNone);
        }
        ASSERT_EQ(brush->ToolUp(&Canvas(), &navs, pt), kErrNone);
        ASSERT_EQ(Canvas().EndProtect(), kErrNone);
    }

    // The default flags leave the preview out; the test that needs one saves through SaveTo. If
    // saving fails, the failure is recorded and whatever reached the stream is still returned.
    Bytes Saved(uint32_t flags = CPV3ProjectIO::kSaveNoPreview)
    {
        gCMemFile mem;
        EXPECT_EQ(CPV3ProjectIO::SaveProject(&Canvas(), &Document().Info(), 0, mem, flags, 0), kErrNone);
        return BytesOf(mem);
    }

    // Reads into the fixture's current canvas and not into a new document, so a test can compare
    // the canvas before and after. The reader's code is handed back unchecked because many callers
    // expect an error.
    int LoadStream(const Bytes& bytes, CProjectInfo& info, float scale = 1.0f)
    {
        gCMemFile mem;
        EXPECT_EQ(mem.WriteBlock(bytes.data(), int64_t(bytes.size())), kErrNone);
        // Writing leaves the position behind the last byte, and the reader has to start at the
        // first.
        EXPECT_EQ(mem.Rewind(), kErrNone);
        return CPV3ProjectIO::LoadProject(mem, int64_t(bytes.size()), scale, &info, &Canvas());
    }
};

TEST_F(PaintingFileTest, APaintingSavedAndOpenedIntoANewDocumentHasTheSameCells)
{
    PaintStroke(30, 0xFF2060A0);
    CLayerManager& layers = Canvas().LayerManager();
    ASSERT_EQ(layers.AddPaintLayerAboveActive(), kErrNone);
    PaintStroke(50, 0xFFC04010);
    layers.Layer(1)->m_sName = Text("Second coat");
    layers.Layer(1)->m_rOpacity = 0.5f;
    // Layer 0 is made active after the upper layer was painted, so a reader that simply left the
    // topmost layer active would fail the ActiveIndex check below.
    layers.SetActiveLayer(0);
    std::vector<std::vector<CPaintCell>> before;
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        before.push_back(CellsOf(layers.Layer(i)));
    // Guards the comparison further down: two blank layers would also have the same cells, so the
    // upper stroke must have left more than 50 cells with some alpha.
    ASSERT_GT(std::count_if(before[1].begin(), before[1].end(), [](const CPaintCell& c) { return c.Alpha() > 0; }),
              50);
    const std::string path = m_Folders / "Strokes.ptg";
    ASSERT_EQ(SaveTo(path), kErrNone);

    ASSERT_EQ(Open(path), kErrNone);
    CCanvas& reopened = Canvas();
    EXPECT_EQ(reopened.Width(), 120);
    EXPECT_EQ(reopened.Height(), 90);
    EXPECT_EQ(Document().Info().m_nWidth, 120);
    CLayerManager& loaded = reopened.LayerManager();
    ASSERT_EQ(loaded.LayerCount(), 2);
    EXPECT_EQ(loaded.ActiveIndex(), 0);
    EXPECT_TRUE(loaded.Layer(1)->m_sName == Text("Second coat"));
    EXPECT_FLOAT_EQ(loaded.Layer(1)->m_rOpacity, 0.5f);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(SameCells(CellsOf(loaded.Layer(i)), before[size_t(i)])) << "layer " << i;
    EXPECT_TRUE(Backend().Alerts().empty());

    // A reopened painting starts a fresh history: there is nothing to take
    // back, and asking leaves the painting as the file had it.
    EXPECT_EQ(m_pManager->CanUndo(), 0);
    gCCmdTarget::SetBackboneData(int(0xFF000007), nullptr, 0);
    EXPECT_TRUE(SameCells(CellsOf(loaded.Layer(1)), before[1]));
}

namespace {

// The pixels of an image, row after row.
std::vector<uint32_t> ImagePixels(CImage* image)
{
    void* p = nullptr;
    // An image that is missing or can't be locked gives an empty list. The caller checks the
    // number of pixels first, so such a failure can't pass as two equal images.
    if (!image || image->Lock(p) != kErrNone || !p)
        return {};
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < image->Height(); ++y) {
        // Rows are found through RowBytes and not through the width, because a row in memory may
        // be longer than its pixels. Only Width() pixels of each are copied.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p) + int64_t(y) * image->RowBytes());
        pixels.insert(pixels.end(), row, row + image->Width());
    }
    return pixels;
}

} // namespace

// The renders the blocks of a file ask for wait until its layers are all
// read: the opened painting shows what a render of its layers gives, its
// shown layers stay in memory for it and a hidden one is put aside.
TEST_F(PaintingFileTest, AnOpenedPaintingShowsItsLayersAndPutsTheHiddenOnesAside)
{
    PaintStroke(30, 0xFF2060A0);
    CLayerManager& layers = Canvas().LayerManager();
    ASSERT_EQ(layers.AddPaintLayerAboveActive(), kErrNone);
    PaintStroke(50, 0xFFC04010);
    ASSERT_EQ(layers.AddPaintLayerAboveActive(), kErrNone);
    PaintStroke(70, 0xFF30A040);
    // The hidden layer also holds a stroke, so the render comparison below would show a difference
    // if its paint appeared in only one of the two images.
    layers.Layer(2)->m_fVisible = 0;
    const std::string path = m_Folders / "Hidden.ptg";
    ASSERT_EQ(SaveTo(path), kErrNone);

    ASSERT_EQ(Open(path), kErrNone);
    CLayerManager& loaded = Canvas().LayerManager();
    ASSERT_EQ(loaded.LayerCount(), 3);
    EXPECT_TRUE(loaded.Layer(0)->IsLoaded());
    EXPECT_TRUE(loaded.Layer(1)->IsLoaded());
    EXPECT_FALSE(loaded.Layer(2)->IsLoaded());
    // The image is taken as the load left it, before the test asks for a render of its own. Taking
    // it afterwards would compare the render with itself.
    const std::vector<uint32_t> shown = ImagePixels(Canvas().CanvasImage());
    ASSERT_EQ(shown.size(), size_t(120 * 90));
    ASSERT_EQ(Canvas().InvalidateAndRender(gCRect{0, 0, 120, 90}, 0), kErrNone);
    EXPECT_EQ(ImagePixels(Canvas().CanvasImage()), shown);
    // Two equal but blank images would satisfy the comparison above, so at least one pixel must
    // differ from the first.
    EXPECT_NE(std::count(shown.begin(), shown.end(), shown[0]), std::ptrdiff_t(shown.size())) << "the strokes show";
}

// The paper's grain comes back as it was saved, and a painting whose grain
// was taken away opens without one, not with the new canvas's grain.
TEST_F(PaintingFileTest, APaintingOpensWithTheGrainItWasSavedWith)
{
    ASSERT_NE(Canvas().LayerManager().m_pPaperTexture, nullptr);
    // The width is noted now because the texture is taken off the canvas before the second save.
    const int32_t width = Canvas().LayerManager().m_pPaperTexture->Width();
    const std::string grained = m_Folders / "Grained.ptg", bare = m_Folders / "Bare.ptg";
    ASSERT_EQ(SaveTo(grained), kErrNone);
    Canvas().LayerManager().SetPaperTexture(nullptr);
    ASSERT_EQ(SaveTo(bare), kErrNone);
    // The bare painting is opened first. When the grained one follows, the canvas has no texture
    // left from before, so the one found at the end must have come with the file.
    ASSERT_EQ(Open(bare), kErrNone);
    EXPECT_EQ(Canvas().LayerManager().m_pPaperTexture, nullptr);
    ASSERT_EQ(Open(grained), kErrNone);
    ASSERT_NE(Canvas().LayerManager().m_pPaperTexture, nullptr);
    EXPECT_EQ(Canvas().LayerManager().m_pPaperTexture->Width(), width);
}

TEST_F(PaintingFileTest, TheSavedFileCarriesAPreviewThePreviewReaderReads)
{
    PaintStroke(40, 0xFF000000);
    const std::string path = m_Folders / "Preview.ptg";
    ASSERT_EQ(SaveTo(path), kErrNone);
    gCFile file;
    ASSERT_EQ(file.Open(Text(path), kOpenReadOnly), kErrNone);
    // The version reader takes the 2 from the head's second line. It has read from the file by
    // then, hence the rewind before the same file goes to the preview reader.
    EXPECT_EQ(gCPVPtgIO::ReadFileVersion(file), 2);
    ASSERT_EQ(file.Rewind(), kErrNone);
    CImage preview;
    ASSERT_EQ(gCPVPtgIO().ReadImage(file, &preview), kErrNone);
    EXPECT_EQ(preview.Width(), 120);
    EXPECT_EQ(preview.Height(), 90);
    (void)file.Close();
}

TEST_F(PaintingFileTest, HeadsAloneLeaveTheCanvasAsItWas)
{
    struct Case {
        const char* what;
        Bytes head;
        int rc;
    };
    // The two cut heads fail at different steps. 20 bytes end inside the first line, which then
    // doesn't match, while 44 bytes hold both lines whole and only two of the version's four
    // bytes, which counts as a read error.
    const Bytes head = Head();
    const Case cases[] = {
        {"plain head of 46 bytes", Head(), kErrNone},
        {"zero byte after both line ends", Head(0x30000, true, true), kErrNone},
        // The byte after the second line end is the version's first: not 0 here.
        {"zero byte after the first line end only", Head(0x30001, true, false), kErrInvalidFile},
        {"maker text without its trailing space", Head(0x30000, false, false, "Corvane Studio Project file."),
         kErrInvalidFile},
        {"head cut short", Bytes(head.begin(), head.begin() + 20), kErrInvalidFile},
        {"version cut short", Bytes(head.begin(), head.begin() + 44), kErrFileReadWrite},
    };
    ASSERT_EQ(Head().size(), 46u);
    for (const Case& c : cases) {
        // The cases share one canvas, so the cells are noted again before each load and a change
        // is blamed on the case that made it.
        const std::vector<CPaintCell> cells = CellsOf(Canvas().LayerManager().Layer(0));
        CProjectInfo info;
        EXPECT_EQ(LoadStream(c.head, info), c.rc) << c.what;
        EXPECT_EQ(Canvas().Width(), 120) << c.what;
        EXPECT_EQ(Canvas().LayerManager().LayerCount(), 1) << c.what;
        EXPECT_TRUE(SameCells(CellsOf(Canvas().LayerManager().Layer(0)), cells)) << c.what;
        if (c.rc == kErrNone) {
            EXPECT_EQ(info.m_nWidth, 120) << "a stream load gives the canvas's size";
            EXPECT_EQ(info.m_fModified, 0) << c.what;
        }
    }
}

TEST_F(PaintingFileTest, AHeadAloneOpenedAsAFileLeavesTheSizeAtZero)
{
    const std::string path = m_Folders / "Empty.ptg";
    WriteFile(path, Head());
    // Loading by file reference fills the document that is active, so a new one is made for it.
    // Its sizes end at 0 because the head carries no document block, whereas the stream load in
    // the test before reports the canvas's 120.
    EXPECT_EQ(m_pManager->CreateNewDocument(), kErrNone);
    CProjectInfo info;
    info.m_FileRef = gCFRef(Text(path));
    EXPECT_EQ(CPV3ProjectIO::LoadProject(&info), kErrNone);
    EXPECT_EQ(Document().Info().m_nWidth, 0);
    EXPECT_EQ(Document().Info().m_nHeight, 0);
}

TEST_F(PaintingFileTest, DamagedPaintingsGiveAnErrorReportedAndMarkThePaintingChanged)
{
    PaintStroke(30, 0xFF2060A0);
    const Bytes good = Saved();
    // The last block ends with an 8 byte length and its 4 byte payload, so the length starts 12
    // bytes before the end. Overwriting it with 4000 makes the block claim far more than the 4
    // bytes that follow.
    Bytes pastEnd = Join({Head(), DocumentHead(100, 80), Block(CPV3ProjectIO::kTagUnits, {1, 0, 0, 0})});
    const int64_t tooLong = 4000;
    std::memcpy(pastEnd.data() + pastEnd.size() - 12, &tooLong, sizeof tooLong);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"painting cut short", Bytes(good.begin(), good.begin() + int64_t(good.size() * 2 / 3))},
        {"block running past the end", pastEnd},
        {"canvas wider than 32000", Join({Head(), DocumentHead(32001, 80)})},
        {"canvas narrower than 50", Join({Head(), DocumentHead(49, 80)})},
        {"zero-length paint layer block", Join({Head(), DocumentHead(100, 80), Block(CPV3ProjectIO::kTagPaintLayer, {})})},
        {"zero-length text layer block", Join({Head(), DocumentHead(100, 80), Block(CPV3ProjectIO::kTagTextLayer, {})})},
        {"document head without its sizes", Join({Head(), Block(CPV3ProjectIO::kTagDocumentHead, {'x', 0, 0, 0})})},
        {"block header cut short", Join({Head(), DocumentHead(100, 80), Bytes{0x00, 0x30, 0x00}})},
    };
    // Three things are expected of each damaged input: the error code, a painting marked as
    // changed, and at least one more alert than before. The alerts pile up across the cases, so
    // their number is taken anew each time.
    for (const Case& c : cases) {
        const size_t alerts = Backend().Alerts().size();
        CProjectInfo info;
        EXPECT_EQ(LoadStream(c.bytes, info), kErrDamagedObject) << c.what;
        EXPECT_EQ(info.m_fModified, 1) << c.what;
        EXPECT_GT(Backend().Alerts().size(), alerts) << c.what << ": the damage is shown";
    }
}

TEST_F(PaintingFileTest, ACanvasSizeOutOfRangeIsShownAndLoadingGoesOn)
{
    // 40000 lies above the limit of 32000, so the first head is refused. The second head, 64 by
    // 70, is still applied, yet the load as a whole reports the damage found earlier.
    const Bytes bytes = Join({Head(), DocumentHead(40000, 80), DocumentHead(64, 70)});
    CProjectInfo info;
    EXPECT_EQ(LoadStream(bytes, info), kErrDamagedObject);
    EXPECT_EQ(Canvas().Width(), 64) << "the next block was read";
    EXPECT_EQ(Canvas().Height(), 70);
}

TEST_F(PaintingFileTest, ALayerRecordBeforeAnyLayerIsIgnored)
{
    // SaveLayerData of a bare CLayerBase writes the record without a paint layer block before it,
    // so the reader meets a name while no layer of the file exists yet. The canvas's own first
    // layer must not take that name.
    gCMemFile record;
    CLayerBase named;
    named.m_sName = Text("Stray record");
    named.m_nLayerType = CLayerBase::kPaint;
    ASSERT_EQ(named.SaveLayerData(record, 0, 0, nullptr, 0, nullptr), kErrNone);
    const Bytes bytes = Join({Head(), BytesOf(record)});
    const gCString before = Canvas().LayerManager().Layer(0)->m_sName;
    CProjectInfo info;
    EXPECT_EQ(LoadStream(bytes, info), kErrNone);
    EXPECT_TRUE(Canvas().LayerManager().Layer(0)->m_sName == before);
}

TEST_F(PaintingFileTest, APaintLayerAfterTheRedundantMarkIsSkippedAndTheNextFillsTheSlot)
{
    CLayerManager& layers = Canvas().LayerManager();
    // Builds the saved form of a one-cell paint layer. Name and colour differ between the two
    // calls, so the checks can tell which of them filled the slot.
    const auto blockOf = [](const char* name, uint32_t colour) {
        CLayer layer(120, 90);
        layer.m_nLayerType = CLayerBase::kPaint;
        layer.m_sName = Text(name);
        CPaintCellNav nav(&layer.m_Cells, nullptr);
        const CPaintCell cell{colour, 3, 0, 0};
        nav.SetRandomCell(5, 5, &cell);
        gCMemFile mem;
        EXPECT_EQ(layer.SaveLayerData(mem, 0, 0, nullptr, 0, nullptr), kErrNone);
        return BytesOf(mem);
    };
    // The mark has an empty payload and concerns the layer block that comes next, not itself. The
    // first layer is passed over without using up index 0, so the second lands there and the count
    // stays at 1.
    const Bytes bytes = Join({Head(), DocumentHead(120, 90), Block(CPV3ProjectIO::kTagRedundantNext, {}),
                              blockOf("Flattened copy", 0xFF0000FF), blockOf("Kept", 0xFF00FF00)});
    CProjectInfo info;
    EXPECT_EQ(LoadStream(bytes, info), kErrNone);
    ASSERT_EQ(layers.LayerCount(), 1);
    EXPECT_TRUE(layers.Layer(0)->m_sName == Text("Kept"));
    // Cells are stored row by row, so column 5 of row 5 on a canvas 120 wide is index 5 * 120 + 5
    // = 605.
    EXPECT_EQ(CellsOf(layers.Layer(0))[5 * 120 + 5].m_nColour, 0xFF00FF00u);
}

TEST_F(PaintingFileTest, GroupsAndTheActiveLayerComeBackFromAStream)
{
    CLayerManager& layers = Canvas().LayerManager();
    // The list runs from bottom to top, so a group's end entry has the lower index and its opening
    // entry the higher one, with the members between them: here end at 1, member at 2, opening at
    // 3.
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kGroupEnd), kErrNone);
    ASSERT_EQ(layers.AddLayerNoUndo(2, CLayerBase::kPaint), kErrNone);
    ASSERT_EQ(layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen), kErrNone);
    layers.Layer(2)->m_sName = Text("Inside");
    layers.Layer(3)->m_sName = Text("Group");
    layers.Layer(3)->m_rOpacity = 0.25f;
    layers.SetActiveLayer(2);
    const Bytes bytes = Saved();
    // Another painting first, so that the stream must rebuild the list.
    ASSERT_EQ(layers.ReplaceEntryNoUndo(3, CLayerBase::kPaint), kErrNone);
    layers.DeleteLayerNoUndo(2);
    layers.SetActiveLayer(0);
    CProjectInfo info;
    ASSERT_EQ(LoadStream(bytes, info), kErrNone);
    ASSERT_EQ(layers.LayerCount(), 4);
    const int32_t types[] = {CLayerBase::kPaint, CLayerBase::kGroupEnd, CLayerBase::kPaint, CLayerBase::kGroupOpen};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(layers.Layer(i)->m_nLayerType, types[i]) << i;
    EXPECT_TRUE(layers.Layer(2)->m_sName == Text("Inside"));
    EXPECT_TRUE(layers.Layer(3)->m_sName == Text("Group"));
    EXPECT_FLOAT_EQ(layers.Layer(3)->m_rOpacity, 0.25f);
    EXPECT_EQ(layers.ActiveIndex(), 2);
    EXPECT_EQ(info.m_nWidth, 120);
}

TEST_F(PaintingFileTest, AnOlderReleaseKeptThePaperInThePaintLayers)
{
    // Paint layers as an older release wrote them: parameters holding the
    // paper (colour, shine, depth, reflect, scale, -, opacity, paper
    // opacity, shown, -), and no base paper block.
    Bytes params;
    // The record is 40 bytes: the colour, seven floats and two integers, in the order listed
    // above. The reader goes by position, so a value added or left out would shift those after it.
    AppendValue(params, uint32_t(0xFFE0D0C0));
    for (const float v : {0.5f, 0.25f, 0.75f, 0.5f, 0.0f, 1.0f, 0.8f})
        AppendValue(params, v);
    AppendValue(params, int32_t(1));
    AppendValue(params, int32_t(1));
    const Bytes layer = Block(CPV3ProjectIO::kTagPaintLayer, Block(CLayer::kTagParams, params));
    CLayerManager& layers = Canvas().LayerManager();
    CProjectInfo info;
    // Two identical layers are loaded, yet their papers end in different places. The first goes to
    // the canvas's own paper; the second can't, and becomes a layer of its own at index 1, between
    // the two paint layers.
    ASSERT_EQ(LoadStream(Join({Head(0x20000), DocumentHead(120, 90), layer, layer}), info), kErrNone);
    EXPECT_EQ(layers.m_PaperColour.m_nValue, 0xFFE0D0C0u) << "the first layer's paper is the canvas's";
    ASSERT_EQ(layers.LayerCount(), 3) << "the second layer's paper became a layer below it";
    const std::vector<CPaintCell> paper = CellsOf(layers.Layer(1));
    ASSERT_FALSE(paper.empty());
    // The first and the last cell are looked at because the paper has to cover the whole layer,
    // from corner to corner.
    EXPECT_EQ(paper[0].m_nColour, 0xFFE0D0C0u);
    EXPECT_EQ(paper[paper.size() - 1].m_nColour, 0xFFE0D0C0u);
    EXPECT_EQ(paper[0].m_nHeight, 0);
    EXPECT_EQ(paper[0].Wet(), 0u);
    // 0.75 * 255 is 191.25, which is stored as 191.
    EXPECT_EQ(paper[0].m_nMetallic, 191) << "the paper's reflect times 255";
    EXPECT_FLOAT_EQ(layers.Layer(1)->m_rOpacity, 0.8f);
    EXPECT_FLOAT_EQ(layers.m_rPaperOpacity, 0.8f);
}

TEST(PaintingFileTracing, OlderTracingScalesAreConverted)
{
    // The three pairs pin both ends and the middle of the old range. The steps are uneven: the
    // first half of it goes from 0.5 to 1, the second from 1 to 4.
    const std::pair<float, float> cases[] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 4.0f}};
    for (const auto& [old, now] : cases)
        EXPECT_FLOAT_EQ(CPV3ProjectIO::ConvertOldTracingScale(old), now) << old;
}

// Records what the reader hands the backbone.
struct SBackboneSpy : gCCmdTarget {
    gCCmdTarget* m_pNext = nullptr;
    std::vector<std::pair<int, float>> m_aFloats;
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Any four-byte value that is set gets noted as a float, whatever its id. Reads and other
        // sizes are only passed on.
        if (set && data && size == 4)
            m_aFloats.emplace_back(id, *static_cast<const float*>(data));
        // Passing the call on keeps the program working as usual while the spy is in place.
        return m_pNext ? m_pNext->ProcessData(id, data, size, set) : kErrNone;
    }
};

TEST_F(PaintingFileTest, TheTracingScaleOfAnOlderFileIsConvertedAndScaled)
{
    // The spy goes in front of the module that was there. It lives on this test's stack, so the
    // old module is put back before the test ends.
    SBackboneSpy spy;
    spy.m_pNext = gCCmdTarget::BackboneModule();
    gCCmdTarget::SetBackboneModule(&spy);
    // Both files store 0.5 and are loaded at scale 2. Version 0x20000 has it converted to 1.0 and
    // then multiplied, giving 2.0; version 0x30000 hands on the stored 0.5 with neither step.
    for (const auto& [version, expected] : {std::pair{0x20000u, 2.0f}, std::pair{0x30000u, 0.5f}}) {
        spy.m_aFloats.clear();
        Bytes scale;
        AppendValue(scale, 0.5f);
        CProjectInfo info;
        EXPECT_EQ(LoadStream(Join({Head(version), Block(CPV3ProjectIO::kTagTracingScale, scale)}), info, 2.0f),
                  kErrNone);
        ASSERT_EQ(spy.m_aFloats.size(), 1u);
        EXPECT_EQ(spy.m_aFloats[0].first, int(0xFF000034));
        EXPECT_FLOAT_EQ(spy.m_aFloats[0].second, expected) << std::hex << version;
    }
    gCCmdTarget::SetBackboneModule(spy.m_pNext);
}

TEST_F(PaintingFileTest, AStreamFromElsewhereSetsNoToolSettingsWhileAFileDoes)
{
    // The tool belongs to the program and not to a document, so the same pointer serves for both
    // loads and shows which of them reached it.
    auto* oil = dynamic_cast<COilPaintNew*>(m_App.Backbone()->GetTool(4900, 0));
    ASSERT_NE(oil, nullptr);
    oil->m_rThinning = 0.25f;
    // The oil brush's block: type, the stroke count alone, then thinning and paint load.
    Bytes data;
    // The 4 and the 8 are byte counts of what follows them: one stroke count of 0, then the two
    // floats appended below.
    for (int32_t v : {4900, 4, 0, 8})
        AppendValue(data, v);
    AppendValue(data, 0.75f);
    AppendValue(data, 0.5f);
    Bytes missing;
    AppendValue(missing, int32_t(4925));
    AppendValue(missing, 0.125f);
    // Data of a tool the program lacks is skipped without an error.
    const Bytes bytes = Join({Head(), Block(CPV3ProjectIO::kTagToolData, missing),
                              Block(CPV3ProjectIO::kTagToolData, data)});
    CProjectInfo info;
    EXPECT_EQ(LoadStream(bytes, info), kErrNone);
    EXPECT_FLOAT_EQ(oil->m_rThinning, 0.25f) << "a peer's painting does not reach the tools";
    const std::string path = m_Folders / "Thinned.ptg";
    WriteFile(path, bytes);
    CProjectInfo file;
    // The same bytes are loaded by file reference this time. That route is the only difference
    // between the two loads, so it decides whether tool settings are applied.
    file.m_FileRef = gCFRef(Text(path));
    EXPECT_EQ(CPV3ProjectIO::LoadProject(&file), kErrNone);
    EXPECT_FLOAT_EQ(oil->m_rThinning, 0.75f) << "the user's own file does";
}

TEST_F(PaintingFileTest, OpeningTellsTheKindsOfFileApart)
{
    const Bytes current = Saved();
    Bytes older = Head();
    const std::string oldHead = "Corvane Studio Project file. \r\nHueframe   \r\n";
    older = Bytes(oldHead.begin(), oldHead.end());
    AppendValue(older, uint32_t(1));
    Bytes wrongCase = current;
    // Index 31 is the first byte after the 29 maker characters and their line end. Only its case
    // changes, which shows that the second line is compared exactly.
    wrongCase[31] = 'p';
    const Bytes psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 64, 0, 0, 0, 64, 0, 8, 0, 3};
    struct Case {
        const char* what;
        Bytes bytes;
        int rc;
    } cases[] = {
        {"current painting", current, kErrNone},
        {"second line in another case", wrongCase, kErrInvalidFile},
        {"older painting, its line padded", older, kErrNone},
        {"PSD file", psd, kErrNotImplemented},
        {"text file", Bytes{'h', 'i', '\n'}, kErrInvalidFile},
        {"empty file", Bytes{}, kErrGeneric},
    };
    // The load flags and the scale are static and shared by later loads, so they must be back at
    // rest after a refused file as well as after a good one. A value left behind would affect the
    // next case.
    for (const Case& c : cases) {
        const std::string path = m_Folders / "Kind.ptg";
        WriteFile(path, c.bytes);
        EXPECT_EQ(Open(path), c.rc) << c.what;
        EXPECT_EQ(CPV3ProjectIO::m_fProjectFileIOActive, 0) << c.what;
        EXPECT_EQ(CPV3ProjectIO::m_fProjectLoading, 0) << c.what;
        EXPECT_FLOAT_EQ(CPV3ProjectIO::m_rScriptLoadScale, 1.0f) << c.what;
    }
    EXPECT_EQ(Open(m_Folders / "Missing.ptg"), kErrGeneric);
}

// Blocks of parts of the program that are not there yet (stencils,
// reference images, sticker sheets, symmetry, gradients, swatches, preset
// memory, script recording, the tracing image) and of a later release come
// back byte for byte when the painting is saved: each on its side of the
// layers and in its order, however often the painting is opened and saved.
TEST_F(PaintingFileTest, BlocksNoReaderTakesAreWrittenBackUnchanged)
{
    // Payloads of several lengths, the empty one among them.
    const auto block = [](uint32_t tag, size_t n) {
        // Fills the payload with a pattern that depends on the tag, so bytes mixed up between
        // blocks or shifted within one show. For tag 0xFF003B80 the first two bytes are 128 and
        // 159.
        Bytes payload(n);
        for (size_t i = 0; i < n; ++i)
            payload[i] = uint8_t(tag * 7 + i * 31);
        return SFileBlock{tag, Block(tag, payload)};
    };
    const std::vector<SFileBlock> before = {block(0xFF003B80, 40), block(0xFF003800, 0)};
    const std::vector<SFileBlock> after = {
        block(0xFF003500, 300), block(0xFF003580, 9),   block(0xFF0035D0, 12),
        block(0xFF004380, 64),  block(0xFF004383, 16),  block(0xFF004480, 5),   block(0xFF00308F, 33),
        block(0xFF004582, 18),  block(0xFF004280, 100), block(0xFF004580, 7),   block(0xFF003011, 2000),
        block(0xFF004D00, 16),  block(0xFF00ABCD, 3)};
    // A real save supplies the document head and the layer blocks. The foreign blocks are set
    // around them: one list directly after the document head, the other behind the last of the
    // program's own blocks.
    const std::vector<SFileBlock> own = BlocksOf(Saved());
    ASSERT_GE(own.size(), 2u);
    ASSERT_EQ(own[0].tag, CPV3ProjectIO::kTagDocumentHead);
    Bytes file = Head();
    const auto append = [&](const std::vector<SFileBlock>& blocks) {
        for (const SFileBlock& b : blocks)
            Append(file, b.bytes.data(), b.bytes.size());
    };
    append({own[0]});
    append(before);
    append({own.begin() + 1, own.end()});
    append(after);

    std::string path = m_Folders / "Kept0.ptg";
    WriteFile(path, file);
    Bytes previous;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Open(path), kErrNone);
        // The path now names this round's output, which is what the next round opens. The second
        // round therefore works on a file the program wrote itself, not on the one put together
        // here.
        path = m_Folders / ("Kept" + std::to_string(round) + ".ptg");
        ASSERT_EQ(SaveTo(path), kErrNone);
        const Bytes saved = FileBytes(path);
        const std::vector<SFileBlock> blocks = BlocksOf(saved);
        std::vector<SFileBlock> keptBefore, keptAfter;
        bool fLayersSeen = false;
        for (const SFileBlock& b : blocks) {
            // The first paint layer block divides the file. Before it only the first list is
            // searched and afterwards only the second, so a block written back on the wrong side
            // is missed and the comparison fails. Collecting in file order checks the order too.
            fLayersSeen |= b.tag == CPV3ProjectIO::kTagPaintLayer;
            const auto& expected = fLayersSeen ? after : before;
            if (std::find(expected.begin(), expected.end(), b) != expected.end())
                (fLayersSeen ? keptAfter : keptBefore).push_back(b);
        }
        EXPECT_EQ(keptBefore, before);
        EXPECT_EQ(keptAfter, after);
        // Opening and saving again writes the same file.
        if (round == 2) {
            EXPECT_EQ(saved, previous);
        }
        previous = saved;
    }
    // A stream from elsewhere, a peer's painting say, leaves nothing behind
    // that saving would write into the user's file.
    ASSERT_FALSE(Document().KeptBlocks().Empty());
    CProjectInfo info;
    ASSERT_EQ(LoadStream(file, info), kErrNone);
    EXPECT_TRUE(Document().KeptBlocks().Empty());
}

// The live guides and a stored guide set travel in the file: the first
// guide block of a load becomes live again and the later one stored.
TEST_F(PaintingFileTest, GuidesComeBackLiveAndStored)
{
    // The live set gets one line of each direction and the stored set gets a name, so a load that
    // exchanged the two would be noticed.
    CDrawingAidSet& live = Document().Live(CDrawingAidSet::kGuides);
    live.AddLine(1, 40);
    live.AddLine(0, 70);
    SDrawingAidSetRecord record;
    record.sName = Text("Thirds");
    // A new stored guide set (its data id is the first of three, one per kind).
    ASSERT_EQ(Document().ProcessData(int(0xFF001204) + CDrawingAidSet::kGuides, &record, sizeof record, 1), kErrNone);
    ASSERT_EQ(Document().Stored(CDrawingAidSet::kGuides).size(), 1u);
    const std::string path = m_Folders / "Guides.ptg";
    ASSERT_EQ(SaveTo(path), kErrNone);

    ASSERT_EQ(Open(path), kErrNone);
    // Fetched again after Open, since the reference taken above belongs to the state before it.
    const CDrawingAidSet& back = Document().Live(CDrawingAidSet::kGuides);
    EXPECT_EQ(back.LineCount(1), 1);
    EXPECT_EQ(back.LineCount(0), 1);
    ASSERT_EQ(Document().Stored(CDrawingAidSet::kGuides).size(), 1u);
    EXPECT_TRUE(Document().Stored(CDrawingAidSet::kGuides)[0]->Name() == Text("Thirds"));
}

// The symmetry's settings and the grid's own records travel with the painting.
TEST_F(PaintingFileTest, SymmetryAndGridSettingsComeBack)
{
    constexpr int kSymmetryType = int(0xFF001188), kSymmetryOn = int(0xFF001187), kGridSize = int(0xFF0011CE),
                  kGridVisible = int(0xFF0011CD);
    // The values are chosen to be recognisable, 3 for the symmetry's type and 25 for the grid's
    // size. The last argument of ProcessData is 1 to set a value and 0 to read it.
    int32_t rotate = 3, on = 1, size = 25;
    ASSERT_EQ(Document().ProcessData(kSymmetryType, &rotate, sizeof rotate, 1), kErrNone);
    ASSERT_EQ(Document().ProcessData(kSymmetryOn, &on, sizeof on, 1), kErrNone);
    ASSERT_EQ(Document().ProcessData(kGridSize, &size, sizeof size, 1), kErrNone);
    ASSERT_EQ(Document().ProcessData(kGridVisible, &on, sizeof on, 1), kErrNone);
    const std::string path = m_Folders / "Aids.ptg";
    ASSERT_EQ(SaveTo(path), kErrNone);

    ASSERT_EQ(Open(path), kErrNone);
    EXPECT_EQ(Document().Symmetry().On(), 1);
    EXPECT_EQ(Document().Symmetry().Type(), 3);
    // Starts at 0 so that a read that succeeds without writing anything is caught.
    int32_t read = 0;
    ASSERT_EQ(Document().ProcessData(kGridSize, &read, sizeof read, 0), kErrNone);
    EXPECT_EQ(read, 25);
    EXPECT_EQ(Document().Live(CDrawingAidSet::kGrid).Visible(), 1);
}

TEST_F(PaintingFileTest, AFailedSaveLeavesTheOldFile)
{
    const std::string path = m_Folders / "Kept.ptg";
    ASSERT_EQ(SaveTo(path), kErrNone);
    const Bytes old = FileBytes(path);
    // The new stroke makes the painting differ from the file on disk, so even a complete write
    // would show as changed bytes.
    PaintStroke(30, 0xFF2060A0);

    // The callback gets the result of a failing save and a text saying how it failed. The file is
    // read again each time, so damage is tied to the kind of failure that caused it.
    SaveFailing(path, [&](int rc, const char* how) {
        EXPECT_NE(rc, kErrNone) << how;
        EXPECT_EQ(FileBytes(path), old) << how;
    });
}

} // namespace
