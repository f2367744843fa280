// Tracing image and stencil events: the tracing image's file travels in the
// script byte for byte and comes back as the user's load; its placement,
// and the stencils' places, sizes and pins, follow the playback; a stencil
// made on replay takes an id of its own that later events find by the
// recorded one; damaged lines stop the playback with the reader's code.
#include "ScriptEventBus.h"
#include "ScriptTestKit.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "script/CScriptEvents.h"
#include "tools/CStrokeRecorder.h"
#include <numbers>
#include <string>
#include <vector>

namespace {

using scripttest::ScriptTest;

// Takes the whole stream from its start, wherever its position stood. The results of the calls are
// dropped: the string begins as zero bytes, so a failed read shows up as a difference when the
// caller compares the contents.
std::string Bytes(gCStream& stream)
{
    std::string bytes(size_t(stream.Length()), '\0');
    (void)stream.Rewind();
    (void)stream.ReadBlock(bytes.data(), int64_t(bytes.size()));
    return bytes;
}

// The backbone: the canvas, and the tracing image files that replay loads.
class CTracingBackbone : public scripttest::CEventBus {
public:
    // Copies the file's bytes while the message is being handled, then hands the message on to
    // CEventBus, so that it is also found through Sent like the others. Only setting messages with
    // data count as a load.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (set && id == int(0xFF00002C) && data)
            m_aFiles.push_back(Bytes(*static_cast<gCStream*>(const_cast<void*>(data))));
        return CEventBus::ProcessData(id, data, size, set);
    }
    std::vector<std::string> m_aFiles;
};

// The stencils: what replay hands them, a made stencil's file, and the
// ids they give.
class CStencils : public gCCmdTarget {
public:
    // Plays the part of the receiver: it notes each replayed event and answers through the same
    // record, in nResult and nGivenID. Other messages return 0.
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (!set || id != SFrisketEvent::kDataReplay || !data)
            return 0;
        auto* e = static_cast<SFrisketEvent*>(const_cast<void*>(data));
        // Copied before the answers are written below, so the list shows the event as replay
        // filled it in, with the id it was sent under.
        m_aEvents.push_back(*e);
        // An event without a stream adds an empty string, which keeps m_aFiles and m_aEvents in
        // step by index.
        m_aFiles.push_back(e->pStream ? Bytes(*e->pStream) : std::string());
        // The stream belongs to the caller and may be gone when the test looks at the list; its
        // bytes are already in m_aFiles.
        m_aEvents.back().pStream = nullptr;
        e->nResult = m_nResult;
        // The first id given is 101, well away from the small recorded ids, so a translated id
        // cannot be mistaken for a recorded one. The other kinds get 0.
        e->nGivenID = e->eKind == SFrisketEvent::kLoaded ? ++m_nNextID : 0;
        // A refusal also returns kErrHandled; the reason for it travels in nResult.
        return kErrHandled;
    }
    std::vector<SFrisketEvent> m_aEvents;
    std::vector<std::string> m_aFiles;
    uint32_t m_nNextID = 100;
    int m_nResult = 0;
};

