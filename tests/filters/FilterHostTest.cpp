// The filter plug-in host: property lists read from plug-in files, the
// scan of the plug-in folders, and filters run on a painting's layer, with
// the test plug-in (tests/filters/plugins/Probe.cpp) and the sample Invert.
#include <gtest/gtest.h>

#include "canvas/CCanvas.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCellTile.h"
#include "documents/CHFMUndoManager.h"
#include "filters/CPSFilter.h"
#include "filters/CPSFilterPluginManager.h"
#include "filters/CPSFilterRunState.h"
#include "filters/CPSPreviewPixels.h"
#include "filters/CPiPLReader.h"
#include "filters/PiPLBuilder.h"
#include "platform/PlatformModule.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage16.h"
#include "app/BackboneRecords.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Host = CPSFilterPluginManager;

gCString Text(const std::string& text)
{
    gCString s;
    s.CopyStringUtf8(text);
    return s;
}

// --- Property lists ---

TEST(PiPLReading, AcceptsFilterModulesAndRejectsTheRest)
{
    const auto base = [] { return PiPLBuilder().Add("kind", {'8', 'B', 'F', 'M'}).Add("mode", {0x10, 0}).Word("vers", 1); };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int rc;
        const char* entry;
    } cases[] = {
        {"a whole list", base().Text("catg", "Blur<x>").Text("name", "Soft").Text("mach", "Main", 8).Bytes(), 0, "Main"},
        {"entry from mi32", base().Text("catg", "c").Text("name", "n").Text("mi32", "M32").Bytes(), 0, "M32"},
        {"entry from mi64", base().Text("catg", "c").Text("name", "n").Text("mi64", "M64").Bytes(), 0, "M64"},
        {"no kind", PiPLBuilder().Add("mode", {0x10, 0}).Word("vers", 1).Text("catg", "c").Text("name", "n").Bytes(),
         22, ""},
        {"another kind", PiPLBuilder().Add("kind", {'8', 'B', 'I', 'F'}).Add("mode", {0x10, 0}).Word("vers", 1).Bytes(),
         22, ""},
        {"no gray or RGB", PiPLBuilder().Add("kind", {'8', 'B', 'F', 'M'}).Add("mode", {0x20, 0}).Word("vers", 1).Bytes(),
         22, ""},
        {"version 0", PiPLBuilder().Add("kind", {'8', 'B', 'F', 'M'}).Add("mode", {0x10, 0}).Word("vers", 0).Bytes(),
         22, ""},
        {"empty name", base().Text("catg", "c").Text("name", "").Text("mach", "M", 8).Bytes(), 2, ""},
        {"length byte past the data", base().Text("catg", "c").Add("name", {9, 'a'}).Text("mach", "M", 8).Bytes(), 2, ""},
        {"a count beyond the bytes", base().Text("catg", "c").Text("name", "n").Text("mach", "M", 8).Bytes(40), 0, "M"},
        {"a length beyond the bytes",
         base().Text("catg", "c").AddVendor("8BIM", "name", {1, 'n'}, 5000).Text("mach", "M", 8).Bytes(), 2, ""},
        {"another vendor's name", base().Text("catg", "c").AddVendor("ABCD", "name", {1, 'n'}).Text("mach", "M", 8).Bytes(),
         2, ""},
    };
    for (const auto& c : cases) {
        SPiPLEntry entry;
        EXPECT_EQ(pipl::ReadEntry(c.bytes.data(), c.bytes.size(), entry), c.rc) << c.what;
        if (c.rc == 0) {
            EXPECT_EQ(entry.sEntry.Utf8(), c.entry) << c.what;
        }
    }
    // Cut anywhere before the end of its last data (three bytes of padding
    // follow it), a list is refused without a read past its end.
    const std::vector<uint8_t> whole = cases[0].bytes;
    for (size_t n = 0; n + 3 < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        SPiPLEntry entry;
        EXPECT_NE(pipl::ReadEntry(cut.data(), cut.size(), entry), 0) << n;
    }
}

