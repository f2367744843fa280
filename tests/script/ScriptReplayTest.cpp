// Strokes painted through a tool while a script records replay into a new
// painting as the very same cells, for each tool and size of a table, and
// moved by the playback transform they land moved.
#include "ScriptTestKit.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "brushes/CAirBrushNew.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CInkPen.h"
#include "brushes/COilPaintNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CPaletteKnifeNew.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
#include "brushes/CSmudgeNew.h"
#include "brushes/CTubeNew.h"
#include "brushes/CWaterColour.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerManager.h"
#include "canvas/CPressNavs.h"
#include "cells/CPaintCellNav.h"
#include "script/CScriptEvents.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using scripttest::ScriptTest;

// Paints two strokes through a tool while a script manager records, saves the recording, plays it
// into another painting and compares the two paintings cell by cell or by the box of painted
// cells. PaintLive and Replay share the bus, which hands out raw pointers to the current tool and
// painting, so both must point at living objects before a stroke or a playback begins. UseTool
// keeps the maker and size from which Replay builds a tool of its own. Recordings share one file
// name in the scratch folder, so one must be replayed before the next is saved.
constexpr int32_t kSide = 200;

// The backbone as the stroke replay asks it: the current tool and the painting.
class CPaintingBus : public gCCmdTarget {
public:
    // The caller passes the address of its own pointer as data, and the answer is written there,
    // hence the const_cast. Setting, a null data or another id leaves the caller's pointer as it
    // was, and the return value is 0 either way.
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (set || !data)
            return 0;
        if (id == int(0xFF001113))
            *static_cast<CBackboneTool**>(const_cast<void*>(data)) = m_pTool;
        else if (id == int(0xFF00114C))
            *static_cast<CCanvas**>(const_cast<void*>(data)) = m_pCanvas;
        return 0;
    }
    CBackboneTool* m_pTool = nullptr;
    CCanvas* m_pCanvas = nullptr;
};

using ToolMaker = std::unique_ptr<CToolBase> (*)();

// Turns a tool class into a plain function that fits ToolMaker, so that a table row can name a
// tool without building it.
template <class T> std::unique_ptr<CToolBase> Make()
{
    return std::make_unique<T>();
}

class ScriptReplayTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        // Saved after the base class's SetUp, so TearDown gives back what the base had installed
        // before the base's own TearDown runs.
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Bus);
        UseTool([] { return std::unique_ptr<CToolBase>(new COilPaintNew); }, 0.04f);
    }
    // Paints with a fresh tool of the kind at the size; the replay starts
    // from another fresh one, as the recording's was.
    void UseTool(ToolMaker make, float size)
    {
        // The maker and the size must be stored before Fresh reads them. Assigning m_pTool
        // destroys the previous tool, so the bus, which holds a raw pointer, has to be given the
        // new one at once.
        m_Make = make;
        m_rSize = size;
        m_pTool = Fresh();
        m_Bus.m_pTool = m_pTool.get();
    }
    std::unique_ptr<CToolBase> Fresh() const
    {
        std::unique_ptr<CToolBase> tool = m_Make();
        tool->SetToolSize(m_rSize);
        return tool;
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    static std::unique_ptr<CCanvas> Painting()
    {
        auto canvas = std::make_unique<CCanvas>();
        CProjectInfo project;
        project.m_nWidth = project.m_nHeight = kSide;
        // EXPECT, since an ASSERT returns without a value and so cannot stand in a function that
        // returns one.
        EXPECT_EQ(canvas->CreateProject(&project), 0);
        return canvas;
    }
    static CToolBase::CStrokePoint Sample(int i)
    {
        // Over the 50 samples x runs from 40 to 152.7 and y swings between about 35 and 85. The
        // third value climbs from 0.5 to 0.89 and falls back to 0.5 at sample 40, so a replay has
        // to follow a jump as well as a slope.
        return {40.0f + 2.3f * float(i), 60.0f + 25.0f * std::sin(float(i) * 0.15f), 0.5f + 0.01f * float(i % 40)};
    }
    // Two strokes painted as a user paints them, while m_Manager records.
    void PaintLive(CCanvas& canvas)
    {
        m_Bus.m_pCanvas = &canvas;
        // The second stroke lies 50 cells lower, at y from about 85 to 135. The same tool paints
        // both, so whatever it carries from one stroke into the next must come out alike in the
        // replay, which also uses one tool throughout.
        for (int stroke = 0; stroke < 2; ++stroke) {
            int rc = 0;
            CLayer* layer = canvas.LayerForStroke(*m_pTool, rc);
            ASSERT_NE(layer, nullptr);
            CPressNavs navs;
            ASSERT_EQ(navs.Build(canvas, *layer), 0);
            CTabletPoint pt = Sample(0).ToTablet();
            pt.y += 50.0f * float(stroke);
            ASSERT_EQ(m_pTool->ToolDown(&canvas, navs.Navs(), pt), 0);
            for (int i = 1; i < 50; ++i) {
                pt = Sample(i).ToTablet();
                pt.y += 50.0f * float(stroke);
                ASSERT_EQ(m_pTool->ToolMove(&canvas, navs.Navs(), pt, 0), 0);
            }
            // pt still holds sample 49, so the stroke is lifted where its last move ended.
            ASSERT_EQ(m_pTool->ToolUp(&canvas, navs.Navs(), pt), 0);
        }
    }
    // The recording saved and played on the painting, with the transform's offset.
    void Replay(CCanvas& canvas, float dx, float dy, float scale = 1, float rotation = 0, CScriptManager* recorder = nullptr)
    {
        CScriptManager& recording = recorder ? *recorder : m_Manager;
        const std::string path = m_Folder / "strokes.pvscript";
        const gCString file = ScriptString(std::u16string(path.begin(), path.end()));
        // A recorder that is no longer recording is not saved again: the file from the earlier
        // call is played, which lets a test replay one recording several times with different
        // transforms.
        if (recording.State() == CScriptManager::eScriptRecording) {
            ASSERT_EQ(recording.SaveScript(&file), 0);
        }
        m_Bus.m_pCanvas = &canvas;
        // A tool that has already painted could carry state from its strokes, so the playback gets
        // an unused one of the same kind and size. The bus is pointed back at m_pTool below,
        // before this one is destroyed on return.
        const std::unique_ptr<CToolBase> tool = Fresh();
        m_Bus.m_pTool = tool.get();
        CScriptManager player;
        ASSERT_EQ(player.LoadScript(0, 0, &file), 0);
        ASSERT_EQ(player.Play(0), 0);
        // Events() is taken by reference, so these writes reach the player itself. They are made
        // after Play and before the first Heartbeat. With scale 1 and no rotation the centre has
        // no effect, and the strokes are just shifted by dx and dy.
        SScriptTransform& transform = player.Events().transform;
        transform.rOffsetX = dx;
        transform.rOffsetY = dy;
        transform.rScaleX = transform.rScaleY = scale;
        transform.rRotation = rotation;
        transform.rCentreX = transform.rCentreY = kSide / 2;
        // The cap keeps a script that never ends from hanging the test; it then fails at the state
        // check below.
        for (int beat = 0; beat < 10000 && player.State() == CScriptManager::eScriptPlaying; ++beat)
            player.Heartbeat();
        m_Bus.m_pTool = m_pTool.get();
        EXPECT_EQ(player.State(), CScriptManager::eScriptStopped);
        // The text after << is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(scripttest::Messages().empty()) << scripttest::Messages().front().text;
    }
    // Reads from the active layer, and gives a default cell where PeekCell returns none, so
    // callers can compare without testing for null.
    static CPaintCell Cell(CCanvas& canvas, int32_t x, int32_t y)
    {
        auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().ActiveLayer());
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        const CPaintCell* cell = nav.PeekCell(x, y);
        return cell ? *cell : CPaintCell{};
    }
    // How many cells differ between a and b moved by (dx, dy), over the part both hold.
    static int Differences(CCanvas& a, CCanvas& b, int32_t dx, int32_t dy, int& painted)
    {
        int differ = 0;
        painted = 0;
        // dx and dy must not be negative, for the bounds keep just the upper side inside b. With
        // dx = 30, x runs from 0 to 169 and is compared with columns 30 to 199.
        for (int32_t y = 0; y + dy < kSide; ++y)
            for (int32_t x = 0; x + dx < kSide; ++x) {
                const CPaintCell ca = Cell(a, x, y), cb = Cell(b, x + dx, y + dy);
                painted += ca.m_nColour != Cell(b, 0, 0).m_nColour;
                // A cell counts once even if both its colour and its second word differ.
                differ += ca.m_nColour != cb.m_nColour || ca.SecondWord() != cb.SecondWord();
            }
        return differ;
    }

    // The box of the cells that hold paint.
    static gCRect PaintedBox(CCanvas& canvas)
    {
        // The corner cell stands for unpainted canvas, so a stroke must not reach (0, 0) in a
        // painting measured here.
        const CPaintCell blank = Cell(canvas, 0, 0);
        // Starts inside out, so the first painted cell sets all four sides. Right and bottom lie
        // one past the paint: a single cell at (5, 7) gives {5, 7, 6, 8}. Without paint, left
        // stays at 200 and right at 0, which is how the tests tell an empty painting.
        gCRect box{kSide, kSide, 0, 0};
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell cell = Cell(canvas, x, y);
                if (cell.m_nColour != blank.m_nColour || cell.SecondWord() != blank.SecondWord())
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
            }
        return box;
    }

    // Hides the m_Bus of ScriptTest; the tests here need the tool and the painting answered, not a
    // log of what was sent.
    CPaintingBus m_Bus;
    ToolMaker m_Make = nullptr;
    float m_rSize = 0;
    std::unique_ptr<CToolBase> m_pTool;
    gCCmdTarget* m_pSavedBackbone = nullptr;
    ScratchFolder m_Folder;
};

