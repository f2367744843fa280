// Commands from scripts and from the peers of a live paint session: only
// those that edit the painting run, their values read from text into the
// records the commands take, never taken as addresses.
#include "CommandTestKit.h"
#include <vector>

namespace {

// Sends commands as text, the way a script or a peer does, and judges them by what reaches the
// recording bus: each set it received is kept with its id, size and value, so a refused command
// must leave no set behind.
class RemoteCommandTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // Both answers go in after the base SetUp, so they are in place before a test body runs. A
        // test adds further answers for the ids it needs.
        m_Bus.Reply(0xFF001216u, int32_t(1));
        m_Bus.Reply(0xFF001004u, int32_t(3));
    }
    // Turns the literals into the strings ExecuteEventCommand takes and hands back its error code,
    // which is what a test compares first.
    int Event(ECommandOrigin origin, const char16_t* command, const char16_t* type, const char16_t* text)
    {
        return m_pUI->ExecuteEventCommand(origin, S(command), S(type), S(text));
    }
};

// A rule tested over this list holds for both origins alike. Where they differ, as in naming a
// merged layer, the test names its origin.
constexpr ECommandOrigin kOrigins[] = {ECommandOrigin::kScript, ECommandOrigin::kPeer};

TEST_F(RemoteCommandTest, NothingOutsideEditingThePaintingRunsFromOutside)
{
    // Quitting, opening and saving files, installing, loading scripts,
    // languages, web pages, the clipboard, panes, the account.
    const char16_t* refused[] = {u"Close Application",  u"File Open",         u"File Save As",
                                 u"File Export",        u"File Import",       u"File Print",
                                 u"Install Package File", u"CID_InstallPackageFileFromData", u"Load Script", u"Record Script",
                                 u"CID_RemoveFriend",   u"CID_SetLanguage",   u"Auto-Detect Lanugage",
                                 u"Launch Pictova Support", u"Pictova forums", u"Copy",
                                 u"Paste",              u"Cut",               u"Toggle Layer Panel",
                                 u"Auto Connect",       u"Clear Account Details", u"CID_LoadSpecificFile",
                                 u"CID_FileImportFromStream", u"CID_ShowYesNoDialog", u"No Such Command"};
    // Each name is tried without a value and again with a well-formed uint32, so the refusal
    // cannot come merely from a missing or unreadable value.
    for (ECommandOrigin origin : kOrigins)
        for (const char16_t* command : refused) {
            EXPECT_EQ(Event(origin, command, u"", u""), kErrBadParam) << S(command).Utf8();
            EXPECT_EQ(Event(origin, command, u"uint32", u"0"), kErrBadParam) << S(command).Utf8();
        }
    // Checked once after all 100 tries (25 names, two forms, two origins); a single set from any
    // of them fails here.
    EXPECT_TRUE(m_Bus.SetIDs().empty());
    // A refused command is not counted as executed either.
    EXPECT_EQ(m_pUI->CommandCount(), 0u);
    EXPECT_TRUE(PanesLog().empty());
    EXPECT_EQ(m_pUI->PrefsWrittenForQuit(), 0);
}

TEST_F(RemoteCommandTest, ACommandByIdFromOutsideIsDroppedWhenItIsNotForEditing)
{
    // The copies are uint32_t like the literals beside them in the list below, since a braced list
    // in a range for needs one element type.
    const uint32_t quit = cidPV3Commands::kCmdQuit, open = cidPV3Commands::kCmdFileOpen;
    for (ECommandOrigin origin : kOrigins)
        for (uint32_t command : {quit, open, 3001000411u, 3001000462u, 3001000499u, 3001000507u})
            m_pUI->ExecuteCommand(command, 0, nullptr, origin);
    // The result of ExecuteCommand is not looked at, so the drop shows in what did not happen: no
    // set, no preferences written for a quit, no file dialog asked.
    EXPECT_TRUE(m_Bus.SetIDs().empty());
    EXPECT_EQ(m_pUI->PrefsWrittenForQuit(), 0);
    EXPECT_TRUE(m_pDesktop->Dialogs().AskedDialogs().empty());
}

// How the set of a command from outside reached the bus.
enum class EForm { kNumber, kInt, kReal, kProp, kPair };