TEST(PiPLReading, KeepsModesCasesAndShowsCategoryBrackets)
{
    std::vector<uint8_t> cases(28, 0);
    cases[12] = 3; // case 4's input handling
    const std::vector<uint8_t> bytes = PiPLBuilder()
                                           .Add("kind", {'8', 'B', 'F', 'M'})
                                           .Add("mode", {0x50, 0x00})
                                           .Word("vers", 0x40000)
                                           .Add("fici", cases)
                                           .Text("catg", "<Edge>")
                                           .Text("name", "Glow")
                                           .Text("mach", "GlowMain", 8)
                                           .Bytes();
    SPiPLEntry entry;
    ASSERT_EQ(pipl::ReadEntry(bytes.data(), bytes.size(), entry), 0);
    EXPECT_EQ(entry.nModes, (1u << 1) | (1u << 3)); // gray (mode 1) and RGB (mode 3)
    EXPECT_EQ(entry.aCases[12], 3);
    EXPECT_EQ(entry.sCategory.Utf8(), "[Edge]");
    EXPECT_EQ(entry.sName.Utf8(), "Glow");
}

TEST(IncompatibleList, MarksOnlyWellFormedLines)
{
    const std::string text = "// comment|a|b\n"
                             "  macOSx | Blur | Soft  \r\n"
                             "MACOSX|Two|fields|extra\n"
                             "WINDOWS|Blur|Hard\n"
                             "MACOSX|Only\n"
                             "MACOSX||Empty\n"
                             "x\n";
    const std::vector<uint8_t> eight(text.begin(), text.end());
    std::vector<uint8_t> sixteen = {0xFF, 0xFE};
    for (char c : text)
        sixteen.insert(sixteen.end(), {uint8_t(c), 0});
    for (const std::vector<uint8_t>* bytes : {&eight, static_cast<const std::vector<uint8_t>*>(&sixteen)}) {
        const std::vector<gCString> keys = pipl::ReadIncompatibleKeys(bytes->data(), bytes->size());
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].Utf8(), "BLUR|SOFT");
    }
    EXPECT_EQ(pipl::IncompatibleKey(Text(" blur"), Text("Soft ")).Utf8(), "BLUR|SOFT");
}

// --- The image buffer ---

TEST(PluginImageBuffer, SizesRowsAndSamplesWithZeroOutside)
{
    CPSFilterImageBuffer buffer;
    ASSERT_EQ(buffer.SetSize(5, 2, 3, 1, 2), kErrNone);
    EXPECT_EQ(buffer.m_nRowBytes, 16);
    buffer.SetActiveArea(gCRect{-3, -2, 500, 400});
    EXPECT_EQ(buffer.m_rcActive.right, 5);
    EXPECT_EQ(buffer.m_rcActive.bottom, 2);
    EXPECT_EQ(buffer.SetSize(-1, 2, 1, 1, 0), kErrBadParam);
    EXPECT_EQ(buffer.SetSize(1 << 30, 1 << 30, 4, 2, 3), kErrOutOfMemory);

    ASSERT_EQ(buffer.SetSize(4, 1, 1, 1, 0), kErrNone);
    for (int i = 0; i < 4; ++i)
        buffer.m_pData[i] = uint8_t(100 + i * 50); // 100 150 200 250
    EXPECT_EQ(buffer.SubSample(0, 0), 100);
    EXPECT_EQ(buffer.SubSample(-32768, 0), 50);           // half of 0 and the first
    EXPECT_EQ(buffer.SubSample(3 * 65536 + 32768, 0), 125); // half of the last and 0
    EXPECT_EQ(buffer.SubSample(-2 * 65536, 0), 0);
    EXPECT_EQ(buffer.SubSample(4 * 65536, 0), 0);
    buffer.Reset();
    EXPECT_EQ(buffer.m_pData, nullptr);
    EXPECT_EQ(buffer.m_nMode, CPSFilterImageBuffer::eGrey8);
}

// --- A plug-in's preview ---

