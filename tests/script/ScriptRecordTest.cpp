// Recording into a private file and saving it as a script file.
#include "ScriptTestKit.h"
#include "app/CProjectInfo.h"
#include "support/ScratchFolder.h"
#include "ui/CCommandEvent.h"
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using scripttest::ScriptTest;
namespace fs = std::filesystem;

// The manager and the clock come from ScriptTest; saved scripts go into the scratch folder, apart
// from the manager's own record file.
class ScriptRecordTest : public ScriptTest {
protected:
    // Leaves the manager recording with one command sent through its event sink. The 0x1034 given
    // at the start is the value that later tests expect back as the header's nFeatureFlags. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void RecordOneCommand()
    {
        ASSERT_EQ(m_Manager.StartRecording(0x1034, 0), 0);
        SCommandEvent event;
        event.nCommand = 3001000021u;
        event.sType = ScriptString(u"real");
        // The quotes inside the value make the event line depend on escaping when it is read back.
        event.sValue = ScriptString(u"1e-05 \"q\"");
        m_Clock.Advance(1500 * 1000);
        ASSERT_NE(m_Manager.EventSink(), nullptr);
        m_Manager.EventSink()->CommandApplied(event);
    }
    // Binary mode keeps the byte order mark, the zero bytes and the CR LF pairs as they are on
    // disk. A file that cannot be opened gives an empty string.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ScratchFolder m_Folder;
};

TEST_F(ScriptRecordTest, TheRecordingLivesInAPrivateFile)
{
    RecordOneCommand();
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptRecording);
    // Copied out now, because the path is still needed after Reset has dropped the recording.
    const fs::path temp = m_Manager.TempRecordPath().Utf8();
    EXPECT_EQ(temp.filename().string().substr(0, 5), "PVmx_");
    EXPECT_EQ(temp.extension(), ".tmp");
    struct stat folder {};
    ASSERT_EQ(::stat(temp.parent_path().c_str(), &folder), 0);
    // The mask leaves the permission bits without the file type; 0700 lets only the owner list,
    // enter or change the folder.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    m_Manager.Reset();
    EXPECT_FALSE(fs::exists(temp)) << "the record file outlived the recording";
}

// The painting the backbone names as the active one.
class CPaintingInfoBus : public gCCmdTarget {
public:
    // Answers one query, the read of 0xFF000005, by writing through the caller's pointer variable;
    // other ids and writes are ignored. A null m_pInfo is written too, and stands for no active
    // painting.
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (!set && data && id == int(0xFF000005))
            *static_cast<CProjectInfo**>(const_cast<void*>(data)) = m_pInfo;
        return 0;
    }
    // Not owned: the project has to outlive the time this bus is the backbone.
    CProjectInfo* m_pInfo = nullptr;
};

