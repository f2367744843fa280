// The interface's settings between runs: the values the reader accepts and
// mends, damaged settings files, the two forms of the writer and the recent
// files' order.
#include "../app/AppTestSupport.h"
#include "UiAppTest.h"
#include "app/BackboneRecords.h"
#include "app/CHFMBackbone.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "ui/ZER3AVAzoride.h"
#include "base/gCFileIO.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// The tests build settings as raw bytes, feed them to a running ZER3AVAzoride and then ask it, or
// the backbone, what it now holds. A record is a 4-byte id, an 8-byte length and the payload, so
// each header takes 12 bytes. Writing is checked the other way round: the manager's output is
// searched or walked record by record. Tests on PersistencyTest call Start() before they touch the
// manager. The last test needs no running manager: it passes pens from one CHFMBackbone to another
// through the same record layout.
constexpr uint32_t kRecTool = 0xFF003004u, kRecSounds = 0xFF003013u, kRecStyleColour = 0xFF003F81u,
                   kRecPickerMode = 0xFF003F85u, kRecTooltipDelay = 0xFF003F90u, kRecComplementary = 0xFF003F9Du,
                   kRecLargeThumbs = 0xFF003F9Cu, kRecPixelSnap = 0xFF00468Au, kRecRecentFile = 0xFF003901u;
// These ids do not fit a positive int, so each is converted explicitly to the int it is kept as.
constexpr int kDataRecentAdd = int(0xFF0010D0), kDataRecentAt = int(0xFF0010D3), kDataRecentClear = int(0xFF0010D5),
              kDataPixelSnap = int(0xFF0011D7);