TEST(PluginPreview, ReadsTheMapAndLaysItOverChecks)
{
    uint8_t grey[] = {0, 200};
    uint8_t rgb[] = {10, 20, 30};
    uint8_t black[] = {0, 0, 0};
    uint8_t full[] = {255}, half[] = {128};
    PSPixelMask inverted{nullptr, full, 1, 1, 4}, halfMask{nullptr, half, 1, 1, 0};
    PSPixelOverlay red{nullptr, full, 1, 1, 255, 0, 0, 255, 1};
    const auto map = [](int32_t mode, void* pixels, int32_t w, int32_t colBytes) {
        return PSPixelMap{1, VRect{0, 0, 1, w}, mode, w * colBytes, colBytes, 1, pixels, nullptr, nullptr, 0, 0,
                          nullptr, 0};
    };
    PSPixelMap transparent = map(plugInModeRGBColor, black, 1, 3);
    transparent.masks = &inverted;
    PSPixelMap shaded = map(plugInModeRGBColor, black, 1, 3);
    shaded.masks = &halfMask;
    PSPixelMap overlaid = map(plugInModeRGBColor, black, 1, 3);
    overlaid.version = 2;
    overlaid.pixelOverlays = &red;
    PSPixelMap oldOverlay = overlaid;
    oldOverlay.version = 1;
    const struct {
        const char* what;
        PSPixelMap map;
        int32_t column;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"grey", map(plugInModeGrayScale, grey, 2, 1), 0, {0xFF000000u, 0xFFC8C8C8u}},
        {"colour", map(plugInModeRGBColor, rgb, 1, 3), 0, {0xFF0A141Eu}},
        {"no alpha: the light check", transparent, 0, {0xFFE0E0E0u}},
        {"no alpha: the dark check", transparent, 4, {0xFFF0F0F0u}},
        {"half alpha", shaded, 0, {0xFF707070u}},
        {"a full overlay", overlaid, 0, {0xFFFF0000u}},
        {"an overlay of an old map", oldOverlay, 0, {0xFF000000u}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> out;
        ASSERT_TRUE(pluginpreview::Compose(c.map, c.map.bounds, 0, c.column, out)) << c.what;
        EXPECT_EQ(out, c.pixels) << c.what;
    }
    std::vector<uint32_t> out;
    const PSPixelMap small = map(plugInModeRGBColor, rgb, 1, 3);
    EXPECT_FALSE(pluginpreview::Compose(small, VRect{0, 0, 1, 2}, 0, 0, out)) << "a rectangle beyond the map";
    EXPECT_FALSE(pluginpreview::Compose(map(2, rgb, 1, 3), small.bounds, 0, 0, out)) << "an indexed map";
}

// --- Scanning and running ---

// The backbone of the tests: the layers' filter messages go to the
// painting, the filter ids to the host, the current colour is a fixed one.
class CForward : public gCCmdTarget {
public:
    CForward(CCanvas& canvas, Host& host) : m_Canvas(canvas), m_Host(host) {}
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        const uint32_t u = uint32_t(id);
        if (u >= 0xFF0010EAu && u <= 0xFF0010EEu)
            return m_Canvas.LayerManager().ProcessData(id, data, size, set);
        if (u >= 0xFF0010E1u && u <= 0xFF0010E9u)
            return m_Host.ProcessData(id, data, size, set);
        if (u == 0xFF001196u && !set && data)
            *static_cast<uint32_t*>(const_cast<void*>(data)) = 0xFF7F1020u;
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;

private:
    CCanvas& m_Canvas;
    Host& m_Host;
};

class FilterRun : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 20;

    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        ASSERT_EQ(m_Undo.Initialise(kSide, kSide, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
        CPaintCell* cells = Layer0().m_Cells.GetTile(0, 0)->Cells();
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                cells[y * CPaintCellMap::kTileSide + x] = CPaintCell{0xFF204060u, 0, 0, 0};
        m_Host.SetPluginFolders(Text(std::string(PICTOVA_BUILD_ROOT) + "/test-plugins"), Text(std::string(PICTOVA_BUILD_ROOT) + "/Resources/Plug-ins"));
        gCCmdTarget::SetBackboneModule(&m_Forward);
        // The tests' own hold on the probe keeps its log alive between runs.
        m_pProbe = platform::OpenModule(std::string(PICTOVA_BUILD_ROOT) + "/test-plugins/Probe.so");
        ASSERT_NE(m_pProbe, nullptr);
        // The probe may stay loaded from an earlier test: its log starts empty.
        (void)Selectors();
        Probe<int32_t>("ProbeParametersSeen") = 0;
        ASSERT_EQ(m_Host.ScanDirectories(), kErrNone);
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(nullptr);
        platform::CloseModule(m_pProbe);
    }

    CLayer& Layer0() { return *dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0)); }
    uint32_t Colour(int32_t x, int32_t y)
    {
        return Layer0().m_Cells.GetTile(0, 1)->Cells()[y * CPaintCellMap::kTileSide + x].m_nColour;
    }
    int32_t IdOf(const std::string& name)
    {
        for (const auto& category : m_Host.Categories())
            for (const auto& filter : category->m_aFilters)
                if (filter->m_sName.Utf8() == name)
                    return filter->m_nID;
        return -2;
    }
    template <typename T> T& Probe(const char* name)
    {
        return *static_cast<T*>(platform::ModuleSymbol(m_pProbe, name));
    }
    std::vector<int16_t> Selectors()
    {
        const int32_t n = Probe<int32_t>("ProbeSelectorCount");
        const int16_t* s = &Probe<int16_t>("ProbeSelectors");
        Probe<int32_t>("ProbeSelectorCount") = 0;
        return std::vector<int16_t>(s, s + n);
    }
    int Apply(int32_t id, int32_t selection = 0)
    {
        CPluginFilterStartInfo start;
        start.nFilterID = id;
        start.fSelectionPresent = selection;
        return m_Host.ProcessData(Host::kDataApply, &start, sizeof start, 1);
    }
    std::vector<int32_t> Answers(size_t n)
    {
        const int32_t* a = &Probe<int32_t>("ProbeAnswers");
        return std::vector<int32_t>(a, a + n);
    }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
    Host m_Host;
    CForward m_Forward{m_Canvas, m_Host};
    void* m_pProbe = nullptr;
};