// A record file opens with its banners, the version block and the header
// block, which names the painting when there is one; the events follow.
TEST_F(ScriptRecordTest, TheHeaderDescribesThePaintingBeforeTheEvents)
{
    // One banner line is 79 units long: two slashes, 75 equal signs, CR and LF.
    const std::u16string rule = u"//" + std::u16string(75, u'=') + u"\r\n";
    const std::u16string head = rule + rule + u"//                            Pictova Script File.\r\n" + rule + rule +
                                u"\r\n\r\n" + rule + u"// Version Block - Script version and Pictova version:\r\n" + rule +
                                u"\r\n<Version>\r\n    Pictova Version: ";
    // The name Sky "wash" must appear with a backslash before each inner quote, inside the quotes
    // that enclose it.
    const std::u16string project = u"<Header>\r\n    // === Project data\r\n    Painting Name: \"Sky \\\"wash\\\"\"\r\n"
                                   u"    Painting Width: 640\r\n    Painting Height: 480\r\n    Painting DPI: 150\r\n";
    // Nothing is recorded in this test, so the text must end right after the opening Events tag.
    const std::u16string tail = u"    Mask Edge Map Width: 0\r\n    Mask Edge Map Height: 0\r\n</Header>\r\n\r\n\r\n" + rule +
                                u"// Script data follows:\r\n" + rule + u"\r\n<Events>\r\n";
    CProjectInfo info;
    info.m_sName = ScriptString(u"Sky \"wash\"");
    info.m_nWidth = 640;
    info.m_nHeight = 480;
    info.m_rResolution = 150;
    // The null needs its cast so that both list elements have one type.
    for (CProjectInfo* painting : {&info, static_cast<CProjectInfo*>(nullptr)}) {
        CPaintingInfoBus bus;
        bus.m_pInfo = painting;
        gCCmdTarget* saved = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&bus);
        CScriptManager manager;
        ASSERT_EQ(manager.StartRecording(0, 0), 0);
        // The bus lives only for this pass of the loop, so the former backbone goes back before
        // the bus is destroyed.
        gCCmdTarget::SetBackboneModule(saved);
        const std::u16string text = scripttest::RecordedText(manager);
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_NE(text.find(u"\r\n    Script Version: 1\r\n</Version>\r\n"), std::u16string::npos);
        // Comparing two truth values checks both directions: the project block is there with a
        // painting and absent without one.
        EXPECT_EQ(text.find(project) != std::u16string::npos, painting != nullptr);
        // Without this check a text shorter than the tail would wrap the unsigned subtraction
        // below, and substr would throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        EXPECT_EQ(text.find(u"Script Feature Flags"), std::u16string::npos) << "the flags come with the author block";
    }
}

// Saves over an existing file, then loads the result into a second manager and plays it to its
// end.
TEST_F(ScriptRecordTest, ASavedRecordingPlaysBack)
{
    RecordOneCommand();
    const std::string target = m_Folder / "saved.pvscript";
    // The temporary stream closes at the end of the statement, so the older file is complete on
    // disk before the save replaces it.
    std::ofstream(target) << "an older script";
    const gCString path = ScriptString(std::u16string(target.begin(), target.end()));
    ASSERT_EQ(m_Manager.SaveScript(&path), 0);
    const std::string bytes = Bytes(target);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Holds whether the path is now empty or still names the removed file.
    EXPECT_FALSE(fs::exists(m_Manager.TempRecordPath().Utf8()));
    // The saved file is a script: its header and its event line read back.
    CScriptManager player;
    ASSERT_EQ(player.LoadScript(0, 0, &path), 0);
    ASSERT_EQ(player.Play(0), 0);
    EXPECT_EQ(player.Header().nFeatureFlags, 0x1034u);
    // The limit of 100 beats turns a playback that never ends into a failed check instead of a
    // hanging test.
    for (int beat = 0; beat < 100 && player.State() == CScriptManager::eScriptPlaying; ++beat)
        player.Heartbeat();
    EXPECT_EQ(player.State(), CScriptManager::eScriptStopped);
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(scripttest::Messages().empty()) << scripttest::Messages().front().text;
}

// A save that cannot be written keeps the old file and the recording.
TEST_F(ScriptRecordTest, AFailedSaveKeepsTheRecording)
{
    RecordOneCommand();
    const gCString missing = ScriptString(u"/nonexistent-folder/x.pvscript");
    EXPECT_NE(m_Manager.SaveScript(&missing), 0);
    const std::string temp = m_Manager.TempRecordPath().Utf8();
    // Checked first, since an empty path would make the next check fail without telling why.
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(fs::exists(temp));
    // Stop asks for a file; without one the recording stays paused.
    EXPECT_EQ(m_Manager.Stop(), 2);
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptRecordPaused);
    const std::string target = m_Folder / "later.pvscript";
    const gCString path = ScriptString(std::u16string(target.begin(), target.end()));
    // The paused recording can still be saved, now to a folder that exists.
    EXPECT_EQ(m_Manager.SaveScript(&path), 0);
    EXPECT_TRUE(fs::exists(target));
}