// The settings' bytes read and applied by the manager.
int ReadSettings(ZER3AVAzoride& ui, const std::string& bytes)
{
    gCMemFile data;
    data.WriteBlock(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position behind the last byte. Without the rewind the reader would start
    // at the end and find no records.
    data.Rewind();
    return ui.ReadPersistency(data);
}

std::string Int(uint32_t id, int32_t value) { return Record(id, Int32Bytes(value)); }

// The started application with the interface's manager.
class PersistencyTest : public StartedAppTest {
protected:
    // The maker has to be in place before Start() runs, since it decides which manager the
    // application gets.
    PersistencyTest() { CHFMApp::SetUIMaker(&ZER3AVAzoride::Make); }
    // The maker is set on the class, not on one application, so it would otherwise carry over into
    // later tests.
    ~PersistencyTest() override { CHFMApp::SetUIMaker(nullptr); }
    // The cast is dereferenced unchecked: the application must already hold a ZER3AVAzoride.
    ZER3AVAzoride& UI() { return *dynamic_cast<ZER3AVAzoride*>(m_cApp.UIManager()); }
    int Read(const std::string& bytes) { return ReadSettings(UI(), bytes); }
};

// The same with documents, which keep the recent files and the pixel snap.
class PersistencyDocumentsTest : public UiAppTest {
protected:
    int Read(const std::string& bytes) { return ReadSettings(UI(), bytes); }
    // The recent files, newest first.
    static std::vector<std::string> RecentFiles()
    {
        std::vector<std::string> files;
        // The loop has no bound of its own. It asks for index 0, 1, 2 and so on until the backbone
        // returns an error or an empty path.
        for (int32_t i = 0;; ++i) {
            SRecentFileAt at;
            at.nIndex = i;
            if (gCCmdTarget::GetBackboneData(kDataRecentAt, &at, sizeof at) != kErrNone || at.sText.IsEmpty())
                return files;
            files.push_back(at.sText.Utf8());
        }
    }
};

TEST_F(PersistencyTest, StoredValuesAreMendedWhereTheyLieOutsideWhatTheInterfaceTakes)
{
    Start();
    struct SCase {
        uint32_t nRecord;
        int32_t nStored;
        std::function<int64_t(ZER3AVAzoride&)> read;
        int64_t nExpected;
    };
    // Every getter is widened to int64_t so one table can hold them all. It also keeps a colour
    // such as 0xFF112233 positive, where a 32-bit signed value would turn negative.
    const auto picker = [](ZER3AVAzoride& ui) { return int64_t(ui.ColourPickerMode()); };
    const auto tooltip = [](ZER3AVAzoride& ui) { return int64_t(ui.TooltipDelay()); };
    const auto complement = [](ZER3AVAzoride& ui) { return int64_t(ui.ComplementaryMode()); };
    const auto tool = [](ZER3AVAzoride& ui) { return int64_t(ui.StartToolID()); };
    const auto sounds = [](ZER3AVAzoride& ui) { return int64_t(ui.InterfaceSounds()); };
    const auto colour = [](ZER3AVAzoride& ui) { return int64_t(ui.StyleColour().m_nValue); };
    // The mending differs by record. A picker mode of 9 or -1 falls back to 2, not to the nearest
    // bound, while a tooltip delay is clamped to 250 to 4000 and a complementary mode to 0 to 5.
    // Sounds of 2 become 0, and a colour is made opaque.
    const SCase cases[] = {
        {kRecPickerMode, 9, picker, 2},     {kRecPickerMode, -1, picker, 2},       {kRecPickerMode, 6, picker, 6},
        {kRecTooltipDelay, 100, tooltip, 250}, {kRecTooltipDelay, 9000, tooltip, 4000},
        {kRecTooltipDelay, 700, tooltip, 700}, {kRecComplementary, 9, complement, 5},
        {kRecComplementary, -3, complement, 0}, {kRecTool, 4924, tool, 4900},   {kRecTool, 4925, tool, 4925},
        {kRecSounds, 2, sounds, 0},           {kRecSounds, 1, sounds, 1},
        {kRecStyleColour, 0x00112233, colour, 0xFF112233},
    };
    for (const SCase& c : cases) {
        // A mended value is not an error: the read still succeeds.
        ASSERT_EQ(Read(Int(c.nRecord, c.nStored)), kErrNone);
        EXPECT_EQ(c.read(UI()), c.nExpected) << std::hex << c.nRecord << " " << std::dec << c.nStored;
    }
    // A temporary tool is stored as the tool it stood in for.
    UI().SetTempToolIndex(4906);
    ASSERT_EQ(Read(Int(kRecTool, 4910)), kErrNone);
    EXPECT_EQ(UI().StartToolID(), 4906);
    EXPECT_EQ(UI().GetPersistencyToolForCurrentTool(4926), 4906);
}

TEST_F(PersistencyDocumentsTest, PixelSnapIsKeptBetweenOneAndAHundred)
{
    for (const auto& [stored, expected] : {std::pair{0, 1}, {250, 100}, {7, 7}}) {
        ASSERT_EQ(Read(Int(kRecPixelSnap, stored)), kErrNone);
        // Zero lies outside the kept range, so a call that left it unfilled would fail every case.
        int32_t snap = 0;
        ASSERT_EQ(gCCmdTarget::GetBackboneData(kDataPixelSnap, &snap, sizeof snap), kErrNone);
        EXPECT_EQ(snap, expected) << stored;
    }
}

TEST_F(PersistencyTest, DamagedFilesApplyWhatComesBeforeTheDamage)
{
    Start();
    struct SCase {
        const char* pName;
        std::string sBytes;
        int nResult;
        int32_t nDelay; // the tooltip delay afterwards
    };
    const std::string empty = Record(0xFF004501u, "");
    const std::string delay = Int(kRecTooltipDelay, 1200);
    const std::string unknown = Record(0x12345678u, "abcdef");
    // All cases share one manager, so each stores a delay unlike the one left by the case before.
    // In the failing cases that first delay sticks and the 1200 after the damage is not applied.
    // The length of 400 has only 4 bytes behind it. The cut header has 6 of its 12 bytes, and that
    // alone counts as a normal end.
    const SCase cases[] = {
        {"an empty record is skipped", empty + unknown + delay, kErrNone, 1200},
        {"a negative length stops", Int(kRecTooltipDelay, 800) + Int32Bytes(int32_t(kRecPickerMode)) + Int64Bytes(-12) +
                                        delay,
         kErrFileReadWrite, 800},
        {"a length past the end stops", Int(kRecTooltipDelay, 900) + Int32Bytes(int32_t(kRecTooltipDelay)) +
                                            Int64Bytes(400) + Int32Bytes(1200),
         kErrFileReadWrite, 900},
        {"a cut switch that must be whole stops", Int(kRecTooltipDelay, 1000) + Record(kRecLargeThumbs, "ab") + delay,
         kErrFileReadWrite, 1000},
        {"a header cut short ends quietly", delay + Int32Bytes(int32_t(kRecTooltipDelay)) + "xy", kErrNone, 1200},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Read(c.sBytes), c.nResult) << c.pName;
        EXPECT_EQ(UI().TooltipDelay(), c.nDelay) << c.pName;
    }
}