TEST_F(FilterRun, ScanFindsEachFileOnceByCategoryForTheMenus)
{
    int32_t categories = 0;
    ASSERT_EQ(m_Host.ProcessData(Host::kDataCategoryCount, &categories, sizeof categories, 0), kErrNone);
    ASSERT_EQ(categories, 2);
    SFilterCategoryAt probe;
    ASSERT_EQ(m_Host.ProcessData(Host::kDataCategoryAt, &probe, sizeof probe, 0), kErrNone);
    EXPECT_EQ(probe.sName.Utf8(), "Probe");
    EXPECT_EQ(probe.nCount, 9);
    SFilterAt filter;
    filter.nCategory = 1;
    ASSERT_EQ(m_Host.ProcessData(Host::kDataFilterAt, &filter, sizeof filter, 0), kErrNone);
    EXPECT_EQ(filter.sName.Utf8(), "Invert");
    EXPECT_GT(filter.nID, 0);
    EXPECT_EQ(IdOf("Throw"), IdOf("Operations") + 2) << "the nameless list between them used up an id";
    // A second scan registers nothing again; the last filter is forgotten.
    ASSERT_EQ(m_Host.ProcessData(Host::kDataScan, nullptr, 0, 1), kErrNone);
    ASSERT_EQ(m_Host.Categories()[0]->m_aFilters.size(), 9u);
    CPluginFilterStartInfo last;
    last.nFilterID = 5;
    ASSERT_EQ(m_Host.ProcessData(Host::kDataApply, &last, sizeof last, 0), kErrNone);
    EXPECT_EQ(last.nFilterID, -1);
    // Repeating before any filter ran does nothing.
    EXPECT_EQ(Apply(-1), kErrNone);
    EXPECT_TRUE(Selectors().empty());
}

