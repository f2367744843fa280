// Paint symmetry: the mapping of stroke points into segments, the segments
// the copies start in, the settings' ranges, the stored block and script
// fields, and the settings as the data bus changes them with undo.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "documents/CDocument.h"
#include "documents/CPaintSymmetryManager.h"
#include "tools/CStrokeRecorder.h"
#include <string>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

using ESym = CPaintSymmetryManager;

// Directions are in turns, so 0.25 is a quarter turn. The fixed pressure of 0.5 lets a test see
// that mapping carries the pressure over.
CTabletPoint At(float x, float y, float direction = 0)
{
    CTabletPoint pt;
    pt.x = x, pt.y = y, pt.direction = direction, pt.pressure = 0.5f;
    return pt;
}

// Marks "no length given". It can't be 0 or a small negative number, since a test may want to
// write such a length on purpose, as the damaged blocks do with -12.
constexpr int64_t kPayloadLength = INT64_MIN;

// A child record: tag, int64 length (the payload's unless given), payload.
void Child(gCMemFile& m, uint32_t tag, const std::vector<uint8_t>& payload, int64_t length = kPayloadLength)
{
    (void)m.WriteUint32(tag);
    (void)m.WriteInt64(length == kPayloadLength ? int64_t(payload.size()) : length);
    // An empty vector's data() may be null, so nothing is written after the header for an empty
    // payload.
    if (!payload.empty())
        (void)m.WriteBlock(payload.data(), int64_t(payload.size()));
}

// Copies the value's bytes as they lie in memory, so T must be a plain type such as int32_t or
// float.
template <class T> std::vector<uint8_t> Bytes(T v)
{
    std::vector<uint8_t> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

class PaintSymmetryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size is set between Initialize and CreateProject, so the project is created with it.
        // The expected points in these tests rely on the resulting centre, (500, 400).
        ASSERT_EQ(m_Doc.Initialize(), kErrNone);
        m_Doc.Info().m_nWidth = 1000;
        m_Doc.Info().m_nHeight = 800;
        ASSERT_EQ(m_Doc.CreateProject(), kErrNone);
    }
    CPaintSymmetryManager& Sym() { return m_Doc.Symmetry(); }
    // Writing leaves the position at the end of the memory file, so it is rewound first. The whole
    // file is then given as the length of the run to read.
    int Load(gCMemFile& m)
    {
        m.Rewind();
        return Sym().LoadData(m, m.Length());
    }

    CDocument m_Doc{nullptr};
};

} // namespace

// Each mapping by kind and copy, on a 1000 × 800 canvas about its centre.
TEST_F(PaintSymmetryTest, PointsMapIntoEverySegment)
{
    // A mirror reflects the position about the centre and turns the direction d into twice the
    // rotation minus d, wrapped to one turn; kMirrorV acts like a rotation of 0.25. So kMirrorH
    // takes x 400 to 600 and 0.1 to 0.9, and kMirrorV takes y 100 to 700 and 0.1 to 0.4. With
    // kRotate, copy i is turned by (i + 1) / segments: copy 2 of 4 turns three quarters, taking
    // (600, 400) to (500, 300).
    struct {
        int32_t type, segments, copy;
        float rotation;
        CTabletPoint in;
        float x, y, direction;
    } const kCases[] = {
        {ESym::kMirrorH, 4, 0, 0, At(400, 100, 0.1f), 600, 100, 0.9f},
        {ESym::kMirrorV, 4, 0, 0, At(400, 100, 0.1f), 400, 700, 0.4f},
        {ESym::kMirrorHV, 4, 1, 0, At(400, 100, 0), 600, 700, 0.5f},
        {ESym::kMirrorHV, 4, 2, 0, At(400, 100, 0), 400, 700, 0.5f},
        {ESym::kRotate, 4, 0, 0, At(600, 400, 0), 500, 500, 0.25f},
        {ESym::kRotate, 4, 2, 0, At(600, 400, 0), 500, 300, 0.75f},
        // A quarter turn of the axes: the mirror line lies across the canvas.
        {ESym::kMirrorH, 4, 0, 0.25f, At(400, 100, 0), 400, 700, 0.5f},
    };
    // The same manager serves every case, so each one sets kind, count and rotation, leaving
    // nothing over from the case before.
    for (const auto& c : kCases) {
        Sym().SetSymmetryType(c.type);
        Sym().SetSegmentCount(c.segments);
        Sym().SetSymmetryRotation(c.rotation);
        CTabletPoint out;
        // The mapped position comes back through out, while the mapped direction is the return
        // value.
        const float d = Sym().MungePoint(c.in, out, c.copy);
        EXPECT_NEAR(out.x, c.x, 1e-3) << "type " << c.type << " copy " << c.copy;
        EXPECT_NEAR(out.y, c.y, 1e-3) << "type " << c.type << " copy " << c.copy;
        EXPECT_NEAR(d, c.direction, 1e-5) << "type " << c.type << " copy " << c.copy;
        EXPECT_EQ(out.pressure, c.in.pressure);
    }
}