class ScriptStencilEventsTest : public ScriptTest {
protected:
    // The base fixture is set up first, then the backbone is replaced by this test's bus and the
    // old one remembered for TearDown. The canvas is given to the bus because placing a tracing
    // image needs a painting.
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        gCCmdTarget::SetUIModule(&m_Stencils);
        m_Backbone.m_pCanvas = &m_Canvas;
    }
    void TearDown() override
    {
        // The manager is reset while the test's backbone is still installed. The backbone must
        // then be put back, as m_Backbone dies with the fixture and the module pointer would be
        // left pointing at it.
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    template <class F> std::vector<std::u16string> Record(F write) { return RecordLines(write, 0); }
    // Reads the records of one message as T, in the order they were sent. The caller must name the
    // type that the message really carries.
    template <class T> std::vector<T> SentOf(int id)
    {
        std::vector<T> values;
        for (const auto& sent : m_Backbone.Sent(id))
            values.push_back(m_Backbone.Record<T>(sent));
        return values;
    }

    CCanvas m_Canvas;
    CTracingBackbone m_Backbone;
    CStencils m_Stencils;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

// Ends just before the command's name, so a test appends the name, its fields with a tab before
// each, and a newline.
const std::string kEvent = "Wait: 0\tEvType: Command\tCommandID: ";

TEST_F(ScriptStencilEventsTest, ATracingImagesFileTravelsAndLoadsAsTheUsersLoadDoes)
{
    // 458 bytes are written as data lines of 200, 200 and 58, which with the event's line and the
    // closing line makes five. The PNG signature holds CR, LF and 0x1A, bytes that would be
    // damaged if the file were treated as text.
    const std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(450, '\x41');
    gCMemFile stream;
    ASSERT_EQ(stream.WriteBlock(file.data(), int64_t(file.size())), 0);
    // An ASSERT in the lambda leaves only the lambda, not the test; the count of lines below is
    // what stops the test when nothing was written.
    const std::vector<std::u16string> lines = Record([&] { ASSERT_EQ(m_Manager.ScriptLoadTracingImage(stream), 0); });
    ASSERT_EQ(lines.size(), 5u) << "three lines of 200 bytes at most";
    EXPECT_NE(lines[0].find(u"\tCommandID: LoadTraceImage\tTracing Image: {"), std::u16string::npos);
    EXPECT_EQ(lines.back(), u"    }    // End of tracing image binary data.");
    EXPECT_EQ(Carried(lines), file);

    ASSERT_TRUE(Plays(scripttest::ScriptOf(lines)));
    ASSERT_EQ(m_Backbone.m_aFiles.size(), 1u);
    EXPECT_EQ(m_Backbone.m_aFiles[0], file);
    EXPECT_EQ(SentOf<float>(int(0xFF000034)), std::vector<float>{0.5f}) << "the user's load starts at half size";
    ASSERT_EQ(SentOf<gCPoint>(int(0xFF000036)).size(), 1u);
    EXPECT_EQ(SentOf<gCPoint>(int(0xFF000036))[0].x, 0);
    EXPECT_EQ(m_Backbone.Sent(int(0xFF00002E)).size(), 1u) << "the loaded image is shown";

    // A line without its image loads nothing; one without its brace stops.
    EXPECT_TRUE(Plays(kEvent + "LoadTraceImage\n"));
    EXPECT_FALSE(Plays(kEvent + "LoadTraceImage\tTracing Image: (\n"));
    // Still the one file from the full playback, so neither of the two short lines led to a load.
    EXPECT_EQ(m_Backbone.m_aFiles.size(), 1u);
}

TEST_F(ScriptStencilEventsTest, ATracingPlacementIsScaledAndMovedByThePlayback)
{
    const std::vector<std::u16string> lines =
        Record([&] { ASSERT_EQ(m_Manager.ScriptTracingXForm(gCPoint{10, -7}, 2.5f), 0); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"\tCommandID: TracingXForm\tScale: (2.5, 2.5)\tOff: (10, -7)"), std::u16string::npos);

    struct SCase {
        std::string fields;
        float playback;
        float scale;
        gCPoint offset;
    };
    // Scale and offset are both multiplied by the playback: at 2, 2.5 becomes 5 and (10, -7)
    // becomes (20, -14). A pair of unequal scales gives its mean, (2, 4) being 3, and zero is
    // raised to 0.001. Halves round away from zero, so 10.5 is 11 and -10.5 is -11. Absent fields
    // mean scale 1 and no offset.
    const SCase cases[] = {
        {"\tScale: (2.5, 2.5)\tOff: (10, -7)", 1, 2.5f, {10, -7}},
        {"\tScale: (2.5, 2.5)\tOff: (10, -7)", 2, 5, {20, -14}},
        {"\tScale: (2, 4)", 1, 3, {0, 0}},
        {"\tScale: (0, 0)", 1, 0.001f, {0, 0}},
        {"\tOff: (10.5, -10.5)", 1, 1, {11, -11}},
        {"", 1, 1, {0, 0}},
    };
    for (const SCase& c : cases) {
        // The bus goes on collecting from one playback to the next; without clearing it the counts
        // of one below would include earlier cases.
        m_Backbone.m_aSent.clear();
        ASSERT_TRUE(Plays(kEvent + "TracingXForm" + c.fields + "\n", c.playback)) << c.fields;
        const std::vector<float> scales = SentOf<float>(int(0xFF000034));
        const std::vector<gCPoint> offsets = SentOf<gCPoint>(int(0xFF000036));
        ASSERT_EQ(scales.size(), 1u) << c.fields;
        ASSERT_EQ(offsets.size(), 1u) << c.fields;
        EXPECT_FLOAT_EQ(scales[0], c.scale) << c.fields;
        EXPECT_EQ(offsets[0].x, c.offset.x) << c.fields;
        EXPECT_EQ(offsets[0].y, c.offset.y) << c.fields;
        EXPECT_EQ(m_Backbone.Sent(int(0xFF00114F)).size(), 1u) << "a transform in progress is given up";
    }
    // A scale that is not a pair stops the playback and places nothing.
    m_Backbone.m_aSent.clear();
    EXPECT_FALSE(Plays(kEvent + "TracingXForm\tScale: 2\n"));
    EXPECT_TRUE(m_Backbone.Sent(int(0xFF000034)).empty());
    // Without a painting there is nothing to place, and the playback goes on.
    m_Backbone.m_pCanvas = nullptr;
    EXPECT_TRUE(Plays(kEvent + "TracingXForm\tScale: (1, 1)\n"));
    EXPECT_TRUE(m_Backbone.Sent(int(0xFF000034)).empty());
}

// The line without the mode's name, which is the user's language's.
std::u16string WithoutModeName(std::u16string line)
{
    // The search starts at the mode because the type's name stands in brackets before it. Each
    // step runs only if the one before found something, so a line without a mode comes back
    // unchanged, while "Mode: 1 (Name)" becomes "Mode: 1 ()".
    const size_t at = line.find(u"\tMode: ");
    const size_t open = at == std::u16string::npos ? at : line.find(u'(', at);
    const size_t close = open == std::u16string::npos ? open : line.find(u')', open);
    if (close != std::u16string::npos)
        line.erase(open + 1, close - open - 1);
    return line;
}

// The fractions used, such as 120.5, 1.5 and 0.25, are exact in binary, so they can be compared
// for equality after their way through text.
SFrisketEvent Stencil(SFrisketEvent::EKind kind, uint32_t id)
{
    SFrisketEvent e;
    e.eKind = kind;
    e.nID = id;
    e.nType = 1;
    e.nMode = 1;
    e.ptLocation = {120.5f, 80};
    e.rScale = 1.5f;
    e.rRotation = 0.25f;
    e.ptPin = {4, -6};
    e.rAspect = 2;
    e.fMirH = 1;
    e.fInvert = 1;
    e.rLength = 300;
    e.nUnitA = 2;
    e.nUnitB = 3;
    e.fVisible = 0;
    return e;
}

TEST_F(ScriptStencilEventsTest, EachStencilEventIsWrittenAndReadBack)
{
    struct SCase {
        SFrisketEvent event;
        std::u16string line;
    };
    // The kind decides which fields are written: a load carries the type but neither aspect nor
    // mirroring, a transform the reverse, and show and delete little more than the id.
    const SCase cases[] = {
        {Stencil(SFrisketEvent::kLoaded, 7),
         u"\tCommandID: FrisketLoaded\tIdx: 7\tType: 1 (Ruler)\tMode: 1 ()\tLoc: (120.5, 80)"
         u"\tScale: 1.5\tRot: 0.25\tPin: (4, -6)"},
        {Stencil(SFrisketEvent::kXForm, 7),
         u"\tCommandID: FrisketXForm\tIdx: 7\tMode: 1 ()\tLoc: (120.5, 80)\tScale: 1.5\tRot: 0.25"
         u"\tAspect: 2\tMirH: YES\tMirV: NO\tInvert: YES\tLen: 300\tUnitA: 2\tUnitB: 3\tPin: (4, -6)"},
        {Stencil(SFrisketEvent::kShow, 7), u"\tCommandID: ShowFrisket\tIdx: 7\tVisible: NO"},
        {Stencil(SFrisketEvent::kDelete, 0), u"\tCommandID: DeleteFrisket\tIdx: 0"},
    };
    std::vector<std::u16string> all;
    for (const SCase& c : cases) {
        const std::vector<std::u16string> lines = Record([&] { ASSERT_EQ(m_Manager.ScriptFrisket(c.event, nullptr), 0); });
        ASSERT_EQ(lines.size(), 1u);
        // Searched for as a part of the line, since the wait and event type stand before the
        // command.
        EXPECT_NE(WithoutModeName(lines[0]).find(c.line), std::u16string::npos)
            << std::string(c.line.begin(), c.line.end());
        all.push_back(lines[0]);
    }
    // The four lines are played as one script, because the transform and the show must find the id
    // that the load took. Recorded id 7 is given 101 by the load, and the next two events arrive
    // with 101.
    ASSERT_TRUE(Plays(scripttest::ScriptOf(all)));
    ASSERT_EQ(m_Stencils.m_aEvents.size(), 4u);
    const SFrisketEvent& made = m_Stencils.m_aEvents[0];
    EXPECT_EQ(made.eKind, SFrisketEvent::kLoaded);
    EXPECT_EQ(made.nType, 1);
    EXPECT_EQ(made.nMode, 1);
    EXPECT_EQ(made.ptLocation.x, 120.5f);
    EXPECT_EQ(made.rScale, 1.5f);
    EXPECT_EQ(made.rRotation, 0.25f);
    EXPECT_EQ(made.ptPin.y, -6.0f);
    const SFrisketEvent& placed = m_Stencils.m_aEvents[1];
    EXPECT_EQ(placed.eKind, SFrisketEvent::kXForm);
    EXPECT_EQ(placed.nID, 101u) << "later events find the replayed stencil by its recorded id";
    EXPECT_EQ(placed.rAspect, 2.0f);
    EXPECT_EQ(placed.fMirH, 1);
    EXPECT_EQ(placed.fMirV, 0);
    EXPECT_EQ(placed.fInvert, 1);
    EXPECT_EQ(placed.rLength, 300.0f);
    EXPECT_EQ(placed.nUnitB, 3);
    EXPECT_EQ(m_Stencils.m_aEvents[2].eKind, SFrisketEvent::kShow);
    EXPECT_EQ(m_Stencils.m_aEvents[2].nID, 101u);
    EXPECT_EQ(m_Stencils.m_aEvents[2].fVisible, 0);
    EXPECT_EQ(m_Stencils.m_aEvents[3].eKind, SFrisketEvent::kDelete);
    EXPECT_EQ(m_Stencils.m_aEvents[3].nID, 0u) << "a removal of every stencil stays one";

    // A stencil of no kind writes nothing.
    SFrisketEvent none = Stencil(SFrisketEvent::kLoaded, 1);
    none.nType = -1;
    // The call must both return the error and leave the recording empty, not half a line.
    EXPECT_TRUE(Record([&] { EXPECT_EQ(m_Manager.ScriptFrisket(none, nullptr), kErrBadParam); }).empty());
}

TEST_F(ScriptStencilEventsTest, AnImageStencilCarriesItsFileAndARulerNone)
{
    // 258 bytes make data lines of 200 and 58, which with the event's line and the closing line
    // gives four.
    const std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(250, '\x10');
    gCMemFile stream;
    ASSERT_EQ(stream.WriteBlock(file.data(), int64_t(file.size())), 0);
    SFrisketEvent image = Stencil(SFrisketEvent::kLoaded, 3);
    // Stencil makes a ruler, type 1; type 0 is the bitmap, the kind written with its file.
    image.nType = 0;
    const std::vector<std::u16string> lines = Record([&] { ASSERT_EQ(m_Manager.ScriptFrisket(image, &stream), 0); });
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(u"\tType: 0 (Bitmap)"), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"\tFrisket Image: {"), std::u16string::npos);
    EXPECT_EQ(lines.back(), u"    }    // End of frisket image binary data.");
    EXPECT_EQ(Carried(lines), file);
    // A ruler given a stream still carries none.
    const std::vector<std::u16string> ruler =
        Record([&] { ASSERT_EQ(m_Manager.ScriptFrisket(Stencil(SFrisketEvent::kLoaded, 4), &stream), 0); });
    ASSERT_EQ(ruler.size(), 1u);
    EXPECT_EQ(ruler[0].find(u"Frisket Image"), std::u16string::npos);

    // The ruler's line follows directly on the closing line of the image data, so it is found only
    // if the reader takes up the script at the right place after the block.
    ASSERT_TRUE(Plays(scripttest::ScriptOf(lines) + scripttest::ScriptOf(ruler)));
    ASSERT_EQ(m_Stencils.m_aFiles.size(), 2u);
    EXPECT_EQ(m_Stencils.m_aFiles[0], file);
    EXPECT_EQ(m_Stencils.m_aFiles[1], "");
    // The stencils' refusal stops the playback; so does a damaged brace.
    m_Stencils.m_nResult = kErrBadParam;
    EXPECT_FALSE(Plays(kEvent + "FrisketLoaded\tIdx: 1\tType: 0\n"));
    // The refusal is taken back and the list emptied, so that the next failure can come only from
    // the brace and the empty list shows that no stencil was sent.
    m_Stencils.m_nResult = 0;
    m_Stencils.m_aEvents.clear();
    EXPECT_FALSE(Plays(kEvent + "FrisketLoaded\tIdx: 1\tType: 0\tFrisket Image: (\n"));
    EXPECT_TRUE(m_Stencils.m_aEvents.empty());
}