// What a scan of a plug-in folder takes: files nine folders deep but not
// ten, each real file once (a link to a file of the folder, or a name that
// differs only in case, is the same plug-in), nothing that links out of
// the folder and nothing others may write.
TEST(FilterHostScan, TakesEachFileOnceFromInsideTheFolderOnly)
{
    namespace fs = std::filesystem;
    ScratchFolder outside, root;
    const fs::path invert = std::string(PICTOVA_BUILD_ROOT) + "/Resources/Plug-ins/Invert.so";
    const auto place = [&](const std::string& relative) {
        fs::create_directories(fs::path(root / relative).parent_path());
        fs::copy_file(invert, root / relative);
    };
    place("Invert.so");
    place("INVERT.so");
    place("1/2/3/4/5/6/7/8/9/Deep.so");
    place("1/2/3/4/5/6/7/8/9/10/Deeper.so");
    place("Open.so");
    fs::permissions(root / "Open.so", fs::perms::others_write, fs::perm_options::add);
    fs::copy_file(invert, outside / "Invert.so");
    fs::create_symlink(root / "Invert.so", root / "Link.so");
    fs::create_symlink(outside / "Invert.so", root / "Outside.so");
    Host host;
    host.SetPluginFolders(Text(root.Path()), Text(""));
    ASSERT_EQ(host.ScanDirectories(), kErrNone);
    ASSERT_EQ(host.Categories().size(), 1u);
    std::vector<std::string> files;
    for (const auto& filter : host.Categories()[0]->m_aFilters)
        files.push_back(fs::path(host.DLL(filter->m_nDLLIndex)->Path().Utf8()).filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Deep.so", "INVERT.so"}));
}

// The scan at start-up waits for the interface; the menus scan otherwise.
TEST(FilterHostStart, ScansOnceTheInterfaceIsThere)
{
    class CInterface : public gCCmdTarget {
    } ui;
    for (gCCmdTarget* module : {static_cast<gCCmdTarget*>(nullptr), static_cast<gCCmdTarget*>(&ui)}) {
        gCCmdTarget::SetUIModule(module);
        Host host;
        host.SetPluginFolders(Text(std::string(PICTOVA_BUILD_ROOT) + "/test-plugins"), Text(std::string(PICTOVA_BUILD_ROOT) + "/Resources/Plug-ins"));
        EXPECT_EQ(host.SetupManager(), kErrNone);
        EXPECT_EQ(host.Scanned(), module != nullptr);
        EXPECT_EQ(host.Categories().size(), module ? 2u : 0u);
    }
    gCCmdTarget::SetUIModule(nullptr);
}

TEST_F(FilterRun, SelectorsOutcomesAndTheLayer)
{
    const uint32_t before = Colour(3, 4);
    const struct {
        const char* name;
        std::vector<int16_t> selectors;
        bool changed;
        const char* alert; // "" when nothing is shown
    } cases[] = {
        {"Cancel", {1}, false, ""},
        {"BadPlanes", {1, 2, 3, 5}, false, "Bad parameter has been passed."},
        {"Error", {1, 2, 3}, false, "An error occurred on attempting to read/write data from/to a file stream.\nProbe broke"},
        {"NoRects", {1, 2, 3, 5}, false, ""},
        {"Fill", {1, 2, 3, 4, 5}, true, ""},
    };
    for (const auto& c : cases) {
        const size_t alerts = m_pDesktop->Alerts().size();
        EXPECT_EQ(Apply(IdOf(c.name)), kErrNone) << c.name;
        EXPECT_EQ(Selectors(), c.selectors) << c.name;
        EXPECT_EQ(Colour(3, 4) != before, c.changed) << c.name;
        if (*c.alert) {
            ASSERT_EQ(m_pDesktop->Alerts().size(), alerts + 1) << c.name;
            EXPECT_EQ(m_pDesktop->Alerts().back().message, c.alert);
        } else {
            EXPECT_EQ(m_pDesktop->Alerts().size(), alerts) << c.name;
        }
    }
    // The fill wrote the current colour's red into the red channel.
    EXPECT_EQ((Colour(3, 4) >> 16) & 0xFF, 0x7Fu);
    // A repeat skips the parameters and keeps the plug-in's parameters;
    // the next fresh run of the same filter hands them back.
    EXPECT_EQ(Apply(-1), kErrNone);
    EXPECT_EQ(Selectors(), (std::vector<int16_t>{2, 3, 4, 5}));
    EXPECT_EQ(Apply(IdOf("Fill")), kErrNone);
    EXPECT_EQ(Probe<int32_t>("ProbeParametersSeen"), 1);
    EXPECT_EQ(Apply(12345), kErrBadParam);
}

// Escape held, or a press of it waiting in the queue (where the desktop
// keeps it while the progress holds the user's input back), stops the run
// at its first progress; the press is taken.
TEST_F(FilterRun, EscapeDuringProgressKeepsTheLayer)
{
    const uint32_t before = Colour(0, 0);
    for (const bool held : {true, false}) {
        if (held)
            m_pDesktop->Input().SetKey(9, 27, true);
        else
            m_pDesktop->QueueKeyPress(0x1B);
        EXPECT_EQ(Apply(IdOf("Abort")), kErrNone) << held;
        m_pDesktop->Input().SetKey(9, 27, false);
        EXPECT_EQ(Selectors(), (std::vector<int16_t>{1, 2, 3, 4, 5})) << held;
        EXPECT_EQ(Answers(1)[0], 0) << "the preview was refused";
        EXPECT_TRUE(m_pDesktop->QueuedKeyPresses().empty()) << held;
        EXPECT_EQ(Colour(0, 0), before) << held;
        EXPECT_FALSE(m_Undo.CanUndo()) << held;
    }
}

// A plug-in that throws out of its call loses its result, is reported as a
// failure and does not become the filter to repeat.
TEST_F(FilterRun, AThrowingPlugInLeavesTheLayerAndIsNotRepeated)
{
    const uint32_t before = Colour(0, 0);
    EXPECT_EQ(Apply(IdOf("Throw")), kErrGeneric);
    EXPECT_EQ(Selectors(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(Colour(0, 0), before);
    EXPECT_FALSE(m_Undo.CanUndo());
    EXPECT_EQ(m_Host.LastFilterID(), -1);
    EXPECT_EQ(CPSFilter::Current(), nullptr);
    // The host runs filters again afterwards.
    EXPECT_EQ(Apply(IdOf("Fill")), kErrNone);
    EXPECT_EQ(Selectors(), (std::vector<int16_t>{1, 2, 3, 4, 5}));
}

// The pixel operations of the channel ports, on the probe's scratch
// channels, with the left half of the painting's first columns selected.
TEST_F(FilterRun, ChannelOperationsBlurFillThroughAMaskAndReadTheSelection)
{
    CImage16* mask = m_Canvas.MaskImage();
    ASSERT_NE(mask, nullptr);
    void* bits = nullptr;
    ASSERT_EQ(mask->Lock(bits), kErrNone);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + int64_t(y) * mask->SW())[x] =
                x < 4 ? 0 : 0xFFFF; // 0 selects
    m_Canvas.m_fHasSelectionMask = 1;
    ASSERT_EQ(Apply(IdOf("Operations"), 1), kErrNone);
    const std::vector<int32_t> expected = {
        0, 1, 1,      // a blur of radius 1 spreads the bright pixel
        kErrBadParam, // a blur without its radius
        kErrBadParam, // an operation of another name
        0, 200, 101, 0, // 200 set through mask values 255, 128 and 0
        0, 255, 0,    // the selection copied: selected, not selected
        -1,
    };
    EXPECT_EQ(Answers(expected.size()), expected);
}

TEST_F(FilterRun, SuitesAnswerAndRefuseWhatTheyMust)
{
    ASSERT_EQ(Apply(IdOf("Suites")), kErrNone);
    const int32_t* a = &Probe<int32_t>("ProbeAnswers");
    const std::vector<int32_t> answers(a, a + 23);
    const std::vector<int32_t> expected = {
        0,                     // the channel ports suite, by name in any case
        kSPSuiteNotFoundError, // the buffer suite of a version too new
        1,                     // ... clears the out
        kSPHostMissingError,   // no out
        kSPBadParameterError,  // level 2
        0,                     // reading the red channel
        0x20,                  // ... its first sample
        kSPBadParameterError,  // 12 column bits
        kSPBadParameterError,  // writing a merged (read-only) channel
        kSPBadParameterError,  // a port that is none
        kSPUnimplementedError, // copy on write
        0, 0, 0, 200,          // a scratch channel: made, written, read back
        0, 0,                  // disposed, and again (nothing left)
        0,                     // a string from a tag
        kSPBufferTooSmallError, // into 4 units
        0, 'I', 0,             // into 16: "Inverted"
        1,                     // names equal ignoring case
    };
    EXPECT_EQ(answers, expected);
}

TEST_F(FilterRun, InvertIsOneUndoStep)
{
    const uint32_t before = Colour(5, 6);
    Layer0().m_sName = Text("Sky");
    ASSERT_EQ(Apply(IdOf("Invert")), kErrNone);
    // The plug-in was shown the painting's layers by name.
    const auto& layers = SFilterRunState::Get().layers;
    ASSERT_EQ(int32_t(layers.size()), m_Canvas.LayerManager().LayerCount());
    EXPECT_EQ(std::u16string(layers[0]->unicodeName), u"Sky");
    EXPECT_EQ(layers[0]->isPixelLayer, 1);
    EXPECT_EQ(Colour(5, 6) & 0xFFFFFFu, 0xDFBF9Fu);
    ASSERT_TRUE(m_Undo.CanUndo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Colour(5, 6), before);
}

} // namespace