TEST_F(PersistencyTest, TheFullFormIsWrittenOnceAndTheReducedFormLeavesTheFullOnlyRecordsOut)
{
    Start();
    const gCFRef file(Text(m_folders.Config() + "/state.prs"));
    // The cast selects the overload that takes a file; the other one writes to a gCMemFile.
    ASSERT_EQ(UI().WritePersistency(static_cast<const gCFRef*>(nullptr), 1), kErrBadParam);
    ASSERT_EQ(UI().WritePersistency(&file, 0), kErrNone);
    gCMemFile reduced;
    ASSERT_EQ(gCFileIO::LoadMemFile(reduced, const_cast<gCFRef*>(&file)), kErrNone);
    int32_t value = 0;
    EXPECT_EQ(CPV3PersistencyManager::FindRecord(reduced, kRecPickerMode, &value), kErrNone);
    // kErrHandled is how FindRecord reports a record that is not there.
    EXPECT_EQ(CPV3PersistencyManager::FindRecord(reduced, kRecSounds, &value), kErrHandled);

    ASSERT_EQ(UI().WritePersistency(&file, 1), kErrNone);
    EXPECT_EQ(UI().FullPrefsWritten(), 1);
    // The file is removed so that its absence after the next call shows nothing was written,
    // although that call also returns kErrNone.
    ASSERT_EQ(std::remove(file.FileReference().Utf8().c_str()), 0);
    EXPECT_EQ(UI().WritePersistency(&file, 1), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(file.FileReference().Utf8())) << "a second full write wrote again";
}

TEST_F(PersistencyDocumentsTest, RecentFilesAreWrittenOldestFirstAndReadBackInTheirOrder)
{
    // The counts below are exact, so entries already listed must go first.
    gCCmdTarget::SetBackboneData(kDataRecentClear, nullptr, 0);
    for (const char* path : {"/p/one.ptg", "/p/two.ptg", "  ", "/p/three.ptg", "/p/four.ptg"}) {
        const gCString text = Text(path);
        gCCmdTarget::SetBackboneData(kDataRecentAdd, &text, sizeof text);
    }
    const std::vector<std::string> listed = RecentFiles();
    gCMemFile records;
    ASSERT_EQ(UI().WritePersistency(records, 1), kErrNone);
    std::vector<std::string> written;
    CPV3PersistencyManager::WalkRecords(records, [&](uint32_t id, int64_t at, int64_t length) {
        gCString path;
        // ReadPayload is given no position, so the file is first moved to where the payload
        // starts.
        if (id == kRecRecentFile && records.SetFilePos(at) == kErrNone &&
            CPV3PersistencyManager::ReadPayload(records, id, length, &path) == kErrNone)
            written.push_back(path.Utf8());
        // False lets the walk go on to the next record.
        return false;
    });
    ASSERT_EQ(listed.size(), 4u);
    // The list runs four, three, two, one and the file one, two, three, four. Adding them back in
    // file order leaves the newest in front again.
    EXPECT_EQ(written, (std::vector<std::string>{listed.rbegin(), listed.rend()}));
    EXPECT_EQ(written.size(), 4u) << "blank paths are not written";

    // With the list emptied, whatever it holds after the read came from the records.
    gCCmdTarget::SetBackboneData(kDataRecentClear, nullptr, 0);
    records.Rewind();
    ASSERT_EQ(UI().ReadPersistency(records), kErrNone);
    EXPECT_EQ(RecentFiles(), listed);
}

TEST_F(PersistencyTest, APensFileSkipsOtherRecordsAndRefusesALengthPastItsEnd)
{
    Start();
    CHFMBackbone writer;
    for (uint64_t pen : {uint64_t(0x902), uint64_t(0x804)})
        writer.StylusIDChanged(&pen);
    gCMemFile pens;
    ASSERT_EQ(writer.PersistStylusSettings(&pens), kErrNone);
    std::string block(reinterpret_cast<const char*>(pens.Data()), size_t(pens.Length()));
    const std::string other = Int(kRecTooltipDelay, 1500);
    std::string overrun = block;
    // The whole block's size includes the 12-byte header, so as a payload length it reaches at
    // least 12 bytes past the end.
    const int64_t tooLong = int64_t(block.size());
    // Offset 4 skips the id and overwrites the first record's length.
    std::memcpy(overrun.data() + 4, &tooLong, sizeof tooLong);
    const struct {
        const char* pName;
        std::string sBytes;
        int nResult;
        size_t nPens;
    } cases[] = {
        {"another record first", other + block, kErrNone, 2},
        {"a header cut short", block + Int32Bytes(int32_t(0xFF004501u)) + "abc", kErrNone, 2},
        {"a length past the end", other + overrun, kErrFileReadWrite, 0},
    };
    for (const auto& c : cases) {
        // A new backbone for each case keeps pens from an earlier one out of the count.
        CHFMBackbone reader;
        gCMemFile file;
        file.WriteBlock(c.sBytes.data(), int64_t(c.sBytes.size()));
        file.Rewind();
        EXPECT_EQ(ZER3AVAzoride::ReadStylusFile(file, reader), c.nResult) << c.pName;
        EXPECT_EQ(reader.StylusStates().size(), c.nPens) << c.pName;
    }
}

} // namespace