TEST_F(PaintSymmetryTest, KindsPaintTheirSegmentCounts)
{
    // kMirror needs an even count, as its segments pair up, so 5 paints 4 while 6 stays 6. The
    // single mirrors paint 2 and the double one 4 whatever count is set; kRotate takes the count
    // as it is.
    struct {
        int32_t type, segments, painted;
    } const kCases[] = {{ESym::kMirror, 5, 4}, {ESym::kMirror, 6, 6}, {ESym::kMirrorH, 9, 2},
                        {ESym::kMirrorV, 9, 2}, {ESym::kMirrorHV, 9, 4}, {ESym::kRotate, 5, 5}};
    for (const auto& c : kCases) {
        Sym().SetSymmetryType(c.type);
        Sym().SetSegmentCount(c.segments);
        EXPECT_EQ(Sym().Rig().nCount, c.painted) << "type " << c.type << " segments " << c.segments;
    }
}

// The setter keeps what painting files keep, so a saved painting reloads as it was.
TEST_F(PaintSymmetryTest, SettersKeepTheirRanges)
{
    // Counts are held to 2 through 24.
    const struct {
        int32_t given, kept;
    } kSegments[] = {{1, 2}, {150, 24}, {-5, 2}, {7, 7}};
    for (const auto& c : kSegments) {
        Sym().SetSegmentCount(c.given);
        EXPECT_EQ(Sym().Segments(), c.kept) << c.given;
    }
    // A number that names no kind becomes kMirror.
    Sym().SetSymmetryType(9);
    EXPECT_EQ(Sym().Type(), ESym::kMirror);
    // The centre is a fraction of the canvas, and each coordinate is held to 0 through 1 on its
    // own.
    Sym().SetSymmetryCentre({1.5f, -0.2f});
    EXPECT_EQ(Sym().Centre().x, 1.0f);
    EXPECT_EQ(Sym().Centre().y, 0.0f);
    Sym().SetOpacity(1.5f);
    EXPECT_EQ(Sym().Opacity(), 1.0f);
}

TEST_F(PaintSymmetryTest, CopiesStartInTheirOwnSegments)
{
    // Copy i starts in segment (start + 1 + i) modulo count. With 6 segments and start 2 that
    // gives 3, 4, 5, then wraps to 0 and 1. The stroke's own segment isn't in the list, so there
    // is one copy fewer than there are segments.
    const struct {
        int32_t type, count, start;
        std::vector<int32_t> segments;
    } kCases[] = {{ESym::kRotate, 6, 2, {3, 4, 5, 0, 1}}, {ESym::kMirror, 4, 1, {2, 3, 0}}};
    for (const auto& c : kCases)
        for (int32_t i = 0; i < int32_t(c.segments.size()); ++i)
            EXPECT_EQ(ESym::CopyStartSegment(c.type, c.count, c.start, i), c.segments[size_t(i)])
                << "type " << c.type << " copy " << i;
}