// The saved recording's header carries the name, author and comment given
// before the save, once, even when a first save failed and recording went on.
TEST_F(ScriptRecordTest, ASavedRecordingCarriesItsAuthorBlock)
{
    RecordOneCommand();
    // The fields are filled in after StartRecording has written the header block, so the save has
    // to insert them into text that already exists.
    CScriptManager::CScriptHeaderInfo& header = m_Manager.Header();
    header.sScriptName = ScriptString(u"Sky wash");
    header.sAuthorName = ScriptString(u"Ann \"Brush\" Lee");
    header.sComment = ScriptString(u"two passes");
    const gCString missing = ScriptString(u"/nonexistent-folder/x.pvscript");
    ASSERT_NE(m_Manager.SaveScript(&missing), 0);
    SCommandEvent event;
    event.nCommand = 3001000122u;
    // This command arrives between the failed save and the good one, and must reach the file as
    // well.
    m_Manager.EventSink()->CommandApplied(event);

    const std::string target = m_Folder / "authored.pvscript";
    const gCString path = ScriptString(std::u16string(target.begin(), target.end()));
    ASSERT_EQ(m_Manager.SaveScript(&path), 0);
    const std::string bytes = Bytes(target);
    // Finds a text by its UTF-16 bytes and checks that it occurs once. If it is missing, first is
    // npos and first + 1 wraps to 0, so the second search also finds nothing and the caller
    // receives npos.
    const auto at = [&bytes](std::u16string_view text) {
        std::string wide;
        // Low byte first: u'A', 0x0041, becomes 41 00.
        for (char16_t unit : text)
            wide += {char(unit & 0xFF), char(unit >> 8)};
        const size_t first = bytes.find(wide);
        EXPECT_EQ(bytes.find(wide, first + 1), std::string::npos) << "more than once";
        return first;
    };
    const size_t author = at(u"    // === Author data\r\n    Author Name: \"Ann \\\"Brush\\\" Lee\"\r\n");
    // Must hold before the order checks below, which compare offsets.
    ASSERT_NE(author, std::string::npos);
    EXPECT_LT(at(u"Pictova Script File."), author);
    EXPECT_LT(author, at(u"</Header>")) << "the block closes the header";
    EXPECT_NE(at(u"CommandID: Add New Layer"), std::string::npos);
    EXPECT_NE(at(u"CommandID: Show Blur Panel"), std::string::npos) << "recording after the failed save was lost";

    CScriptManager player;
    ASSERT_EQ(player.LoadScript(0, 0, &path), 0);
    EXPECT_EQ(player.Header().sAuthorName.Utf8(), "Ann \"Brush\" Lee");
    EXPECT_EQ(player.Header().sScriptName.Utf8(), "Sky wash");
    EXPECT_EQ(player.Header().sComment.Utf8(), "two passes");
    EXPECT_EQ(player.Header().nFeatureFlags, 0x1034u);
}

// Despite its name, RemoveEscapes adds the backslashes, in place. The backslash and n in the input
// are two characters, not a line feed: they become two backslashes and n, while the real line feed
// at the end becomes one backslash and n. Reading back must keep the two apart.
TEST_F(ScriptRecordTest, EscapesRoundTrip)
{
    std::u16string text = u"a\\n\"b\"\t%%x\r\n";
    CScriptManager::RemoveEscapes(text);
    EXPECT_EQ(text, u"a\\\\n\\\"b\\\"\\t\\%\\%x\\r\\n");
    // RemoveEscapes does not add the enclosing quotes, so they are put on here for the reader.
    std::u16string back = u"\"" + text + u"\"";
    ScriptText literal = back;
    std::u16string read;
    ASSERT_EQ(CScriptVarDef::GetString_ThenTrim(m_Manager, read, literal), 0);
    EXPECT_EQ(read, u"a\\n\"b\"\t%%x\r\n");
}

} // namespace