TEST_F(RemoteCommandTest, ValuesAreReadIntoTheRecordsTheCommandsTake)
{
    // nData is the id of the set the command should make, and eForm picks the field of the
    // recorded call to compare with nFirst or rSecond. For instance "4905 (Knife)" must arrive as
    // the integer 4905, the bracketed name dropped, and "2, 1" as layer index 2 with value 1.0.
    const struct {
        const char16_t* pCommand;
        const char16_t* pType;
        const char16_t* pText;
        unsigned nData;
        EForm eForm;
        int32_t nFirst;
        float rSecond;
    } cases[] = {
        {u"CID_SelectSpecificLayer", u"int32", u"2", 0xFF001004u, EForm::kNumber, 2, 0},
        {u"CID_DeleteSpecificLayer", u"uint32", u"1", 0xFF001012u, EForm::kNumber, 1, 0},
        {u"CID_SetSpecificToolSize", u"real", u"0.25", 0xFF00002Au, EForm::kReal, 0, 0.25f},
        {u"CID_CanvasSetZoomLevel", u"real", u"1.5e+00", 0xFF00106Du, EForm::kReal, 0, 1.5f},
        {u"CID_ToolSelect", u"ToolID", u"4905 (Knife)", 0xFF000039u, EForm::kInt, 4905, 0},
        {u"CID_SetCanvasLightingState", u"flag", u"false", 0xFF0010CDu, EForm::kInt, 0, 0},
        {u"CID_ToggleSpecificLayerVisible", u"LayerProp", u"1, 0", 0xFF00100Fu, EForm::kProp, 1, 0.0f},
        {u"CID_SetSpecificLayerLockAll", u"LayerProp", u"2, 1", 0xFF00102Du, EForm::kProp, 2, 1.0f},
        {u"CID_MoveSpecificLayer", u"LayerTwoOp", u"2, 0", 0xFF001015u, EForm::kPair, 2, 0},
        {u"CID_SetSpecificLayerBlend", u"LayerTwoOp", u"1, 3000000061", 0xFF00101Cu, EForm::kPair, 1, 0},
        {u"undo", u"", u"", 0xFF000007u, EForm::kNumber, 0, 0},
        {u"CID_RemoveSpecificStencil", u"uint32", u"0", 0xFF0010A5u, EForm::kNumber, 0, 0},
    };
    for (ECommandOrigin origin : kOrigins)
        for (const auto& c : cases) {
            // Cleared for every case, so the one set counted below was made by this command and
            // not by the row before it.
            m_Bus.m_aCalls.clear();
            ASSERT_EQ(Event(origin, c.pCommand, c.pType, c.pText), kErrNone) << S(c.pCommand).Utf8();
            // Only sets of the expected id are picked out; exactly one means the command neither
            // missed its change nor made it twice.
            const std::vector<SBusCall> sets = m_Bus.Sets(c.nData);
            ASSERT_EQ(sets.size(), 1u) << S(c.pCommand).Utf8();
            const SBusCall& set = sets[0];
            switch (c.eForm) {
            case EForm::kNumber:
                // Here the number travels in the size argument of the set: "2" gives nSize 2, and
                // undo, which has no value, gives 0.
                EXPECT_EQ(set.nSize, c.nFirst) << S(c.pCommand).Utf8();
                break;
            case EForm::kInt:
                EXPECT_EQ(set.nInt, c.nFirst) << S(c.pCommand).Utf8();
                break;
            case EForm::kReal:
                EXPECT_FLOAT_EQ(set.rReal, c.rSecond) << S(c.pCommand).Utf8();
                break;
            case EForm::kProp:
                EXPECT_EQ(set.prop.m_nLayerIndex, c.nFirst);
                EXPECT_FLOAT_EQ(set.prop.m_rValue, c.rSecond);
                break;
            case EForm::kPair:
                // Pairs are compared by their layer index alone, so rSecond plays no part in those
                // rows.
                EXPECT_EQ(set.prop.m_nLayerIndex, c.nFirst);
                break;
            }
        }
}

