// Closing a painting ends its own recording: saved where the user says, or
// given up when the user declines; other paintings' recordings go on.
#include "app/AppDataIDs.h"
#include "documents/DocumentsAppTest.h"
#include "platform/headless/HeadlessBackend.h"
#include "script/CScriptManager.h"
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Drives the app through its document manager, with the headless dialogs standing in for the user.
// An answer is queued before the close that asks for it.
class ScriptCloseTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        // The layer has to be in place before the base set-up: the test takes the document that is
        // active right afterwards and expects a CScriptManager on it.
        CScriptManager::InstallLayer();
        DocumentsAppTest::SetUp();
    }
    void TearDown() override
    {
        DocumentsAppTest::TearDown();
        // The script maker is set on the CDocument class, not on one document, so it would
        // otherwise outlive this fixture.
        CDocument::SetScriptMaker(nullptr);
    }
    static CScriptManager& ScriptOf(CDocument* document)
    {
        return dynamic_cast<CScriptManager&>(*document->ScriptManager());
    }
    platform::HeadlessDialogs& Dialogs()
    {
        return dynamic_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get()).Dialogs();
    }
    static void CloseActive() { gCCmdTarget::SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0); }
    size_t SaveChoosersAsked()
    {
        // This is a running total of the dialogs logged so far, so the test compares it with an
        // earlier count.
        size_t count = 0;
        for (const auto& asked : Dialogs().AskedDialogs())
            count += asked.kind == platform::HeadlessDialogs::Kind::Save;
        return count;
    }
};

TEST_F(ScriptCloseTest, ClosingThePaintingSavesOrGivesUpOnlyItsOwnRecording)
{
    struct SCase {
        const char* name;
        CScriptManager::EScriptState state;
        bool save;
    };
    const SCase cases[] = {
        {"recording, saved", CScriptManager::eScriptRecording, true},
        {"paused, saved", CScriptManager::eScriptRecordPaused, true},
        {"recording, declined", CScriptManager::eScriptRecording, false},
        {"paused, declined", CScriptManager::eScriptRecordPaused, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round takes the document from set-up. Later rounds take the one created near
        // the end of the round before, which is still open once the recorded painting has closed.
        CDocument* recorded = m_pManager->ActiveDocument();
        CScriptManager& script = ScriptOf(recorded);
        ASSERT_EQ(script.StartRecording(0, 0), 0);
        ASSERT_EQ(script.Script(u"Marker"), 0);
        script.SetScriptState(c.state);
        // The path is copied into a string of its own because the last check needs it after the
        // painting has closed.
        const std::string temp = script.TempRecordPath().Utf8();
        ASSERT_TRUE(fs::exists(temp));

        // Another painting comes and goes: the recording is not touched.
        ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
        ASSERT_NE(m_pManager->ActiveDocument(), recorded);
        const size_t askedBefore = SaveChoosersAsked();
        CloseActive();
        ASSERT_EQ(m_pManager->ActiveDocument(), recorded);
        EXPECT_EQ(script.State(), c.state);
        EXPECT_TRUE(fs::exists(temp));
        EXPECT_EQ(SaveChoosersAsked(), askedBefore);

        // Its own painting closes: the user is asked where to save it.
        const fs::path target = fs::path(m_Folders.Path()) / (std::string(c.save ? "saved" : "declined") + ".pvscript");
        if (c.save)
            Dialogs().QueueChoice(target.string());
        else
            Dialogs().QueueCancel();
        ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
        // Creating a document makes it the active one, so the recorded painting must be made
        // active again, or CloseActive would close the newcomer.
        ASSERT_EQ(m_pManager->SetActiveDocument(int64_t(recorded->ID()), 1), kErrNone);
        ASSERT_EQ(m_pManager->ActiveDocument(), recorded);
        CloseActive();
        EXPECT_EQ(SaveChoosersAsked(), askedBefore + 1);
        EXPECT_EQ(fs::exists(target), c.save);
        if (c.save) {
            EXPECT_GT(fs::file_size(target), 2u);
        }
        EXPECT_FALSE(fs::exists(temp)) << "the record file outlived its painting";
    }
}

} // namespace
