// Adjustments applied while a script records are written as
// "LayerAdjustment" event lines; playing the script applies them again to
// another copy of the painting, cell for cell. Damaged lines stop the
// player with its error or leave the painting alone, never worse.
#include "AdjustFixture.h"
#include "filters/CBlurDlg.h"
#include "filters/CContrastDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include "script/ScriptTestKit.h"
#include "support/ScratchFolder.h"
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kW = 40, kH = 30;

// A painting with its undo and an adjustment pane of each kind on it.
struct SPainting {
    explicit SPainting(CPV3Renderer& renderer)
    {
        canvas.SetRenderer(&renderer);
        EXPECT_EQ(NewPainting(canvas, kW, kH), kErrNone);
        canvas.m_fLighting = 0;
        EXPECT_EQ(undo.Initialise(kW, kH, &canvas), kErrNone);
        canvas.SetUndo(&undo);
        // A half-clear red square with an opaque blue bar through it.
        for (int32_t y = 4; y < 24; ++y)
            for (int32_t x = 6; x < 30; ++x)
                *cellaccess::At(Layer().m_Cells, x, y, 1) =
                    CPaintCell{x >= 14 && x < 18 ? 0xFF2030E0u : 0x80E02010u, 5, 0, 0};
    }
    CLayer& Layer() { return *dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0)); }
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> all;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                all.push_back(cellaccess::Read(Layer().m_Cells, x, y));
        return all;
    }
    // Every pane hears the data, as the interface offers it to its panes.
    void Deliver(int id, const void* data, int64_t value, int set)
    {
        (void)blur.Deliver(id, data, value, set);
        (void)noise.Deliver(id, data, value, set);
        (void)contrast.Deliver(id, data, value, set);
        (void)unmatte.Deliver(id, data, value, set);
    }

    CCanvas canvas;
    CHFMUndoManager undo;
    CTestPane<CBlurDlg> blur{canvas};
    CTestPane<CSimpleNoiseDialog> noise{canvas};
    CTestPane<CContrastDlg> contrast{canvas};
    CTestPane<CUnMatteDlg> unmatte{canvas};
};

// The backbone: what is sent goes on to the panes of the painting in use.
class CPaintingRouter : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t value, int set) override
    {
        if (m_pPainting && set)
            m_pPainting->Deliver(id, data, value, set);
        return 0;
    }
    using gCCmdTarget::ProcessData;
    SPainting* m_pPainting = nullptr;
};

class AdjustScriptTest : public scripttest::ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Router);
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    std::unique_ptr<SPainting> Painting()
    {
        m_Router.m_pPainting = nullptr;
        auto painting = std::make_unique<SPainting>(m_Renderer);
        m_Router.m_pPainting = painting.get();
        return painting;
    }
    // Opens the pane on layer 0 without a preview and accepts.
    template <class TPane> static int Accept(TPane& pane)
    {
        if (const int rc = pane.PrepareCommonShow(0, 0))
            return rc;
        return pane.ProcessOK();
    }
    // The painting after the blur pane accepted the radius.
    std::vector<CPaintCell> Blurred(float radius)
    {
        std::unique_ptr<SPainting> painting = Painting();
        painting->blur.SetRadius(radius);
        EXPECT_EQ(Accept(painting->blur), kErrNone);
        return painting->Cells();
    }
    // Plays the event line on the painting; whether the script ran to its end.
    bool PlayLine(SPainting& painting, const std::string& rest)
    {
        m_Router.m_pPainting = &painting;
        scripttest::Messages().clear();
        EXPECT_EQ(Load("Wait: 0\tEvType: Command\tCommandID: LayerAdjustment" + rest + "\nflag global_done = true;\n"),
                  0);
        Run();
        return Global(u"global_done") != nullptr;
    }

    CPV3Renderer m_Renderer;
    CPaintingRouter m_Router;
    gCCmdTarget* m_pSavedBackbone = nullptr;
    SingleThreaded m_SingleThreaded;
    ScratchFolder m_Folder;
};

TEST_F(AdjustScriptTest, RecordedBlurAndNoiseReplayIntoTheSameCells)
{
    std::unique_ptr<SPainting> recorded = Painting();
    const std::vector<CPaintCell> original = recorded->Cells();
    CScriptManager recorder;
    ASSERT_EQ(recorder.StartRecording(0, 0), 0);
    recorded->blur.SetRadius(4.37f);
    ASSERT_EQ(Accept(recorded->blur), kErrNone);
    recorded->noise.SetInfo(0.6f, 1, 0);
    recorded->noise.SetSeed(0xBEEF1234u);
    ASSERT_EQ(Accept(recorded->noise), kErrNone);
    const std::vector<std::u16string> lines = scripttest::RecordedLines(recorder);
    ASSERT_GE(lines.size(), 2u);
    auto fields = [](const std::u16string& line) { return line.substr(line.find(u"\tCommandID:")); };
    EXPECT_EQ(fields(lines[lines.size() - 2]),
              u"\tCommandID: LayerAdjustment\tID: 0x000000002\tIdx: 0\tBlur Radius: 4.37");
    EXPECT_EQ(fields(lines.back()), u"\tCommandID: LayerAdjustment\tID: 0x000000003\tIdx: 0\tAmount: 0.6"
                                    u"\tGaussian: YES\tMonochrome: NO\tSeed: 0x0BEEF1234");

    const std::string path = m_Folder / "adjusted.pvscript";
    const gCString file = ScriptString(std::u16string(path.begin(), path.end()));
    ASSERT_EQ(recorder.SaveScript(&file), 0);
    std::unique_ptr<SPainting> replayed = Painting();
    ASSERT_EQ(m_Manager.LoadScript(0, 0, &file), 0);
    ASSERT_EQ(m_Manager.Play(0), 0);
    Run();
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptStopped);
    EXPECT_TRUE(scripttest::Messages().empty()) << scripttest::Messages().front().text;
    EXPECT_NE(replayed->Cells(), original) << "nothing was replayed";
    EXPECT_EQ(replayed->Cells(), recorded->Cells());
    EXPECT_EQ(scripttest::RecordedLines(m_Manager).size(), 0u) << "a played adjustment records nothing";
}