TEST_F(PaintSymmetryTest, InSegmentCountsRoundFromTheFirstAxis)
{
    EXPECT_EQ(Sym().InSegment({100, 100}), 0) << "off: every point is in segment 0";
    Sym().SetSymmetryType(ESym::kRotate);
    Sym().SetSegmentCount(4);
    Sym().SetUseSymmetry(1);
    // The first axis points down the canvas from the centre (500, 400).
    EXPECT_EQ(Sym().InSegment({499, 700}), 0);
    // The numbering goes down, left, up, right, clockwise as seen on the canvas. Each point lies
    // one pixel past the axis that opens its segment, so an axis slightly off or a reversed order
    // would show.
    EXPECT_EQ(Sym().InSegment({200, 399}), 1);
    EXPECT_EQ(Sym().InSegment({501, 100}), 2);
    EXPECT_EQ(Sym().InSegment({800, 401}), 3);
}

TEST_F(PaintSymmetryTest, TheBlockRoundTripsAndStoredValuesAreClamped)
{
    Sym().SetSymmetryType(ESym::kRotate);
    Sym().SetSegmentCount(7);
    Sym().SetSymmetryRotation(0.3f);
    Sym().SetSymmetryCentre({0.25f, 0.75f});
    Sym().SetClipToSegment(1);
    Sym().SetUseSymmetry(1);
    gCMemFile saved;
    ASSERT_EQ(Sym().SaveData(saved, 1), kErrNone);
    // Puts the settings back first, so the values checked below must come from the block and not
    // from the setters above.
    Sym().Reset();
    ASSERT_EQ(Load(saved), kErrNone);
    EXPECT_EQ(Sym().On(), 1);
    EXPECT_EQ(Sym().Type(), ESym::kRotate);
    EXPECT_EQ(Sym().Segments(), 7);
    EXPECT_FLOAT_EQ(Sym().Rotation(), 0.3f);
    EXPECT_EQ(Sym().Centre().x, 0.25f);
    EXPECT_EQ(Sym().ClipToSegment(), 1);

    gCMemFile odd;
    Child(odd, ESym::kTagType, Bytes<int32_t>(7));
    Child(odd, ESym::kTagSegments, Bytes<int32_t>(30));
    // Rotation wraps by whole turns where the other values are clamped: -0.25 becomes 0.75, not 0.
    Child(odd, ESym::kTagRotation, Bytes<float>(-0.25f));
    // An odd-sized child under another tag, placed before the centre. The centre reads correctly
    // only if the loader steps over exactly these three bytes.
    Child(odd, 0xFF0043FF, {1, 2, 3});
    // The centre's payload is two floats, x and then y, 8 bytes in all.
    Child(odd, ESym::kTagCentre, [] {
        std::vector<uint8_t> b = Bytes<float>(1.5f), y = Bytes<float>(-0.2f);
        b.insert(b.end(), y.begin(), y.end());
        return b;
    }());
    ASSERT_EQ(Load(odd), kErrNone);
    EXPECT_EQ(Sym().Type(), ESym::kMirror);
    EXPECT_EQ(Sym().Segments(), 24);
    EXPECT_FLOAT_EQ(Sym().Rotation(), 0.75f);
    EXPECT_EQ(Sym().Centre().x, 1.0f);
    EXPECT_EQ(Sym().Centre().y, 0.0f);
}

TEST_F(PaintSymmetryTest, DamagedBlocksFail)
{
    gCMemFile overlong;
    // The header promises 400 bytes but only 4 follow.
    Child(overlong, ESym::kTagSegments, Bytes<int32_t>(5), 400);
    EXPECT_EQ(Load(overlong), kErrFileReadWrite);
    gCMemFile negative;
    // A child's header is 4 + 8 = 12 bytes, so a length of -12 would cancel it, and a reader that
    // simply added the two would never move on.
    Child(negative, ESym::kTagSegments, Bytes<int32_t>(5), -12);
    EXPECT_EQ(Load(negative), kErrFileReadWrite);
    gCMemFile shortRun;
    Child(shortRun, ESym::kTagOn, Bytes<int32_t>(1));
    shortRun.Rewind();
    // The child itself is whole, 16 bytes, but the run is said to be 24. Load can't be used here
    // because it passes the true length.
    EXPECT_EQ(Sym().LoadData(shortRun, shortRun.Length() + 8), kErrFileReadWrite);
}

