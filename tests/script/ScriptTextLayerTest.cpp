// A text edit while a script records becomes one TextLayer event, written
// before the recording's next event, with the text as RTF in the script.
#include "ScriptTestKit.h"
#include "app/CProjectInfo.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "documents/CDocument.h"
#include "documents/DocumentsAppTest.h"
#include "formats/CRTFParser.h"
#include "script/CScriptTextLayerHost.h"
#include "ui/CCommandEvent.h"
#include "widgets/CWidget.h"
#include <fstream>
#include <iterator>

namespace {

using scripttest::ScriptTest;

struct CDisplayCanvas : CCanvas {
    using CCanvas::AttachDisplayWidget;
};

// Hands the backbone's data to the painting's layers, as the program's
// backbone does for the active painting.
class CLayersBackbone : public gCCmdTarget {
public:
    explicit CLayersBackbone(CCanvas& canvas) : m_Canvas(canvas) {}
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        return m_Canvas.LayerManager().ProcessData(id, data, size, set);
    }

private:
    CCanvas& m_Canvas;
};

const std::u16string kClosing = u"    }    // End of text layer text.\r\n";

class ScriptTextLayerTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        CProjectInfo info;
        info.m_nWidth = 200;
        info.m_nHeight = 100;
        ASSERT_EQ(m_Canvas.CreateProject(&info), 0);
        m_Canvas.AttachDisplayWidget(&m_Widget);
        ASSERT_EQ(m_Canvas.LayerManager().AddLayerNoUndo(1, CLayerBase::kText), 0);
        m_Canvas.LayerManager().SetActiveLayer(1);
        m_pLayer = dynamic_cast<CTextLayer*>(m_Canvas.LayerManager().Layer(1));
        ASSERT_NE(m_pLayer, nullptr);
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Backbone);
        CTextLayerScript::Install(&m_Host);
    }
    void TearDown() override
    {
        CTextLayerScript::Install(nullptr);
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        m_Manager.Reset();
        ScriptTest::TearDown();
    }
    void Type(const std::u16string& text)
    {
        std::vector<uint16_t> units(text.begin(), text.end());
        units.push_back(0);
        ASSERT_EQ(m_pLayer->Widget().InsertText(units.data(), 1), 0);
    }
    void Command(uint32_t id)
    {
        SCommandEvent event;
        event.nCommand = id;
        ASSERT_NE(m_Manager.EventSink(), nullptr);
        m_Manager.EventSink()->CommandApplied(event);
    }
    // The recording so far, after its byte-order mark.
    std::u16string Recorded() const
    {
        std::ifstream in(m_Manager.TempRecordPath().Utf8(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        return text;
    }
    static size_t Count(const std::u16string& text, const std::u16string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    CDisplayCanvas m_Canvas;
    CWidget m_Widget;
    CTextLayer* m_pLayer = nullptr;
    CLayersBackbone m_Backbone{m_Canvas};
    gCCmdTarget* m_pSavedBackbone = nullptr;
    CScriptTextLayerHost m_Host{[this] { return &m_Manager; }};
};

} // namespace

TEST_F(ScriptTextLayerTest, AnEditIsRecordedOnceBeforeTheNextEvent)
{
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    m_pLayer->SetPlacement(gCRPoint{12.5f, -4}, 0.25f);
    m_pLayer->SetEditable(1);
    Type(u"Hi");
    Type(u" {there}");
    Command(3001000021u);
    Command(3001000022u);
    const std::u16string script = Recorded();
    const std::u16string head =
        u"\tEvType: Command\tCommandID: TextLayer\tIdx: 1\tLoc: (12.5, -4)\tRot: 0.25\tText: {\r\n";
    ASSERT_EQ(Count(script, head), 1u) << "two edits, one event";
    const size_t from = script.find(head) + head.size(), to = script.find(kClosing, from);
    ASSERT_NE(to, std::u16string::npos);
    EXPECT_LT(to, script.find(u"ID: 3001000021")) << "the text comes before the event that followed it";
    // The embedded RTF reads back as the layer's text.
    const std::u16string rtf = script.substr(from, to - from);
    ASSERT_EQ(rtf.find(u'\0'), std::u16string::npos);
    gCMemFile stream;
    const std::string bytes(rtf.begin(), rtf.end());
    ASSERT_EQ(stream.WriteBlock(bytes.data(), int64_t(bytes.size())), 0);
    ASSERT_EQ(stream.SetFilePos(0), 0);
    stream.SetReadWriteTextAsAscii(1);
    CRichText text;
    CRTFParser parser;
    ASSERT_EQ(parser.ReadRTF(stream, text, 0), 0);
    EXPECT_EQ(text.Text().Utf8(), "Hi {there}");
}

TEST_F(ScriptTextLayerTest, NoEventWithoutAnEditWhileRecording)
{
    // An edit before the recording, and the probe of new text, mark nothing.
    m_pLayer->SetEditable(1);
    Type(u"early");
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    ASSERT_EQ(m_pLayer->Clear(), 0);
    m_pLayer->SetInitialTextOrigin(gCRPoint{50, 50});
    Command(3001000021u);
    EXPECT_EQ(Count(Recorded(), u"CommandID: TextLayer"), 0u);
    // The layer asked for an index outside the list refuses.
    EXPECT_EQ(m_pLayer->ProcessData(CTextLayer::kIdScriptText, nullptr, 7, 1), kErrBadParam);
    // Text typed just before the recording stops is kept in it.
    Type(u"late");
    ASSERT_EQ(m_Manager.StopRecording(0), 0);
    const std::u16string script = Recorded();
    EXPECT_EQ(Count(script, u"CommandID: TextLayer"), 1u);
    EXPECT_NE(script.find(u"late"), std::u16string::npos);
}

// Keys typed into the layer (the text tool's way, which lays the rows out
// without rebuilding them) reach the recording when it pauses, as the
// recording strip and File ▸ Record Script… leave the recording state.
TEST_F(ScriptTextLayerTest, TypedKeysAreRecordedWhenTheRecordingPauses)
{
    ASSERT_EQ(m_Manager.StartRecording(0, 0), 0);
    m_pLayer->SetEditable(1);
    for (const char key : std::string("Wet")) {
        const int rc = m_pLayer->ProcessData(CTextLayer::kIdKey, nullptr, key, 1);
        ASSERT_TRUE(rc == kErrNone || rc == kErrHandled) << rc;
    }
    ASSERT_EQ(m_pLayer->Text().Text().Utf8(), "Wet");
    ASSERT_EQ(m_Manager.Pause(1), 0);
    ASSERT_EQ(m_Manager.State(), CScriptManager::eScriptRecordPaused);
    const std::u16string script = Recorded();
    ASSERT_EQ(Count(script, u"CommandID: TextLayer\tIdx: 1"), 1u);
    EXPECT_NE(script.find(u"Wet", script.find(u"CommandID: TextLayer")), std::u16string::npos);
    // Resumed and paused again without an edit, it records no second event.
    ASSERT_EQ(m_Manager.Pause(0), 0);
    ASSERT_EQ(m_Manager.Pause(1), 0);
    EXPECT_EQ(Count(Recorded(), u"CommandID: TextLayer"), 1u);
}

// In the program: the active painting's script records, the user types into
// a text layer and then applies a command; the painting's recording holds
// the text first.
class ScriptTextLayerAppTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        CScriptManager::InstallLayer();
        DocumentsAppTest::SetUp();
    }
    void TearDown() override
    {
        DocumentsAppTest::TearDown();
        CTextLayerScript::Install(nullptr);
    }
};

