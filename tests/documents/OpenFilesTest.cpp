// Painting files named on the command line or handed over by the desktop
// reach the document manager as the backbone's open request.
#include "DocumentsAppTest.h"
#include "app/AppDataIDs.h"
#include "documents/CPV3ProjectIO.h"
#include "support/TestStrings.h"
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Saves the active painting to the file, as File Save does.
int SaveActivePainting(CDocumentManager& manager, const std::string& path)
{
    // This is a copy, so only the copy takes the new file reference. The document itself still
    // doesn't know the path after the save, and a test that needs it to must set it on the
    // document.
    CProjectInfo info = manager.ActiveDocument()->Info();
    info.m_FileRef = gCFRef(Text(path));
    return CPV3ProjectIO::SaveProject(&info);
}

class OpenFilesTest : public DocumentsAppTest {
protected:
    // Creates the folder the file goes in but not the file, so a test can write to the returned
    // path straight away.
    std::string PathOf(const char* name)
    {
        const std::filesystem::path path = std::filesystem::path(m_Folders.Config()) / name;
        std::filesystem::create_directories(path.parent_path());
        return path.string();
    }
    // Hands the paths over as the desktop does while the program runs.
    void OpenFromDesktop(const std::string& paths)
    {
        // The message carries the address of this local string as an integer, so the string has to
        // stay alive until Message returns.
        gCString joined = Text(paths);
        m_App.Message(kMsgOpenFiles, nullptr, uint64_t(reinterpret_cast<uintptr_t>(&joined)));
    }
};

} // namespace

TEST_F(OpenFilesTest, APaintingFileAlreadyOpenIsMadeActiveInsteadOfOpenedAgain) {
    const std::string path = PathOf("Cat.ptg");
    ASSERT_EQ(SaveActivePainting(*m_pManager, path), kErrNone);
    CDocument* cat = m_pManager->ActiveDocument();
    // SaveActivePainting changed only its copy of the info. Without this line the open document
    // would hold no reference that the requested path could match.
    cat->Info().m_FileRef = gCFRef(Text(path));
    ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
    // If the first painting were still active here, the check after the request would pass even if
    // the request did nothing.
    ASSERT_NE(m_pManager->ActiveDocument(), cat);
    OpenFromDesktop(path);
    EXPECT_EQ(m_pManager->ActiveDocument(), cat);
    EXPECT_EQ(m_pManager->DocumentCount(), 2);
}

TEST_F(OpenFilesTest, APaintingFileOpensAsANewActiveDocumentAndOtherFilesAreLeftAlone) {
    const std::string painting = PathOf("Cat.ptg");
    // Read before the request, because the opened painting then becomes the active document.
    const int32_t width = m_pManager->ActiveDocument()->Canvas().Width();
    ASSERT_EQ(SaveActivePainting(*m_pManager, painting), kErrNone);
    const std::string notes = PathOf("notes.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // request.
    std::ofstream(notes) << "not a painting";
    auto& desktop = static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    const size_t alerts = desktop.Alerts().size();
    // One message carries both paths, joined by "%". The text file comes first, so the painting
    // opens only if handling goes on past it.
    OpenFromDesktop(notes + "%" + painting);
    EXPECT_EQ(desktop.Alerts().size(), alerts) << "the notes were not offered as a painting";
    ASSERT_EQ(m_pManager->DocumentCount(), 2);
    CDocument& document = *m_pManager->ActiveDocument();
    EXPECT_EQ(document.Info().m_FileRef.Reference().Utf8(), painting);
    EXPECT_EQ(document.Canvas().Width(), width);
    EXPECT_EQ(*document.ModifiedFlag(), 0);
}

TEST_F(OpenFilesTest, APaintingThatCannotBeOpenedLeavesNoDocumentBehind) {
    // A painting of an older release cut short inside its head.
    const std::string path = PathOf("Old.ptg");
    // Binary mode keeps each "\r\n" as two bytes. The two zero bytes come from a std::string
    // because a literal streamed as text would stop at the first zero. That makes 31 + 9 + 2 = 42
    // bytes.
    std::ofstream(path, std::ios::binary) << "Corvane Studio Project file. \r\nPictova\r\n" << std::string(2, '\0');
    auto& desktop = static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    const size_t alerts = desktop.Alerts().size();
    OpenFromDesktop(path);
    EXPECT_EQ(m_pManager->DocumentCount(), 1);
    EXPECT_EQ(desktop.Alerts().size(), alerts + 1) << "the failure is shown";
}

TEST(OpenAtLaunchTest, ASecondRunShowsThePaintingNamedOnItsCommandLineInsteadOfANewOne) {
    // Declared outside the first run's block, so the saved file is still there for the second run.
    ScratchUserFolders folders;
    const std::string path = std::string(folders.Config()) + "/Saved.ptg";
    int32_t width = 0;
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        // The block destroys this application before the second one is built, so the two never
        // exist together.
        DocumentsApp first;
        first.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(first.MacMain(gCString()), kErrNone);
        auto& manager = dynamic_cast<CDocumentManager&>(first.Backbone()->Documents());
        width = manager.ActiveDocument()->Canvas().Width();
        ASSERT_EQ(SaveActivePainting(manager, path), kErrNone);
        first.DoSystemQuit();
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    DocumentsApp second;
    second.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
    ASSERT_EQ(second.MacMain(Text(path)), kErrNone);
    auto& manager = dynamic_cast<CDocumentManager&>(second.Backbone()->Documents());
    ASSERT_EQ(manager.DocumentCount(), 1) << "the new, empty painting gave way";
    EXPECT_EQ(manager.ActiveDocument()->Info().m_FileRef.Reference().Utf8(), path);
    EXPECT_EQ(manager.ActiveDocument()->Info().m_sName.Utf8(), "Saved") << "named after its file";
    EXPECT_EQ(manager.ActiveDocument()->Canvas().Width(), width);
    EXPECT_NE(manager.ActiveDocument()->Canvas().CanvasWidget(), nullptr) << "on the window";
    second.DoSystemQuit();
}