TEST_F(ScriptReplayTest, RecordedStrokesRepaintTheSameCells)
{
    // The knife, the eraser and the smudge work on paint already there: they
    // go over oil strokes that both paintings received alike (a replay).
    struct SCase {
        const char* name;
        ToolMaker make;
        float size;
        bool onPaint = false;
    };
    const SCase cases[] = {
        {"oil, small", Make<COilPaintNew>, 0.04f},
        {"oil, large", Make<COilPaintNew>, 0.2f},
        {"pencil", Make<CPencilNew>, 0.05f},
        {"crayon", Make<CCrayonNew>, 0.1f},
        {"ink pen", Make<CInkPen>, 0.06f},
        {"watercolour", Make<CWaterColour>, 0.1f},
        {"airbrush", Make<CAirBrushNew>, 0.1f},
        {"gloop", Make<CGloopPen>, 0.1f},
        {"glitter", Make<CGlitterGun>, 0.1f},
        {"roller", Make<CPaintRoller>, 0.1f},
        {"tube", Make<CTubeNew>, 0.1f},
        {"felt pen", Make<CPenNew>, 0.1f},
        {"knife", Make<CPaletteKnifeNew>, 0.1f, true},
        {"eraser", Make<CEraserNew>, 0.1f, true},
        {"smudge", Make<CSmudgeNew>, 0.1f, true},
    };
    for (const SCase& c : cases) {
        // One painting is painted live, one by replay, and the third keeps the state from before
        // the tool under test.
        std::unique_ptr<CCanvas> recorded = Painting(), replayed = Painting(), before = Painting();
        if (c.onPaint) {
            UseTool(Make<COilPaintNew>, 0.15f);
            m_Bus.m_pCanvas = recorded.get();
            // The oil is recorded by a manager of its own, which keeps it out of the script of the
            // tool under test. The live painting gets the oil by hand and the other two by replay,
            // so these rows also depend on oil replaying exactly.
            CScriptManager underpaint;
            ASSERT_EQ(underpaint.StartRecording(0, 0), 0) << c.name;
            PaintLive(*recorded);
            Replay(*replayed, 0, 0, 1, 0, &underpaint);
            Replay(*before, 0, 0, 1, 0, &underpaint);
        }
        UseTool(c.make, c.size);
        // The bus still points at the painting of the last replay, which may belong to an earlier
        // row and be gone. It must name the painting to be recorded before the recording starts.
        m_Bus.m_pCanvas = recorded.get();
        CScriptManager recorder;
        ASSERT_EQ(recorder.StartRecording(0, 0), 0) << c.name;
        PaintLive(*recorded);
        Replay(*replayed, 0, 0, 1, 0, &recorder);
        int painted = 0;
        EXPECT_EQ(Differences(*recorded, *replayed, 0, 0, painted), 0) << c.name;
        // Guards against an empty success: two paintings that were both left untouched would pass
        // the check above.
        EXPECT_GT(Differences(*recorded, *before, 0, 0, painted), 100) << c.name << ": the strokes changed no paint";
    }
}