TEST_F(ScriptTextLayerAppTest, TypedTextReachesTheActivePaintingsRecording)
{
    CDocument* document = m_pManager->ActiveDocument();
    ASSERT_NE(document, nullptr);
    auto* manager = dynamic_cast<CScriptManager*>(document->ScriptManager());
    ASSERT_NE(manager, nullptr);
    CCanvas& canvas = document->Canvas();
    ASSERT_NE(canvas.CanvasWidget(), nullptr);
    const int32_t index = canvas.LayerManager().LayerCount();
    ASSERT_EQ(canvas.LayerManager().AddLayerNoUndo(index, CLayerBase::kText), 0);
    canvas.LayerManager().SetActiveLayer(index);
    auto* layer = dynamic_cast<CTextLayer*>(canvas.LayerManager().Layer(index));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(manager->StartRecording(0, 0), 0);
    layer->SetEditable(1);
    const uint16_t typed[] = {'i', 'n', 'k', 0};
    ASSERT_EQ(layer->Widget().InsertText(typed, 1), 0);
    SCommandEvent event;
    event.nCommand = 3001000021u;
    ASSERT_NE(manager->EventSink(), nullptr);
    manager->EventSink()->CommandApplied(event);
    std::ifstream in(manager->TempRecordPath().Utf8(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string ascii;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        ascii += bytes[i + 1] == 0 ? bytes[i] : '?';
    const size_t text = ascii.find("CommandID: TextLayer\tIdx: " + std::to_string(index) + "\t");
    ASSERT_NE(text, std::string::npos) << ascii;
    EXPECT_NE(ascii.find("ink", text), std::string::npos);
    EXPECT_LT(ascii.find("ink", text), ascii.find("ID: 3001000021"));
    manager->Reset();
}