// Replayed fields come in through the setters' ranges.
TEST_F(PaintSymmetryTest, ScriptFieldsRoundTripAndReplayIsClamped)
{
    Sym().SetSymmetryType(ESym::kMirrorHV);
    Sym().SetSegmentCount(6);
    Sym().SetSymmetryCentre({0.25f, 0.5f});
    Sym().SetSymmetryRotation(0.125f);
    const gCString line = Sym().ScriptFields();
    // The line holds every setting, including those left at their defaults, and each field starts
    // with a tab. Active is NO because symmetry was never switched on.
    EXPECT_EQ(line.Utf8(), "\tCommandID: SymmetryChange\tType: 2 (MirrorHV)\tActive: NO\tShowControl: YES\tSeg: 6"
                           "\tLoc: (0.25, 0.5)\tRot: 0.125\tEdit: NO\tClip: NO");
    Sym().Reset();
    Sym().ApplyScriptFields(line);
    EXPECT_EQ(Sym().Type(), ESym::kMirrorHV);
    EXPECT_EQ(Sym().Segments(), 6);
    EXPECT_EQ(Sym().Centre().x, 0.25f);
    EXPECT_FLOAT_EQ(Sym().Rotation(), 0.125f);

    gCString wild;
    // Only some fields are given. Kind, count and centre are all out of range, and come back as
    // kMirror, 24 and (1, 0), the same results the setters give.
    wild.CopyStringUtf8("\tCommandID: SymmetryChange\tType: 9 (Mirror)\tSeg: 500\tLoc: (3, -1)");
    Sym().ApplyScriptFields(wild);
    EXPECT_EQ(Sym().Type(), ESym::kMirror);
    EXPECT_EQ(Sym().Segments(), 24);
    EXPECT_EQ(Sym().Centre().x, 1.0f);
    EXPECT_EQ(Sym().Centre().y, 0.0f);
}

// A change through the data bus is one undo step; showing the control is not.
TEST_F(PaintSymmetryTest, BusChangesAreUndoneAsOneStep)
{
    // These values don't fit a positive int, hence the casts.
    constexpr int kOn = int(0xFF001187), kSegments = int(0xFF001189), kControl = int(0xFF00118D);
    int32_t on = 1, segments = 8, shown = 0;
    // The last argument is 1 to write the setting from the buffer and 0 to read it back into the
    // buffer.
    ASSERT_EQ(m_Doc.ProcessData(kOn, &on, sizeof on, 1), kErrNone);
    ASSERT_EQ(m_Doc.ProcessData(kSegments, &segments, sizeof segments, 1), kErrNone);
    // Made last on purpose: if showing the control were an undo step, the first undo below would
    // take this back and leave the segments at 8.
    ASSERT_EQ(m_Doc.ProcessData(kControl, &shown, sizeof shown, 1), kErrNone);
    int32_t read = 0;
    ASSERT_EQ(m_Doc.ProcessData(kSegments, &read, sizeof read, 0), kErrNone);
    EXPECT_EQ(read, 8);
    // An argument of 1 undoes and 0 redoes. The first undo returns the segments from 8 to the
    // default 4 and leaves symmetry on; the second switches it off.
    ASSERT_EQ(m_Doc.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Sym().Segments(), 4);
    EXPECT_EQ(Sym().On(), 1);
    ASSERT_EQ(m_Doc.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Sym().On(), 0);
    ASSERT_EQ(m_Doc.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Sym().On(), 1);
}

