// Recording into a private file and saving it as a script file.
#include "ScriptTestKit.h"
#include "support/ScratchFolder.h"
#include "ui/CCommandEvent.h"
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using scripttest::ScriptTest;
namespace fs = std::filesystem;

class ScriptRecordTest : public ScriptTest {
protected:
    void RecordOneCommand()
    {
        ASSERT_EQ(m_Manager.StartRecording(0x1034, 0), 0);
        SCommandEvent event;
        event.nCommand = 3001000021u;
        event.sType = ScriptString(u"real");
        event.sValue = ScriptString(u"1e-05 \"q\"");
        m_Clock.Advance(1500 * 1000);
        ASSERT_NE(m_Manager.EventSink(), nullptr);
        m_Manager.EventSink()->CommandApplied(event);
    }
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
    const fs::path temp = m_Manager.TempRecordPath().Utf8();
    EXPECT_EQ(temp.filename().string().substr(0, 5), "PVmx_");
    EXPECT_EQ(temp.extension(), ".tmp");
    struct stat folder {};
    ASSERT_EQ(::stat(temp.parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    m_Manager.Reset();
    EXPECT_FALSE(fs::exists(temp)) << "the record file outlived the recording";
}

TEST_F(ScriptRecordTest, ASavedRecordingPlaysBack)
{
    RecordOneCommand();
    const std::string target = m_Folder / "saved.pvscript";
    std::ofstream(target) << "an older script";
    const gCString path = ScriptString(std::u16string(target.begin(), target.end()));
    ASSERT_EQ(m_Manager.SaveScript(&path), 0);
    const std::string bytes = Bytes(target);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_FALSE(fs::exists(m_Manager.TempRecordPath().Utf8()));
    // The saved file is a script: its header and its event line read back.
    CScriptManager player;
    ASSERT_EQ(player.LoadScript(0, 0, &path), 0);
    ASSERT_EQ(player.Play(0), 0);
    EXPECT_EQ(player.Header().nFeatureFlags, 0x1034u);
    for (int beat = 0; beat < 100 && player.State() == CScriptManager::eScriptPlaying; ++beat)
        player.Heartbeat();
    EXPECT_EQ(player.State(), CScriptManager::eScriptStopped);
    EXPECT_TRUE(scripttest::Messages().empty()) << scripttest::Messages().front().text;
}

// A save that cannot be written keeps the old file and the recording.
TEST_F(ScriptRecordTest, AFailedSaveKeepsTheRecording)
{
    RecordOneCommand();
    const gCString missing = ScriptString(u"/nonexistent-folder/x.pvscript");
    EXPECT_NE(m_Manager.SaveScript(&missing), 0);
    const std::string temp = m_Manager.TempRecordPath().Utf8();
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(fs::exists(temp));
    // Stop asks for a file; without one the recording stays paused.
    EXPECT_EQ(m_Manager.Stop(), 2);
    EXPECT_EQ(m_Manager.State(), CScriptManager::eScriptRecordPaused);
    const std::string target = m_Folder / "later.pvscript";
    const gCString path = ScriptString(std::u16string(target.begin(), target.end()));
    EXPECT_EQ(m_Manager.SaveScript(&path), 0);
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(ScriptRecordTest, EscapesRoundTrip)
{
    std::u16string text = u"a\\n\"b\"\t%%x\r\n";
    CScriptManager::RemoveEscapes(text);
    EXPECT_EQ(text, u"a\\\\n\\\"b\\\"\\t\\%\\%x\\r\\n");
    std::u16string back = u"\"" + text + u"\"";
    ScriptText literal = back;
    std::u16string read;
    ASSERT_EQ(CScriptVarDef::GetString_ThenTrim(m_Manager, read, literal), 0);
    EXPECT_EQ(read, u"a\\n\"b\"\t%%x\r\n");
}

} // namespace
