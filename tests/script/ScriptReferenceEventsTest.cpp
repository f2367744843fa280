// Reference image events: the opened window's image file travels in the
// script byte for byte (an image without one as PNG) and comes back as a
// stream for a new window; the other events reach the reference windows
// with their fields as recorded, never moved by the playback.
#include "ScriptEventBus.h"
#include "ScriptTestKit.h"
#include "base/ErrorCodes.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CCloneReference.h"
#include "raster/CImage.h"
#include "script/CScriptEvents.h"
#include "tools/CStrokeRecorder.h"
#include <memory>
#include <string>
#include <vector>

namespace {

using scripttest::ScriptTest;

// The backbone: the canvas a recording needs, and the image files that
// replay hands over for new windows.
class CRefBackbone : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (!set && id == int(0xFF00114C) && data)
            *static_cast<CCanvas**>(const_cast<void*>(data)) = &m_Canvas;
        if (set && id == int(0xFF0010C5) && data) {
            auto& stream = *static_cast<gCStream*>(const_cast<void*>(data));
            std::string bytes(size_t(stream.Length()), '\0');
            (void)stream.ReadBlock(bytes.data(), int64_t(bytes.size()));
            m_aFiles.push_back(bytes);
        }
        return 0;
    }
    CCanvas m_Canvas;
    std::vector<std::string> m_aFiles;
};

// The interface: the window events replay sends.
class CRefWindows : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (set && id == SRefImageEvent::kDataReplay && data) {
            auto* event = static_cast<SRefImageEvent*>(const_cast<void*>(data));
            m_aEvents.push_back(*event);
            event->nResult = m_nResult;
            return kErrHandled;
        }
        return 0;
    }
    std::vector<SRefImageEvent> m_aEvents;
    int m_nResult = 0;
};

class ScriptReferenceEventsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        gCCmdTarget::SetUIModule(&m_Windows);
    }
    void TearDown() override
    {
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    template <class F> std::vector<std::u16string> Record(F write) { return RecordLines(write, 0); }

    CRefBackbone m_Backbone;
    CRefWindows m_Windows;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

TEST_F(ScriptReferenceEventsTest, AnOpenedWindowCarriesItsFileOrAPNG)
{
    // Any image file goes as it is, from its start whatever its position.
    const std::string file = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string(450, '\x7F');
    gCMemFile stream;
    ASSERT_EQ(stream.WriteBlock(file.data(), int64_t(file.size())), 0);
    std::vector<std::u16string> lines = Record([&] { ASSERT_EQ(m_Manager.ScriptLoadRefImage(2, &stream, nullptr), 0); });
    ASSERT_EQ(lines.size(), 5u) << "three lines of 200 bytes at most";
    EXPECT_NE(lines[0].find(u"\tCommandID: LoadReferenceImage\tIdx: 2\tReference Image: {"), std::u16string::npos);
    EXPECT_EQ(lines.back(), u"    }    // End of reference image binary data.");
    EXPECT_EQ(Carried(lines), file);
    // Replayed, the bytes come back as the stream of a new window.
    ASSERT_TRUE(Plays(scripttest::ScriptOf(lines)));
    ASSERT_EQ(m_Backbone.m_aFiles.size(), 1u);
    EXPECT_EQ(m_Backbone.m_aFiles[0], file);

    CImage image(3, 2);
    lines = Record([&] { ASSERT_EQ(m_Manager.ScriptLoadRefImage(0, nullptr, &image), 0); });
    EXPECT_EQ(Carried(lines).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Neither a file nor an image: nothing is written.
    lines = Record([&] { EXPECT_EQ(m_Manager.ScriptLoadRefImage(0, nullptr, nullptr), kErrBadParam); });
    EXPECT_TRUE(lines.empty());
    // A line without its image opens nothing; one without its brace stops.
    const std::string head = "Wait: 0\tEvType: Command\tCommandID: LoadReferenceImage\tIdx: 0";
    EXPECT_TRUE(Plays(head + "\n"));
    EXPECT_FALSE(Plays(head + "\tReference Image: (\n"));
    EXPECT_EQ(m_Backbone.m_aFiles.size(), 1u);
}

TEST_F(ScriptReferenceEventsTest, WindowEventsKeepTheirFieldsAndNeedTheirIndex)
{
    SRefImageEvent place;
    place.eKind = SRefImageEvent::kPlace;
    place.nIndex = 1;
    place.ptLocation = {0.25f, 0.75f};
    place.ptSize = {300, 200};
    place.rScale = 2.5f;
    place.rRotation = 0.125f;
    place.ptOffset = {10, -4};
    SRefImageEvent hide;
    hide.eKind = SRefImageEvent::kShow;
    hide.fVisible = 0;
    SRefImageEvent remove;
    const std::vector<std::u16string> lines = Record([&] {
        for (const SRefImageEvent* e : {&place, &hide, &remove})
            ASSERT_EQ(m_Manager.ScriptRefImage(*e), 0);
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"\tCommandID: ReferenceImageXForm\tIdx: 1\tLoc: (0.25, 0.75)\tSize: (300, 200)"
                            u"\tScale: 2.5\tRot: 0.125\tOff: (10, -4)"),
              std::u16string::npos);
    EXPECT_NE(lines[1].find(u"\tCommandID: ShowReferenceImage\tIdx: -1\tVisible: NO"), std::u16string::npos);
    EXPECT_NE(lines[2].find(u"\tCommandID: DeleteReferenceImage\tIdx: -1"), std::u16string::npos);
    // Played twice as large, the place is as recorded.
    ASSERT_TRUE(Plays(scripttest::ScriptOf(lines), 2));
    ASSERT_EQ(m_Windows.m_aEvents.size(), 3u);
    const SRefImageEvent& back = m_Windows.m_aEvents[0];
    EXPECT_EQ(back.eKind, SRefImageEvent::kPlace);
    EXPECT_EQ(back.nIndex, 1);
    EXPECT_EQ(back.ptLocation.y, 0.75f);
    EXPECT_EQ(back.ptSize.x, 300);
    EXPECT_EQ(back.rScale, 2.5f);
    EXPECT_EQ(back.rRotation, 0.125f);
    EXPECT_EQ(back.ptOffset.x, 10.0f);
    EXPECT_EQ(m_Windows.m_aEvents[1].eKind, SRefImageEvent::kShow);
    EXPECT_EQ(m_Windows.m_aEvents[1].nIndex, -1);
    EXPECT_EQ(m_Windows.m_aEvents[1].fVisible, 0);
    EXPECT_EQ(m_Windows.m_aEvents[2].eKind, SRefImageEvent::kRemove);
    // Without an index (or, for a place, with a negative one) nothing is sent.
    m_Windows.m_aEvents.clear();
    const std::string event = "Wait: 0\tEvType: Command\tCommandID: ";
    EXPECT_TRUE(Plays(event + "DeleteReferenceImage\n" + event + "ShowReferenceImage\tVisible: YES\n" + event +
                      "ShowReferenceImage\tIdx: 0\n" + event + "ReferenceImageXForm\tScale: 2\n" + event +
                      "ReferenceImageXForm\tIdx: -1\tScale: 2\n"));
    EXPECT_TRUE(m_Windows.m_aEvents.empty());
    // A place the window cannot take stops the playback with its code.
    m_Windows.m_nResult = kErrOutOfMemory;
    EXPECT_FALSE(Plays(event + "ReferenceImageXForm\tIdx: 0\n"));
}

// A reference window as the clone brush takes it.
class CFakeReference : public CCloneReference {
public:
    CCanvas* ReferenceCanvas() override { return nullptr; }
    CImage* ReferenceImage() override { return nullptr; }
    bool MarkerPoint(gCRPoint, gCPoint&) override { return false; }
};

// The list of every painting's windows: it counts them and answers the
// clone brush's questions; the other window events are kept.
class CRefList : public CRefWindows {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (!set && id == int(0xFF0010BF) && data) {
            *static_cast<int32_t*>(const_cast<void*>(data)) = int32_t(m_aList.size());
            return kErrHandled;
        }
        auto* e = static_cast<SRefImageEvent*>(const_cast<void*>(data));
        if (!set || id != SRefImageEvent::kDataReplay || !e ||
            (e->eKind != SRefImageEvent::kCloneIndex && e->eKind != SRefImageEvent::kCloneAt))
            return CRefWindows::ProcessData(id, data, size, set);
        if (e->eKind == SRefImageEvent::kCloneAt) {
            e->pReference = e->nIndex >= 0 && size_t(e->nIndex) < m_aList.size() ? m_aList[size_t(e->nIndex)].get() : nullptr;
            return kErrHandled;
        }
        e->nIndex = -1;
        for (size_t i = 0; i < m_aList.size(); ++i)
            if (m_aList[i].get() == e->pReference)
                e->nIndex = int32_t(i);
        return kErrHandled;
    }
    void Open() { m_aList.push_back(std::make_unique<CFakeReference>()); }
    std::vector<std::unique_ptr<CFakeReference>> m_aList;
};

// The backbone: a replayed image file opens a window at the end of the
// list, and the clone brush is the current tool.
class CCloneBackbone : public CRefBackbone {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (!set && id == int(0xFF001113) && data) {
            *static_cast<CBackboneTool**>(const_cast<void*>(data)) = &m_Clone;
            return 0;
        }
        if (set && id == int(0xFF0010C5))
            m_pList->Open();
        return CRefBackbone::ProcessData(id, data, size, set);
    }
    CRefList* m_pList = nullptr;
    CCloneBrush m_Clone;
};

class ScriptCloneReferenceTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        CToolBase::CreateGaussLut();
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        m_Backbone.m_pList = &m_List;
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        gCCmdTarget::SetUIModule(&m_List);
    }
    void TearDown() override
    {
        m_Manager.Reset();
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        ScriptTest::TearDown();
    }
    CCloneBrush& Clone() { return m_Backbone.m_Clone; }

    CRefList m_List;
    CCloneBackbone m_Backbone;
    gCCmdTarget* m_pSavedBackbone = nullptr;
};

// The clone brush's source window is recorded by its index in the list of
// every window; replayed, the index names the window the script itself
// opened under that index (a window open before the playback keeps its
// place), a place or a removal of that index reaches the same window, and
// an index that names no window leaves the painting as the source.
TEST_F(ScriptCloneReferenceTest, ACloneSourceWindowIsRecordedByIndexAndReplaysAsTheWindowTheScriptOpened)
{
    const std::string file = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string(40, '\x7F');
    gCMemFile stream;
    ASSERT_EQ(stream.WriteBlock(file.data(), int64_t(file.size())), 0);
    m_List.Open();
    SRefImageEvent place;
    place.eKind = SRefImageEvent::kPlace;
    place.nIndex = 0;
    const std::vector<std::u16string> lines = RecordLines(
        [&] {
            ASSERT_EQ(m_Manager.ScriptLoadRefImage(0, &stream, nullptr), 0);
            ASSERT_EQ(m_Manager.ScriptCloneSourceChange(&Clone(), gCPoint{4, 5}, gCPoint{6, 7}, m_List.m_aList[0].get()), 0);
            ASSERT_EQ(m_Manager.ScriptRefImage(place), 0);
        },
        0);
    std::u16string clone;
    for (const std::u16string& line : lines)
        if (line.find(u"CloneSourceChange") != std::u16string::npos)
            clone = line;
    EXPECT_NE(clone.find(u"\tSrcLoc: (4, 5)\tDstLoc: (6, 7)\tRefID: 0"), std::u16string::npos);

    // Played where one window was open already: the script's window is the second.
    const std::string event = "Wait: 0\tEvType: Command\tCommandID: ";
    ASSERT_TRUE(Plays(scripttest::ScriptOf(lines) + event + "DeleteReferenceImage\tIdx: 0\n"));
    ASSERT_EQ(m_List.m_aList.size(), 2u);
    EXPECT_EQ(Clone().SourceReference(), m_List.m_aList[1].get());
    EXPECT_EQ(Clone().m_ptSource.x, 4);
    EXPECT_EQ(Clone().m_ptAnchor.y, 7);
    ASSERT_EQ(m_List.m_aEvents.size(), 2u);
    EXPECT_EQ(m_List.m_aEvents[0].eKind, SRefImageEvent::kPlace);
    EXPECT_EQ(m_List.m_aEvents[0].nIndex, 1);
    EXPECT_EQ(m_List.m_aEvents[1].eKind, SRefImageEvent::kRemove);
    EXPECT_EQ(m_List.m_aEvents[1].nIndex, 1);

    ASSERT_TRUE(Plays(event + "CloneSourceChange\tSrcLoc: (1, 2)\tDstLoc: (3, 4)\tRefID: 9\n"));
    EXPECT_EQ(Clone().SourceReference(), nullptr) << "no such window: the painting";
    ASSERT_TRUE(Plays(event + "CloneSourceChange\tSrcLoc: (1, 2)\tDstLoc: (3, 4)\tRefID: 1\n"));
    EXPECT_EQ(Clone().SourceReference(), m_List.m_aList[1].get()) << "a window the script did not open, by its index";
}

} // namespace
