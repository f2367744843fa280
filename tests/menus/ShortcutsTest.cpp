// Keyboard shortcuts: the ".sck" file's lines as read and as written, the
// first start's defaults, the texts shown for a shortcut, and what a key
// press does in each state of the program.
#include "app/AppStrings.h"
#include "canvas/CCanvas.h"
#include "framework/CMacWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "menus/CPV3ShortcutFile.h"
#include "text/CTextList.h"
#include "menus/CPV3ShortcutHandler.h"
#include "menus/CPV3ShortcutManager.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "ui/CPV3MenuManager.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <iterator>

namespace {

using Cmd = cidPV3Commands;
// Keys without a character have negative codes, which keeps them apart from character codes. F12
// lies seven above F5: -244 + 7 = -237.
constexpr int32_t kF5 = -244, kRight = -255, kF12 = -237;

// Lays the text out as the shortcut file holds it: low byte first and no byte order mark. 'U'
// becomes 55 00.
std::string Bytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShortcutsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // Installed before the application starts, as the manager is looked up in the running UI
        // right after.
        CPV3ShortcutManager::InstallLayer();
        UiAppTest::SetUp();
        m_pShortcuts = dynamic_cast<CPV3ShortcutManager*>(UI().SubManager(ZER3AVAzoride::kShortcutManager));
        ASSERT_NE(m_pShortcuts, nullptr);
    }
    void TearDown() override
    {
        // What the last popup greyed is kept behind static calls, not in this fixture, so it is
        // dropped here before the next test starts.
        CPV3MenuManager::ResetPopupState();
        UiAppTest::TearDown();
    }
    // Gives a fresh list per call, so one line's result cannot mix with another's. The reader
    // takes a length in bytes, not in characters: "Undo" is 8. The check is not fatal because the
    // function returns a value.
    std::vector<CShortcutKeyData> Read(const std::u16string& text)
    {
        std::vector<CShortcutKeyData> list;
        const std::string bytes = Bytes(text);
        EXPECT_EQ(CPV3ShortcutFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                         m_pShortcuts->Words(), list),
                  kErrNone);
        return list;
    }
    // Ctrl is on unless told otherwise, as most shortcuts here use it. Command 0 stands for no
    // command and is stored as -1, the value GetCommandIDForShortcut also gives when it finds
    // nothing.
    static CShortcutKeyData Key(int32_t code, int ctrl = 1, int shift = 0, int alt = 0, uint32_t command = 0)
    {
        CShortcutKeyData key;
        key.m_nKeyCode = code;
        key.m_fCtrl = ctrl;
        key.m_fShift = shift;
        key.m_fAlt = alt;
        key.m_nCommandID = command ? int32_t(command) : -1;
        return key;
    }
    CPV3ShortcutManager* m_pShortcuts = nullptr;
};

TEST_F(ShortcutsTest, TheFirstStartTakesTheLanguagesDefaultsAndKeepsThemAsTheUsers)
{
    const CShortcutKeyData* undo = m_pShortcuts->GetShortcutForCommandID(Cmd::kCmdUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->m_nKeyCode, 'Z');
    EXPECT_TRUE(undo->m_fCtrl && !undo->m_fShift && !undo->m_fAlt);
    gCString defaults;
    ASSERT_EQ(CPV3ShortcutManager::GetDefaultShortcutFileForCurrentLanguage(defaults), kErrNone);
    const std::string current = std::string(getenv("XDG_DATA_HOME")) + "/pictova/currentshortcuts.sck";
    // The user's file is a byte for byte copy of the defaults, not a list that was parsed and
    // written again.
    EXPECT_EQ(FileBytes(current), FileBytes(defaults.Utf8()));
    EXPECT_EQ(CAppBase::m_pApp->KeyMap() != nullptr, true);
    // The application's key map has to be the shortcut handler itself, since key presses reach the
    // shortcuts through it.
    EXPECT_NE(dynamic_cast<CPV3ShortcutHandler*>(CAppBase::m_pApp->KeyMap()), nullptr);
}