TEST_F(ScriptStencilEventsTest, PlacesFollowThePlaybackAndOnlyAMadeStencilTakesItsTurn)
{
    const std::string fields = "\tIdx: 5\tType: 1\tMode: 0\tLoc: (10, -4)\tScale: 1.5\tRot: 0.25\tPin: (3, 2)\n";
    // Loaded and run in two steps, so that a rotation can be set on the playback's transform in
    // between.
    ASSERT_EQ(Load(kEvent + "FrisketLoaded" + fields + kEvent + "FrisketXForm" + fields), 0);
    m_Manager.Events().transform.rRotation = std::numbers::pi_v<float> / 2;
    Run();
    ASSERT_EQ(m_Stencils.m_aEvents.size(), 2u);
    // The transform's rotation is in radians, the stencil's in whole turns: pi / 2 is a quarter
    // turn, and 0.25 + 0.25 gives 0.5. The tolerance covers the rounding of pi.
    EXPECT_NEAR(m_Stencils.m_aEvents[0].rRotation, 0.5f, 1e-6) << "a made stencil is turned with the playback";
    EXPECT_EQ(m_Stencils.m_aEvents[1].rRotation, 0.25f) << "a placed one keeps the recorded turn";

    m_Stencils.m_aEvents.clear();
    ASSERT_TRUE(Plays(kEvent + "FrisketLoaded" + fields + kEvent + "FrisketXForm" + fields, 2));
    ASSERT_EQ(m_Stencils.m_aEvents.size(), 2u);
    // At twice the size the place, the scale and the pin are all doubled, for the made stencil and
    // the placed one alike: (10, -4) becomes (20, -8) and 1.5 becomes 3.
    for (const SFrisketEvent& e : m_Stencils.m_aEvents) {
        EXPECT_EQ(e.ptLocation.x, 20.0f);
        EXPECT_EQ(e.ptLocation.y, -8.0f);
        EXPECT_EQ(e.rScale, 3.0f);
        EXPECT_EQ(e.ptPin.x, 6.0f);
    }
}

TEST_F(ScriptStencilEventsTest, EventsWithoutTheirFieldsAreIgnoredOrStop)
{
    // Show needs its id and visibility, a removal its id: without them nothing happens.
    EXPECT_TRUE(Plays(kEvent + "ShowFrisket\tVisible: NO\n" + kEvent + "ShowFrisket\tIdx: 3\n" + kEvent +
                      "DeleteFrisket\n"));
    // The three incomplete lines were played as one script, so each was passed over without
    // stopping those after it.
    EXPECT_TRUE(m_Stencils.m_aEvents.empty());
    // A placement without its id stops the playback.
    EXPECT_FALSE(Plays(kEvent + "FrisketXForm\tScale: 2\n"));
    EXPECT_TRUE(m_Stencils.m_aEvents.empty());
    // An id no replayed stencil took goes on as recorded.
    ASSERT_TRUE(Plays(kEvent + "FrisketXForm\tIdx: 42\n"));
    ASSERT_EQ(m_Stencils.m_aEvents.size(), 1u);
    EXPECT_EQ(m_Stencils.m_aEvents[0].nID, 42u);
}

} // namespace
