#pragma once
#include "base/gCString.h"
#include "canvas/CUICommandHost.h"
#include <cstdint>
#include <memory>
#include <span>

class gCStringTable;

// The command table: every action a menu, shortcut, pod, pane, script or
// collaboration peer can ask for is a command id from 3001000000 to
// 3001000508 (compared as unsigned numbers). Each row gives its id the
// command string, the fixed English key under which shortcut files, script
// event lines, collaboration messages, tool presets, toolbox files and
// package groups name the command; those keys are file-format keys and stay
// exactly as they are, spelling slips and all.
//
// Separator rows hold "-", section headers begin with ">" (they name the
// family of the rows after them and run nothing). "Selection" stands between
// "Ink Pen" and "Move"; some ids have no row. "Manage Guide Set" and
// "CID_RemoveFriend" stand in more than one row: by string the first wins.
// Every scan stops at the end row (3001000508, "-"), so ids from there on
// have no row.
class cidPV3Commands {
public:
    struct SRow {
        uint32_t m_nCommandID;
        const char16_t* m_pszCommand;
        int32_t m_nImageID;     // 0 in every row
        int32_t m_nControlType; // 0 in every row
        uint32_t m_nGroup;      // the command id of the row's radio group, or 0
    };

    // The commands that code outside the command tiers names: menus, panes,
    // the program and its tests.
    enum ECommand : uint32_t {
        kCmdFileNew = 3001000002u,
        kCmdFileOpen = 3001000003u,
        kCmdFileSave = 3001000004u,
        kCmdFileSaveAs = 3001000005u,
        kCmdFileImport = 3001000006u,
        kCmdFileExport = 3001000007u,
        kCmdFilePrint = 3001000008u,
        kCmdFileClose = 3001000012u,
        kCmdTransformLayer = CUICommandHost::kCmdTransformLayer,
        kCmdImportImageToLayer = 3001000033u,
        kCmdCanvasResetAll = 3001000095u,
        kCmdUndo = CUICommandHost::kCmdUndo,
        kCmdRedo = CUICommandHost::kCmdRedo,
        kCmdCut = 3001000112u,
        kCmdCopy = 3001000113u,
        kCmdPaste = 3001000114u,
        kCmdQuit = 3001000241u,
        kCmdSelectAll = 3001000249u,
        kCmdDocumentsPanel = 3001000358u,
        kCmdToggleColourPicker = 3001000148u,
        kCmdShowFontPicker = 3001000435u,
        kCmdNextDocument = 3001000359u,
        kCmdPreviousDocument = 3001000360u,
        kCmdTransformSpecificLayer = CUICommandHost::kCmdTransformSpecificLayer,
        kCmdShowSavePrompt = 3001000418u,
        kCmdSetAutoTrace = 3001000446u,
    };

    // What a lookup gives when nothing matches (-1 as a 32-bit number).
    static constexpr uint32_t kNoCommand = 0xFFFFFFFFu;

    static constexpr uint32_t kFirstCommandID = 3001000000u;
    static constexpr uint32_t kEndRowID = 3001000508u;
    // The three ranges of commands between the separators: without an
    // argument, with one ("CID_"), and with their data in a stream.
    static constexpr uint32_t kFirstPlainCommand = 3001000001u, kLastPlainCommand = 3001000375u;
    static constexpr uint32_t kFirstArgumentCommand = 3001000377u, kLastArgumentCommand = 3001000499u;
    static constexpr uint32_t kFirstStreamCommand = 3001000501u, kLastStreamCommand = 3001000507u;

    // The radio groups (at most one member is active), named by their first member.
    static constexpr uint32_t kGroupTools = 3001000054u;         // 3001000054 .. 078
    static constexpr uint32_t kGroupColourPickers = 3001000155u; // 3001000155 .. 161
    static constexpr uint32_t kGroupTracingScale = 3001000215u;  // 3001000215 .. 219
    static constexpr uint32_t kGroupCursorStyles = 3001000260u;  // 3001000260 .. 262

    // Colour picker types 0 .. 6 (HLS, HSL, LSH, RGB, RBG, BGR, tint and
    // tone) and complementary colour modes 0 .. 5 (none, linear, triad,
    // tetrad, analogous, split) are commands in a row from these.
    static constexpr uint32_t kFirstColourPickerCommand = 3001000155u;
    static constexpr int32_t kColourPickerTypes = 7;
    static constexpr uint32_t kFirstComplementCommand = 3001000166u;
    static constexpr int32_t kComplementModes = 6;
    // UI data that announces the complementary colour mode (value: the mode).
    static constexpr int kDataComplementaryMode = int(0xFF001127);

    // The rows in table order, the end row last.
    static std::span<const SRow> Rows();

    // The command string of the id's row; empty when it has none.
    static gCString GetCommandStringForCommandID(uint32_t id);
    // The id of the first row whose command string equals the text without
    // regard to case (as gCString::CompareStringsNoCase compares), else
    // kNoCommand. Served by an index built once, so a replay or a shortcut
    // file may look up strings freely.
    static uint32_t GetCommandIDForCommandString(const gCString& text);
    // The row's image id or control type, -1 for an id without a row.
    static int32_t GetImageIDForCommand(uint32_t id);
    static int32_t GetControlTypeForCommand(uint32_t id);
    // The row's radio group, 0 for none.
    static uint32_t GetGroupForCommand(uint32_t id);

    // The command's display name in the user's language: the text whose
    // string id is the command id in the command-name table. Where the table
    // (may be null) has no text, the English command string stands in, so a
    // menu or tooltip never goes blank; empty for an id without a row.
    static gCString GetLocalisedStringForCommandID(const gCStringTable* names, uint32_t id);
    // The text without the trailing "..." or "…" of a name that opens a
    // dialog: the dialog's own title.
    static gCString WithoutEllipsis(const gCString& text);
    // The command-name table of the current language: the file that
    // application string 207 names, in the current language folder. On a
    // failure error 24 is shown with string 3000000212 and the result says
    // why: kErrBadParam without string 207, kErrCreateObject without a
    // language folder or for a file that is no string file,
    // kErrFileReadWrite for a file that is not there or does not open.
    static int CreateCommandStringTable(std::unique_ptr<gCStringTable>& table);
    static constexpr uint32_t kStrCommandNamesFile = 207u;
    static constexpr uint32_t kStrCommandNamesFailed = 3000000212u;

    // Tool commands and the tool framework's tool ids (4900 .. 4926; 4907
    // has no command), exact inverses; -1 and kNoCommand for anything else.
    static int32_t GetToolIDFromToolCommand(uint32_t id);
    static uint32_t GetToolCommandFromToolID(int32_t toolID);
    // Colour picker type of a picker command, -1 otherwise; and back.
    static int32_t GetColourPickerForCommand(uint32_t id);
    static uint32_t GetCommandForColourPicker(int32_t type);
    static uint32_t CommandIDForComplementaryColourMode(int32_t mode);
    // For modes 0 .. 5 stores the mode and announces it as UI data
    // kDataComplementaryMode (its result is returned); any other value
    // changes nothing and gives kErrNone.
    static int SetComplementaryColourDisplay(int32_t mode, int32_t& storedMode);
};