TEST_F(ShortcutsTest, LinesAreReadAsTheyAreMeant)
{
    // One line of a file and the single shortcut it should give. A flag that the line leaves out
    // counts as 0.
    struct SCase {
        const char16_t* line;
        uint32_t command; // 0: the line gives no shortcut
        int32_t key;
        int ctrl, shift, alt;
    };
    // Case, outer spaces and the order of the words do not matter, and the last key named wins:
    // KEYA, KEYB gives B. In "KEY,," the first comma is the key and the second ends the word.
    // Slashes start a comment only at the head of a line; after CTRLTRUE they spoil that word, so
    // Ctrl stays 0 while Q is kept. An unknown command, an unknown key name or a missing key drops
    // the whole line.
    const SCase cases[] = {
        {u"File Save:\tKEYS, CTRLTRUE, SHIFTFALSE, ALTFALSE, ", Cmd::kCmdFileSave, 'S', 1, 0, 0},
        {u"  file save :  keys, ctrltrue, ", Cmd::kCmdFileSave, 'S', 1, 0, 0},
        {u"Undo:\tALTTRUE, KEYF5, SHIFTTRUE", Cmd::kCmdUndo, kF5, 0, 1, 1},
        {u"Undo:\tKEY,, CTRLTRUE, ", Cmd::kCmdUndo, ',', 1, 0, 0},
        {u"Undo:\tKEYSPACE, CTRLTRUE, ", Cmd::kCmdUndo, ' ', 1, 0, 0},
        {u"Undo:\tKEYA, KEYB, CTRLFALSE, ", Cmd::kCmdUndo, 'B', 0, 0, 0},
        {u"Undo:\tKEYDELETE, ALTFALSE, ", Cmd::kCmdUndo, 127, 0, 0, 0},
        {u"Undo:\tKEYQ, CTRLTRUE // not a comment here", Cmd::kCmdUndo, 'Q', 0, 0, 0},
        {u"// Undo:\tKEYZ, CTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"\t  // Undo:\tKEYZ, CTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"No Such Command:\tKEYZ, CTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"Undo:\tKEYSPACEBAR, CTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"Undo:\tKEYNOKEY, CTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"Undo:\tKEY\u0008, CTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"Undo:\tCTRLTRUE, ", 0, 0, 0, 0, 0},
        {u"Undo", 0, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        const std::vector<CShortcutKeyData> list = Read(c.line);
        const std::string line = TextOf(c.line).Utf8();
        if (!c.command) {
            EXPECT_TRUE(list.empty()) << line;
            continue;
        }
        // Fatal, because the checks below index the list.
        ASSERT_EQ(list.size(), 1u) << line;
        EXPECT_EQ(uint32_t(list[0].m_nCommandID), c.command) << line;
        EXPECT_EQ(list[0].m_nKeyCode, c.key) << line;
        EXPECT_EQ(std::vector<int>({list[0].m_fCtrl, list[0].m_fShift, list[0].m_fAlt}),
                  std::vector<int>({c.ctrl, c.shift, c.alt}))
            << line;
        // The file says nothing about the menu bar; this flag is set later, when the bar takes a
        // shortcut over.
        EXPECT_EQ(list[0].m_fInOSMenu, 0) << line;
    }
}

TEST_F(ShortcutsTest, EveryNamedKeyAndTheCommaSurviveAWriteAndARead)
{
    std::vector<CShortcutKeyData> written;
    int flags = 0;
    // The entry for no key is left out because the reader drops such a line, and the two lists
    // would then differ in length.
    for (const SShortcutWords::SKey& key : SShortcutWords::kKeys)
        if (key.nCode != SShortcutWords::kNoKey) {
            // The counter's low three bits become Ctrl, Shift and Alt, so the keys run through the
            // eight combinations in turn. For 5, binary 101, Ctrl and Alt are down and Shift is
            // not.
            const int f = flags++;
            written.push_back(Key(key.nCode, f & 1, (f >> 1) & 1, (f >> 2) & 1, Cmd::kCmdUndo));
        }
    // The comma is also the separator between words, so it is the character most likely to be lost
    // on the way.
    written.push_back(Key(',', 1, 0, 0, Cmd::kCmdRedo));
    written.push_back(Key('7', 0, 1, 0, Cmd::kCmdFileSave));
    const std::string bytes = CPV3ShortcutFile::Write(written, m_pShortcuts->Words());
    std::vector<CShortcutKeyData> read;
    ASSERT_EQ(CPV3ShortcutFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     m_pShortcuts->Words(), read),
              kErrNone);
    // Fatal, since the loop indexes both lists with one counter. It also shows that many shortcuts
    // for one command stay separate lines in the same order.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].m_nKeyCode, written[i].m_nKeyCode) << i;
        EXPECT_EQ(read[i].m_nCommandID, written[i].m_nCommandID) << i;
        EXPECT_TRUE(read[i].Matches(written[i])) << i;
    }
    // One line, exactly: UTF-16LE, no mark, CR LF.
    EXPECT_EQ(CPV3ShortcutFile::Write({Key('Z', 1, 1, 0, Cmd::kCmdRedo)}, m_pShortcuts->Words()),
              Bytes(u"Redo:\tKEYZ, CTRLTRUE, SHIFTTRUE, ALTFALSE, \r\n"));
}