// The whole text has to be a value of the command's own type. "2 " and "0.25x" begin with good
// numbers and still fail, and "2" fails as a real where an int32 is taken. Range counts too:
// 4294967296 is one past the largest uint32, and 1e39 lies beyond the largest float, about 3.4e38.
TEST_F(RemoteCommandTest, AValueOfAnotherTypeOrNoValueAtAllIsRefused)
{
    const struct {
        const char16_t* pCommand;
        const char16_t* pType;
        const char16_t* pText;
    } cases[] = {
        {u"CID_SelectSpecificLayer", u"real", u"2"},
        {u"CID_SelectSpecificLayer", u"int32", u"2 "},
        {u"CID_SelectSpecificLayer", u"int32", u"0x10"},
        {u"CID_SelectSpecificLayer", u"uint32", u"4294967296"},
        {u"CID_SelectSpecificLayer", u"uint32", u"-1"},
        {u"CID_SetSpecificToolSize", u"real", u"0.25x"},
        {u"CID_SetSpecificToolSize", u"real", u"inf"},
        {u"CID_SetSpecificToolSize", u"real", u"nan"},
        {u"CID_SetSpecificToolSize", u"real", u"1e39"},
        {u"CID_SetSpecificToolSize", u"uint32", u"1"},
        {u"CID_SetCanvasLightingState", u"flag", u"yes"},
        {u"CID_ToggleSpecificLayerVisible", u"LayerProp", u"1,0"},
        {u"CID_ToggleSpecificLayerVisible", u"LayerProp", u"1, "},
        {u"CID_MoveSpecificLayer", u"LayerTwoOp", u"-2, 0"},
        {u"CID_SetCanvasColour", u"Pixel", u"FF00FF"},
        {u"CID_SetCanvasColour", u"Pixel", u"0x1FFFFFFFF"},
        {u"CID_ToolSelect", u"ToolID", u"4905 (Knife"},
        {u"Undo", u"uint32", u"1"},
        {u"Undo", u"", u"now"},
        // A stencil goes only all at once: a number is never an object's address.
        {u"CID_RemoveSpecificStencil", u"uint32", u"140737488355328"},
        {u"CID_RemoveSpecificStencil", u"uint32", u"4096"},
        // Stream commands take their data as a stream only.
        {u"CID_LayerImportFromStream", u"uint32", u"4096"},
        {u"CID_SelectSpecificLayer", u"Nonsense", u"1"},
    };
    for (ECommandOrigin origin : kOrigins)
        for (const auto& c : cases)
            EXPECT_EQ(Event(origin, c.pCommand, c.pType, c.pText), kErrBadParam)
                << S(c.pCommand).Utf8() << " " << S(c.pType).Utf8() << " " << S(c.pText).Utf8();
    // Refusal has to come before the change: a command that set something and then returned
    // kErrBadParam would be caught here.
    EXPECT_TRUE(m_Bus.SetIDs().empty());
}

// Runs commands as the user, collects the events they report, then feeds those events back as a
// script. The same sets must come out in the same order, so the type and text in an event have to
// carry all that the change needs.
TEST_F(RemoteCommandTest, WhatACommandReportsRunsAgainAsTheSameChange)
{
    // The user's commands, with the changes they make.
    m_Bus.Reply(0xFF00002Au, 0.5f);
    // The tool size answered above must be there first, as a step of 10% starts from the present
    // size.
    Run(3001000080u); // Tool Size +10%
    SLayerProp visible(2, 0);
    visible.m_rValue = 1.0f;
    // The user's own commands may pass a record by its address, which has to stay valid during the
    // call. From outside the same record comes only as text.
    m_pUI->ExecuteCommand(3001000396u, int64_t(reinterpret_cast<intptr_t>(&visible)));
    SLayerProp move(2, 5);
    m_pUI->ExecuteCommand(3001000401u, int64_t(reinterpret_cast<intptr_t>(&move)));
    // This argument is the colour value itself, not an address.
    m_pUI->ExecuteCommand(3001000413u, 0xFF102030);
    Run(3001000041u); // Toggle Layer Visibility
    // Copies are taken before the bus is cleared. The events are copied too, because the replay
    // may report events of its own while the loop walks the list.
    const std::vector<unsigned> made = m_Bus.SetIDs();
    const std::vector<SBusCall> calls = m_Bus.m_aCalls;
    const std::vector<SCommandEvent> events = m_Events.m_aEvents;
    // With no events the replay loop would run nothing.
    ASSERT_FALSE(events.empty());
    // Replayed from their events.
    m_Bus.m_aCalls.clear();
    for (const SCommandEvent& event : events)
        EXPECT_EQ(m_pUI->ExecuteEventCommand(ECommandOrigin::kScript,
                                             cidPV3Commands::GetCommandStringForCommandID(event.nCommand), event.sType,
                                             event.sValue),
                  kErrNone)
            << event.nCommand;
    // Comparing the id lists settles which sets were made and in what order; the loop below then
    // compares what they carried.
    EXPECT_EQ(m_Bus.SetIDs(), made);
    const std::vector<SBusCall> again = m_Bus.m_aCalls;
    // Both indices move together, so values are compared where the two records hold the same id at
    // the same place and the first call was a set.
    for (size_t i = 0, j = 0; i < calls.size() && j < again.size(); ++i, ++j)
        if (calls[i].fSet && calls[i].nID == again[j].nID) {
            EXPECT_EQ(calls[i].nSize, again[j].nSize);
            EXPECT_EQ(calls[i].nInt, again[j].nInt);
            EXPECT_EQ(calls[i].prop.m_nLayerIndex, again[j].prop.m_nLayerIndex);
        }
}