namespace {

// Keeps the command events a painting records, as a recording script would.
class CFieldsLog : public CStrokeRecorder {
public:
    int Recording() const override { return m_fRecording; }
    int Playing() const override { return 0; }
    int RecordStrokeEventStart(const CStrokeHeaderInfo&) override { return kErrNone; }
    int RecordStrokeEventMove(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    void ScriptToolResetFirstUse(CToolBase*) override {}
    int ScriptCommandFields(const gCString& fields) override
    {
        m_aEvents.push_back(fields.Utf8());
        return kErrNone;
    }
    // A test sets this to 0 to go on making changes with the recorder still in place but not
    // recording.
    int m_fRecording = 1;
    std::vector<std::string> m_aEvents;
};

} // namespace

// While a script records, every change of the settings through the bus
// (the control's showing too) is one "SymmetryChange" event with all of
// them; reading a setting or a change while not recording records
// nothing. Played back, an event gives the settings it holds.
TEST_F(PaintSymmetryTest, BusChangesAreRecordedAndTheirEventsReplay)
{
    constexpr int kOn = int(0xFF001187), kType = int(0xFF001188), kSegments = int(0xFF001189),
                  kControl = int(0xFF00118D);
    CFieldsLog log;
    // The recorder pointer is static and shared by all tools, and log is a local, so the old
    // pointer is kept here and put back before the test ends.
    CStrokeRecorder* const saved = CToolBase::m_pRecorder;
    CToolBase::m_pRecorder = &log;
    int32_t on = 1, type = ESym::kRotate, segments = 6, shown = 0, read = 0;
    ASSERT_EQ(m_Doc.ProcessData(kOn, &on, sizeof on, 1), kErrNone);
    ASSERT_EQ(m_Doc.ProcessData(kType, &type, sizeof type, 1), kErrNone);
    // A read placed between two writes: it must add no event, so the expected list has four
    // entries, not five.
    ASSERT_EQ(m_Doc.ProcessData(kSegments, &read, sizeof read, 0), kErrNone);
    ASSERT_EQ(m_Doc.ProcessData(kSegments, &segments, sizeof segments, 1), kErrNone);
    ASSERT_EQ(m_Doc.ProcessData(kControl, &shown, sizeof shown, 1), kErrNone);
    log.m_fRecording = 0;
    // This change takes effect without an event, which leaves the document at 9 segments for the
    // replay to overwrite.
    segments = 9;
    ASSERT_EQ(m_Doc.ProcessData(kSegments, &segments, sizeof segments, 1), kErrNone);
    CToolBase::m_pRecorder = saved;

    // Each event holds the settings as they stood right after its change. The second therefore
    // still says Seg: 4, and only the last says ShowControl: NO.
    const std::vector<std::string> expected = {
        "\tCommandID: SymmetryChange\tType: 4 (Mirror)\tActive: YES\tShowControl: YES\tSeg: 4\tLoc: (0.5, 0.5)"
        "\tRot: 0\tEdit: NO\tClip: NO",
        "\tCommandID: SymmetryChange\tType: 3 (Rotate)\tActive: YES\tShowControl: YES\tSeg: 4\tLoc: (0.5, 0.5)"
        "\tRot: 0\tEdit: NO\tClip: NO",
        "\tCommandID: SymmetryChange\tType: 3 (Rotate)\tActive: YES\tShowControl: YES\tSeg: 6\tLoc: (0.5, 0.5)"
        "\tRot: 0\tEdit: NO\tClip: NO",
        "\tCommandID: SymmetryChange\tType: 3 (Rotate)\tActive: YES\tShowControl: NO\tSeg: 6\tLoc: (0.5, 0.5)"
        "\tRot: 0\tEdit: NO\tClip: NO",
    };
    EXPECT_EQ(log.m_aEvents, expected);

    // The third event played back over later settings: they become its own.
    gCString third;
    third.CopyStringUtf8(expected[2].c_str());
    // Before the replay the document has 9 segments and a hidden control. The third event was
    // recorded with 6 segments and the control showing, so both must change back.
    ASSERT_EQ(m_Doc.ReplaySymmetryChange(third), kErrNone);
    EXPECT_EQ(Sym().On(), 1);
    EXPECT_EQ(Sym().Type(), ESym::kRotate);
    EXPECT_EQ(Sym().Segments(), 6);
    EXPECT_EQ(Sym().ControlShown(), 1);
}