TEST_F(AdjustScriptTest, PlayedBlurLinesTakeTheirRadiusOrTheDefault)
{
    struct SCase {
        const char* rest;
        float radius; // the radius the line applies; -1: the painting stays as it was
        bool runsOn;  // the player goes on to the script's end
    };
    const SCase cases[] = {
        {"\tID: 0x000000002\tIdx: 0\tBlur Radius: 2.5", 2.5f, true},
        {"\tID: 0x000000002\tIdx: 0", 4, true},
        {"\tID: 0x000000002", 4, true}, // the active layer
        {"\tID: 0x000000002\tIdx: 0\tBlur Radius: 1e-05", 1e-05f, true},
        {"\tID: 0x000000002\tIdx: 0\tBlur Radius: (1 + 2)", 3, true},
        {"\tID: 0x000000002\tIdx: 0\tBlur Radius: 1e+09", 100, true}, // kept to the slider's range
        {"\tID: 0x000000002\tIdx: 0\tBlur Radius: (1 +", -1, true},
        {"\tID: 0x000000002\tIdx: 7\tBlur Radius: 2", -1, true},
        {"\tID: 0x000000002\tIdx: -3\tBlur Radius: 2", -1, true},
        {"\tIdx: 0\tBlur Radius: 2", -1, true},
        {"\tID: 0x000000009\tIdx: 0\tBlur Radius: 2", -1, true},
        {"\tID: (2\tIdx: 0\tBlur Radius: 2", -1, false},
        {"\tID: 0x000000002\tIdx: (0\tBlur Radius: 2", -1, false},
    };
    std::unique_ptr<SPainting> untouched = Painting();
    const std::vector<CPaintCell> original = untouched->Cells();
    for (const SCase& c : cases) {
        const std::vector<CPaintCell> expected = c.radius < 0 ? original : Blurred(c.radius);
        std::unique_ptr<SPainting> played = Painting();
        EXPECT_EQ(PlayLine(*played, c.rest), c.runsOn) << c.rest;
        EXPECT_EQ(scripttest::Messages().empty(), c.runsOn) << c.rest;
        EXPECT_EQ(played->Cells(), expected) << c.rest;
    }
}

// Each kind's line, played, adjusts as its pane does with the same values.
TEST_F(AdjustScriptTest, EachKindsLineAppliesItsFieldsAndItsStartValues)
{
    struct SCase {
        const char* rest;
        void (*set)(SPainting&); // the same adjustment through the pane
        int (*accept)(SPainting&);
    };
    const SCase cases[] = {
        {"\tID: 0x000000000\tIdx: 0\tContrast: -0.5\tBrightness: 0.25\tSaturation: 0.1\tHue Shift: 0.3"
         "\tFlatten: NO\tColourize: NO",
         [](SPainting& p) { p.contrast.SetParams({-0.5f, 0.25f, 0.1f, 0.3f, 0, 0}); },
         [](SPainting& p) { return Accept(p.contrast); }},
        {"\tID: 0x000000000\tIdx: 0\tBrightness: -1\tFlatten: YES",
         [](SPainting& p) {
             p.contrast.SetParams({0, -1, 0, 0, 0, 0});
             p.contrast.SetFlatten(1);
         },
         [](SPainting& p) { return Accept(p.contrast); }},
        // Only the amount: uniform monochrome noise with the pane's seed.
        {"\tID: 0x000000003\tIdx: 0\tAmount: 1.5", [](SPainting& p) { p.noise.SetInfo(1.5f, 0, 1); },
         [](SPainting& p) { return Accept(p.noise); }},
        // The matte is made opaque; a fore colour without alpha is none.
        {"\tID: 0x000000008\tIdx: 0\tMatteColour: 0x000E02010\tForeColour: 0x000FFFFFF",
         [](SPainting& p) {
             p.unmatte.SetMatteColour(CPixel(0xFFE02010u), 0, 0);
             p.unmatte.SetMatteColour(CPixel(0u), 1, 0);
         },
         [](SPainting& p) { return Accept(p.unmatte); }},
        {"\tID: 0x000000008\tIdx: 0\tMatteColour: 0x0FF2030E0\tForeColour: 0x0FF000000",
         [](SPainting& p) {
             p.unmatte.SetMatteColour(CPixel(0xFF2030E0u), 0, 0);
             p.unmatte.SetMatteColour(CPixel(0xFF000000u), 1, 0);
         },
         [](SPainting& p) { return Accept(p.unmatte); }},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<SPainting> direct = Painting();
        const std::vector<CPaintCell> original = direct->Cells();
        c.set(*direct);
        ASSERT_EQ(c.accept(*direct), kErrNone) << c.rest;
        std::unique_ptr<SPainting> played = Painting();
        EXPECT_TRUE(PlayLine(*played, c.rest)) << c.rest;
        EXPECT_NE(direct->Cells(), original) << c.rest << ": the case adjusts nothing";
        EXPECT_EQ(played->Cells(), direct->Cells()) << c.rest;
    }
}

} // namespace