TEST_F(ScriptReplayTest, AMovedReplayPaintsTheStrokesMoved)
{
    std::unique_ptr<CCanvas> recorded = Painting(), moved = Painting();
    // The bus has no painting to give yet; PaintLive sets it afterwards, and the strokes are
    // expected in the recording all the same.
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    PaintLive(*recorded);
    Replay(*moved, 30, 20);
    const gCRect a = PaintedBox(*recorded), b = PaintedBox(*moved);
    // The shifted strokes reach about x = 183 and y = 155, inside the 200 cells, so no side of the
    // box is cut off. One cell of tolerance is left for rounding at the edges.
    ASSERT_LT(a.left, a.right);
    EXPECT_NEAR(b.left, a.left + 30, 1);
    EXPECT_NEAR(b.top, a.top + 20, 1);
    EXPECT_NEAR(b.right, a.right + 30, 1);
    EXPECT_NEAR(b.bottom, a.bottom + 20, 1);
}

// A recording holds the strokes of its own painting only.
TEST_F(ScriptReplayTest, StrokesOnAnotherPaintingAreNotRecorded)
{
    std::unique_ptr<CCanvas> own = Painting(), other = Painting(), replayed = Painting();
    // The recording starts with own on the bus. PaintLive then switches the bus to other, so its
    // strokes belong to a painting the recording did not start on.
    m_Bus.m_pCanvas = own.get();
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    PaintLive(*other);
    m_Manager.Script(u"Nothing"); // so that the recording has something to save
    Replay(*replayed, 0, 0);
    const gCRect box = PaintedBox(*replayed);
    EXPECT_GE(box.left, box.right) << "strokes of another painting were recorded";
}

// Scaled and turned about the painting's centre, the strokes' box moves
// with its middle where the transform puts it.
TEST_F(ScriptReplayTest, ScaledAndTurnedReplaysPlaceTheStrokesByTheTransform)
{
    std::unique_ptr<CCanvas> recorded = Painting();
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    PaintLive(*recorded);
    const gCRect a = PaintedBox(*recorded);
    struct SCase {
        float scale, rotation;
    };
    // Enlarged by 1.5 about the centre, the stroke points still fit: x from about 10 to 179 and y
    // from about 3 to 153.
    for (const SCase& c : {SCase{1.5f, 0}, SCase{1, std::numbers::pi_v<float> / 2}, SCase{0.5f, std::numbers::pi_v<float>}}) {
        std::unique_ptr<CCanvas> replayed = Painting();
        Replay(*replayed, 0, 0, c.scale, c.rotation);
        const gCRect b = PaintedBox(*replayed);
        // The middle of the recorded box, taken about the centre (100, 100).
        const float mx = float(a.left + a.right) / 2 - 100, my = float(a.top + a.bottom) / 2 - 100;
        // Scale and rotation act on the offset from the centre. The strokes' middle is near (96,
        // 85), so mx is about -4 and my about -15; a quarter turn has cos 0 and sin 1 and puts the
        // middle near (115, 96).
        const float ex = 100 + c.scale * (mx * std::cos(c.rotation) - my * std::sin(c.rotation));
        const float ey = 100 + c.scale * (mx * std::sin(c.rotation) + my * std::cos(c.rotation));
        EXPECT_NEAR(float(b.left + b.right) / 2, ex, 4) << c.scale << " " << c.rotation;
        EXPECT_NEAR(float(b.top + b.bottom) / 2, ey, 4) << c.scale << " " << c.rotation;
    }
}

} // namespace