TEST_F(ShortcutsTest, MarkedBigEndianTextAndLoneLineEndsAreRead)
{
    // The mark FE FF announces high byte first, so the loop below writes 'U' as 00 55, the reverse
    // of Bytes().
    std::string bytes = "\xFE\xFF";
    // The first line ends in a lone CR and the second in a lone LF. Were the CR not taken as an
    // end, there would be fewer than two shortcuts.
    for (char16_t unit : std::u16string(u"Undo:\tKEYZ, CTRLTRUE, \rRedo:\tKEYY, CTRLTRUE, \n")) {
        bytes.push_back(char(unit >> 8));
        bytes.push_back(char(unit & 0xFF));
    }
    std::vector<CShortcutKeyData> list;
    ASSERT_EQ(CPV3ShortcutFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     m_pShortcuts->Words(), list),
              kErrNone);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].m_nKeyCode, 'Y');
}

TEST_F(ShortcutsTest, ASaveReplacesTheWholeFileOrLeavesItAsItWas)
{
    ScratchFolder folder;
    const std::string path = (folder / "mine.sck");
    const std::vector<CShortcutKeyData> two{Key('A', 1, 0, 0, Cmd::kCmdUndo), Key('B', 1, 0, 0, Cmd::kCmdRedo)};
    ASSERT_EQ(m_pShortcuts->WriteShortcutsToFile(Text(path), &two), kErrNone);
    // The second list is the shorter one, so anything left over from the first save would show at
    // the end of the file.
    const std::vector<CShortcutKeyData> one{Key('C', 1, 0, 0, Cmd::kCmdUndo)};
    ASSERT_EQ(m_pShortcuts->WriteShortcutsToFile(Text(path), &one), kErrNone);
    EXPECT_EQ(FileBytes(path), CPV3ShortcutFile::Write(one, m_pShortcuts->Words()));
    // The folder "missing" does not exist, so the file cannot be created there.
    EXPECT_NE(m_pShortcuts->WriteShortcutsToFile(Text((folder / "missing/mine.sck")), &one), kErrNone);
    std::vector<CShortcutKeyData> read;
    ASSERT_EQ(m_pShortcuts->ReadShortcutFile(Text(path), &read), kErrNone);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(m_pShortcuts->ReadShortcutFile(Text((folder / "none.sck")), &read), kErrNone);
    // The failed read left the list as the good read before it had filled it.
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(ShortcutsTest, LookupsTextsAndCaseBlindKeys)
{
    // Two commands share Ctrl+S, File Save has two shortcuts, and one record uses Delete. The
    // order counts: for shared keys the first record in the list wins.
    m_pShortcuts->ReplaceShortcuts({Key('S', 1, 0, 0, Cmd::kCmdFileSave), Key('S', 1, 0, 0, Cmd::kCmdFileSaveAs),
                                    Key(kF5, 1, 1, 1, Cmd::kCmdFileSave), Key('K', 1, 0, 0, 3001000377u),
                                    Key(127, 0, 0, 0, Cmd::kCmdCut)});
    EXPECT_EQ(m_pShortcuts->GetCommandIDForShortcut(Key('S')), int32_t(Cmd::kCmdFileSave));
    // The modifiers must agree exactly. An extra Shift finds nothing, even though Ctrl+S is in the
    // list.
    EXPECT_EQ(m_pShortcuts->GetCommandIDForShortcut(Key('S', 1, 1)), -1);
    // 8 is Backspace and the record holds 127, Delete; the lookup treats them as the same key.
    EXPECT_EQ(m_pShortcuts->GetCommandIDForShortcut(Key(8, 0)), int32_t(Cmd::kCmdCut));
    EXPECT_EQ(m_pShortcuts->GetCommandIDForShortcut(Key('K')), int32_t(3001000377u));
    // The two directions are not mirror images: this command is found from its keys, yet asking
    // for its shortcut gives null.
    EXPECT_EQ(m_pShortcuts->GetShortcutForCommandID(3001000377u), nullptr);
    EXPECT_EQ(m_pShortcuts->GetAllShortcutsForCommandID(Cmd::kCmdFileSave).size(), 2u);
    EXPECT_EQ(m_pShortcuts->GetFormattedStringForShortcut(Key('S')), TextOf(u"Ctrl+S"));
    EXPECT_EQ(m_pShortcuts->GetFormattedStringForShortcut(Key(kF5, 1, 1, 1)), TextOf(u"Ctrl+Shift+Alt+F5"));
    // Only letters, in either case, tell Shift apart; digits, punctuation, Tab, Delete and
    // function keys ignore it. F5 is negative and reaches the function as 4294967052, so large
    // unsigned values have to work too.
    struct SCase {
        int32_t code;
        int32_t ignores;
    } cases[] = {{'A', 0}, {'z', 0}, {'1', 1}, {',', 1}, {9, 1}, {127, 1}, {kF5, 1}};
    for (const SCase& c : cases)
        EXPECT_EQ(CShortcutKeyData::DoesCodeIgnoreShift(uint32_t(c.code)), c.ignores) << c.code;
}

// A key press in each state: whether the key is taken (2) and whether its
// command ran.
TEST_F(ShortcutsTest, AKeyPressRunsItsCommandOnlyWhenNothingHoldsItBack)
{
    auto* handler = dynamic_cast<CPV3ShortcutHandler*>(CAppBase::m_pApp->KeyMap());
    ASSERT_NE(handler, nullptr);
    // Ctrl+A here is no menu bar item's shortcut.
    m_pShortcuts->ReplaceShortcuts({Key('A', 1, 0, 0, Cmd::kCmdSelectAll)});
    CCanvas* canvas = nullptr;
    // The handler's data call writes the canvas pointer into the given buffer, whose size is
    // passed along.
    ASSERT_EQ(gCCmdTarget::GetBackboneData(CPV3ShortcutHandler::kDataActiveCanvas, &canvas, sizeof canvas), kErrNone);
    ASSERT_NE(canvas, nullptr);
    struct SCase {
        const char* state;
        std::function<void()> set, reset;
        int32_t key, shift;
        int answer;
        bool runs;
    };
    const auto none = [] {};
    // Two different ways of not running: during a stroke or a view drag the key is not taken at
    // all, while a shortcut in the menu bar or a greyed command takes the key and runs nothing.
    const SCase cases[] = {
        {"plain", none, none, 'A', 0, kErrHandled, true},
        {"no shortcut", none, none, kF12, 0, kErrNone, false},
        {"an arrow without a selection", none, none, kRight, 1, kErrNone, false},
        {"painting a stroke", [&] { canvas->SetStrokeInProgress(1); }, [&] { canvas->SetStrokeInProgress(0); }, 'A',
         0, kErrNone, false},
        {"dragging the view", [&] { canvas->SetViewDragging(1); }, [&] { canvas->SetViewDragging(0); }, 'A', 0,
         kErrNone, false},
        {"shown in the menu bar", [&] { m_pShortcuts->GetShortcutForCommandID(Cmd::kCmdSelectAll)->m_fInOSMenu = 1; },
         [&] { m_pShortcuts->GetShortcutForCommandID(Cmd::kCmdSelectAll)->m_fInOSMenu = 0; }, 'A', 0, kErrHandled,
         false},
        {"greyed by the last popup",
         [&] {
             CTextList list;
             list.Add(TextOf(u"Item"), 7);
             CPV3MenuInfo info;
             info.m_pTextList = &list;
             // The greyed command is not the popup's own item, which has id 7. The list of
             // disabled commands alone holds the key back, until ResetPopupState().
             info.m_aDisabled = {int32_t(Cmd::kCmdSelectAll)};
             // The choice is queued before the popup opens, so the popup has its answer without a
             // user.
             Desktop().QueuePopupChoice(0);
             (void)CPV3MenuManager::DoPopupMenu(&info, nullptr);
         },
         [] { CPV3MenuManager::ResetPopupState(); }, 'A', 0, kErrHandled, false},
    };
    for (const SCase& c : cases) {
        c.set();
        // Counted after set(), so commands run while making the state are not taken for the key's.
        const uint32_t before = UI().CommandCount();
        // The order is key, shift, ctrl, alt. Ctrl is held only with 'A'; F12 and the arrow come
        // without it.
        EXPECT_EQ(handler->ProcessShortcut(uint32_t(c.key), c.shift, c.key == 'A', 0), c.answer) << c.state;
        EXPECT_EQ(UI().CommandCount() != before, c.runs) << c.state;
        c.reset();
    }
}

// The menu bar shows a command's first Ctrl shortcut on its item, whose
// own shortcut then runs it, and only while the item is not greyed.
TEST_F(ShortcutsTest, TheMenuBarTakesTheCtrlShortcutsOfItsItems)
{
    ASSERT_EQ(CPV3MenuManager::SetupMenuBar(), kErrNone);
    auto& window = *static_cast<platform::HeadlessWindow*>(static_cast<CMacWindow*>(CAppBase::m_pMainWnd)->PlatformWindow());
    // The reference points into the window's menu bar, so it holds only while the bar is not
    // rebuilt. The next check makes sure these positions are still Redo.
    const platform::MenuBarItem& redo = window.MenuBar()[1].items[1];
    EXPECT_EQ(redo.command, Cmd::kCmdRedo);
    // The bar keeps the letter in lower case and has no field here for Ctrl, as it takes only Ctrl
    // shortcuts: Ctrl+Shift+Z becomes 'z', true, false.
    EXPECT_EQ(std::make_tuple(redo.shortcut, redo.shift, redo.alt), std::make_tuple('z', true, false));
    EXPECT_EQ(m_pShortcuts->GetShortcutForCommandID(Cmd::kCmdRedo)->m_fInOSMenu, 1);
    // Nothing to undo: Ctrl+Z runs nothing, from the bar or from the key handler.
    const uint32_t before = UI().CommandCount();
    EXPECT_FALSE(window.PressMenuShortcut('z', false, false));
    // The handler still takes the key, so Ctrl+Z is not passed on as an ordinary key press.
    EXPECT_EQ(CAppBase::m_pApp->KeyMap()->ProcessShortcut('Z', 0, 1, 0), kErrHandled);
    EXPECT_EQ(UI().CommandCount(), before);
    // An item that is not greyed does run from the bar, so the refusal of Ctrl+Z above comes from
    // the item's state.
    EXPECT_TRUE(window.PressMenuShortcut('n', false, false));
}

} // namespace