// A peer's number is looked up on the bus: 700 goes in as a unique id, the answer's m_nValue gives
// index 3, and the merge is set for layer 3.
TEST_F(RemoteCommandTest, APeerNamesAMergedLayerByItsUniqueID)
{
    SLayerProp found;
    found.m_nUID = 700;
    found.m_nValue = 3;
    m_Bus.Reply(0xFF001037u, found);
    ASSERT_EQ(Event(ECommandOrigin::kPeer, u"CID_MergeSpecificLayerDown", u"uint32", u"700"), kErrNone);
    const std::vector<SBusCall> merges = m_Bus.Sets(0xFF001014u);
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(merges[0].prop.m_nLayerIndex, 3);
    // A script names it by its index; a unique id no layer has is refused.
    m_Bus.m_aCalls.clear();
    // The lookup would still answer 3, so an index of 2 in the merge shows that a script's number
    // is used as it stands.
    ASSERT_EQ(Event(ECommandOrigin::kScript, u"CID_MergeSpecificLayerDown", u"uint32", u"2"), kErrNone);
    EXPECT_EQ(m_Bus.Sets(0xFF001014u)[0].prop.m_nLayerIndex, 2);
    // An index of -1 in the answer means that no layer was found, and it must not be passed on to
    // the merge.
    found.m_nValue = -1;
    m_Bus.Reply(0xFF001037u, found);
    EXPECT_EQ(Event(ECommandOrigin::kPeer, u"CID_MergeSpecificLayerDown", u"uint32", u"701"), kErrBadParam);
}

TEST_F(RemoteCommandTest, StreamCommandsReadOnlyTheBytesTheyWereGiven)
{
    const std::vector<uint8_t> bytes{'a', 'b', 'c'};
    std::vector<std::string> read;
    // The stream is read inside the hook, while the set is being made, as nothing here promises
    // that it outlives the command.
    m_Bus.m_Inspect = [&read](const SBusCall& call) {
        if (call.nID != 0xFF00002Cu || !call.pData)
            return;
        auto* stream = static_cast<gCStream*>(const_cast<void*>(call.pData));
        // Asking for the full length makes surplus bytes visible: a stream holding more than the
        // three given would not compare equal to "abc".
        std::string held(size_t(stream->Length()), '\0');
        if (stream->ReadBlock(held.data(), int64_t(held.size())) == kErrNone)
            read.push_back(held);
    };
    for (ECommandOrigin origin : kOrigins) {
        ASSERT_EQ(m_pUI->ExecuteStreamCommand(origin, S(u"CID_LoadTraceImageFromStream"), bytes), kErrNone);
        // Refused alike are commands that take no stream and stream commands that are not open to
        // scripts and peers.
        for (const char16_t* command : {u"Undo", u"CID_SelectSpecificLayer", u"CID_FileImportFromStream",
                                        u"CID_CreateReferenceFromStream", u"CID_LoadCustomPickerFromStream"})
            EXPECT_EQ(m_pUI->ExecuteStreamCommand(origin, S(command), bytes), kErrBadParam) << S(command).Utf8();
    }
    // One reading for each origin. A failed read adds nothing to the list, so it would show here
    // as well.
    EXPECT_EQ(read, (std::vector<std::string>{"abc", "abc"}));
    EXPECT_EQ(m_Bus.Sets(0xFF00002Eu).size(), 2u);
}

} // namespace
