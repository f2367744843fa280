// A recording in progress carried by a painting file: written as its group,
// read back into a new private record file, resumed as it was; a damaged
// group changes nothing.
#include "ScriptTestKit.h"
#include "base/Utf16Text.h"
#include "base/gCMemFile.h"
#include "script/CScriptRecordingGroup.h"
#include "support/ScratchFolder.h"
#include "ui/CCommandEvent.h"
#include <fstream>
#include <sys/stat.h>

namespace {

using scripttest::ScriptTest;
using Group = CScriptRecordingGroup;

// Read in binary so that files can be compared byte for byte; a file that cannot be opened gives
// an empty string.
std::string FileBytes(const gCString& path)
{
    std::ifstream in(path.Utf8(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Takes the whole content from the start, without using or moving the file position.
std::string MemBytes(gCMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// A tagged record as the painting file holds one.
std::string Record(uint32_t tag, const std::string& payload, int64_t length = -1)
{
    // The header is 12 bytes, four for the tag and eight for the payload's length, both lowest
    // byte first.
    std::string bytes(12, '\0');
    // A length given by the caller is written even when it disagrees with the payload, which is
    // how the damaged cases claim 40 bytes for a payload of 4.
    const int64_t stated = length < 0 ? int64_t(payload.size()) : length;
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char(tag >> (8 * i));
    // The shift works on an unsigned copy of the length.
    for (int i = 0; i < 8; ++i)
        bytes[size_t(4 + i)] = char(uint64_t(stated) >> (8 * i));
    return bytes + payload;
}

// Copies the value as it lies in memory, so it matches the byte order of Record on a little-endian
// machine. T has to be a plain value such as an integer.
template <typename T> std::string Value(T v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

class ScriptRecordingGroupTest : public ScriptTest {
protected:
    // Takes the manager as an argument because the round trip uses one that records and another
    // that restores.
    void RecordOneCommand(CScriptManager& manager)
    {
        ASSERT_EQ(manager.StartRecording(0x1034, 0), 0);
        SCommandEvent event;
        event.nCommand = 3001000021u;
        m_Clock.Advance(700 * 1000);
        manager.EventSink()->CommandApplied(event);
    }
    // The group read by the manager as the painting reader hands it over,
    // after its header: the result.
    int Restore(CScriptManager& manager, const std::string& group)
    {
        gCMemFile stream;
        EXPECT_EQ(stream.WriteBlock(group.data(), int64_t(group.size())), 0);
        // Writing leaves the position at the end, so it goes back to the header.
        EXPECT_EQ(stream.SetFilePos(0), 0);
        unsigned int tag = 0;
        long long length = 0;
        EXPECT_EQ(stream.ReadUint32(tag), 0);
        EXPECT_EQ(stream.ReadInt64(length), 0);
        EXPECT_EQ(tag, Group::kTag);
        // The stream now stands at the first child, 12 bytes in. The length passed on is the one
        // the header states, which may be more than the stream holds.
        return manager.RestoreScriptFile(stream, length);
    }
    ScratchFolder m_Folder;
};

// Restoring takes two calls: RestoreScriptFile reads the group, and ApplyUnpersistency follows
// before the state is looked at. The first manager stays alive throughout, so both record files
// exist and can be compared.
TEST_F(ScriptRecordingGroupTest, ARecordingComesBackAsItWasSavedInANewPrivateFile)
{
    for (const bool paused : {false, true}) {
        CScriptManager recording;
        RecordOneCommand(recording);
        if (paused)
            ASSERT_EQ(recording.Pause(1), 0);
        gCMemFile written;
        ASSERT_EQ(recording.PersistScriptFile(written), 0);
        const std::string group = MemBytes(written);

        CScriptManager restored;
        ASSERT_EQ(Restore(restored, group), 0);
        ASSERT_EQ(restored.ApplyUnpersistency(), 0);
        EXPECT_EQ(restored.State(), paused ? CScriptManager::eScriptRecordPaused : CScriptManager::eScriptRecording);
        // Each manager deletes its own record file on Reset, so a shared path would let one take
        // away the other's recording.
        EXPECT_NE(restored.TempRecordPath().Utf8(), recording.TempRecordPath().Utf8());
        EXPECT_EQ(FileBytes(restored.TempRecordPath()), FileBytes(recording.TempRecordPath()));
        struct stat info {};
        ASSERT_EQ(::stat(restored.TempRecordPath().Utf8().c_str(), &info), 0);
        // Only the owner may read and write the file.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Saved again, the painting carries the same group.
        gCMemFile again;
        ASSERT_EQ(restored.PersistScriptFile(again), 0);
        // Equal bytes mean that whatever the group holds survived the restore, the paused state
        // included.
        EXPECT_EQ(MemBytes(again), group);
        // And the resumed recording saves as a script with its author block.
        gCString target;
        target.CopyStringUtf8(m_Folder.Path() + "/resumed.pvscript");
        restored.Header().sAuthorName = ScriptString(u"Ada");
        ASSERT_EQ(restored.SaveScript(&target), 0);
        // The script is UTF-16, so the name is sought as 41 00 64 00 61 00.
        EXPECT_NE(FileBytes(target).find(Utf16Text::LittleEndianBytes(u"Ada")), std::string::npos);
    }
}

// Having no recording is not an error: the call returns 0 and leaves out even an empty group's
// header.
TEST_F(ScriptRecordingGroupTest, NothingIsWrittenWithoutARecording)
{
    gCMemFile written;
    ASSERT_EQ(m_Manager.PersistScriptFile(written), 0);
    EXPECT_EQ(written.Length(), 0);
}

// Each case goes to a fresh manager. A refused group must leave it idle and without a record file,
// and the ApplyUnpersistency that follows must still return 0.
TEST_F(ScriptRecordingGroupTest, ADamagedGroupChangesNothing)
{
    // Two bytes of byte order mark and ten characters of two bytes make 22 bytes.
    const std::string script = "\xFF\xFE" + Utf16Text::LittleEndianBytes(u"<Events>\r\n");
    const int64_t size = int64_t(script.size());
    const std::string recording = Record(Group::kRecording, script);
    const auto group = [](const std::string& children) { return Record(Group::kTag, children); };
    // Positions count bytes from the start of the recording, mark included. With 22 bytes, 2 is
    // the first character and is accepted; 0 lies before the mark, 3 splits a character and 24 is
    // past the end.
    const auto at = [](int64_t pos) { return Record(Group::kAuthorPos, Value<int64_t>(pos)); };
    // A result of 16 means the group is refused. The id block that announces three ids but holds
    // one is the exception among the damaged ones: its ids are dropped and the recording is still
    // restored.
    struct SCase {
        const char* name;
        std::string group;
        int rc;
    } const cases[] = {
        {"whole", group(recording + at(2) + Record(Group::kPaused, Value<int32_t>(1))), 0},
        {"ids past their block", group(recording + Record(Group::kToolIDs, Value<uint32_t>(3) + Value<uint32_t>(4901))), 0},
        {"no recording", group(at(2)), 16},
        {"empty recording", group(Record(Group::kRecording, "") + recording), 16},
        {"empty child", group(recording + Record(Group::kPaused, "")), 16},
        {"child past the group", group(recording + Record(Group::kPaused, Value<int32_t>(1), 40)), 16},
        {"group past the stream", Record(Group::kTag, recording, 4000), 16},
        {"author at 0", group(recording + at(0)), 16},
        {"author past the recording", group(recording + at(size + 2)), 16},
        {"author inside a character", group(recording + at(3)), 16},
        {"flag too short", group(recording + Record(Group::kStrokeOpen, "\x01")), 16},
    };
    for (const SCase& c : cases) {
        CScriptManager manager;
        EXPECT_EQ(Restore(manager, c.group), c.rc) << c.name;
        ASSERT_EQ(manager.ApplyUnpersistency(), 0);
        if (c.rc) {
            EXPECT_EQ(manager.State(), CScriptManager::eScriptIdle) << c.name;
            EXPECT_TRUE(manager.TempRecordPath().IsEmpty()) << c.name;
            continue;
        }
        // The restored file must equal the child's payload exactly, byte order mark included.
        EXPECT_EQ(FileBytes(manager.TempRecordPath()), script) << c.name;
        // The ids the block could not hold are not kept: saved again, the
        // group has none.
        gCMemFile again;
        ASSERT_EQ(manager.PersistScriptFile(again), 0);
        // Looks for the tag's four bytes anywhere in the group; the first case had no ids to begin
        // with.
        EXPECT_EQ(MemBytes(again).find(Value<uint32_t>(Group::kToolIDs)), std::string::npos) << c.name;
    }
}

} // namespace
