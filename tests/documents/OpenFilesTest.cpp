// Painting files named on the command line or handed over by the desktop
// reach the document manager as the backbone's open request.
#include "DocumentsAppTest.h"
#include "app/AppDataIDs.h"
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Counts the notices that an open request ends with.
class OpenedCounter : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t, int) override
    {
        m_nOpened += id == int(0xFF00109E);
        return kErrNone;
    }
    int m_nOpened = 0;
};

class OpenFilesTest : public DocumentsAppTest {
protected:
    // A file that is a painting file by its head.
    std::string PaintingFile(const char* name)
    {
        const std::filesystem::path path = std::filesystem::path(m_Folders.Config()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "Corvane Studio Project file. \r\nPictova 2\r\n"
                                              << std::string("\x00\x00\x03\x00", 4);
        return path.string();
    }
    // Hands the paths over as the desktop does while the program runs.
    void OpenFromDesktop(const std::string& paths)
    {
        gCString joined;
        joined.CopyStringUtf8(paths);
        m_App.Message(kMsgOpenFiles, nullptr, uint64_t(reinterpret_cast<uintptr_t>(&joined)));
    }
};

} // namespace

TEST_F(OpenFilesTest, APaintingFileAlreadyOpenIsMadeActiveInsteadOfOpenedAgain) {
    const std::string path = PaintingFile("Cat.ptg");
    CDocument* cat = m_pManager->ActiveDocument();
    gCString text;
    text.CopyStringUtf8(path);
    cat->Info().m_FileRef = gCFRef(text);
    ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
    ASSERT_NE(m_pManager->ActiveDocument(), cat);
    OpenFromDesktop(path);
    EXPECT_EQ(m_pManager->ActiveDocument(), cat);
    EXPECT_EQ(m_pManager->DocumentCount(), 2);
}

TEST_F(OpenFilesTest, OnlyPaintingFilesAreOpenedAndAFailedOneLeavesNoDocumentBehind) {
    const std::filesystem::path other = std::filesystem::path(m_Folders.Config()) / "notes.txt";
    std::ofstream(other) << "not a painting";
    const std::string painting = PaintingFile("Empty.ptg");
    const int32_t before = m_pManager->DocumentCount();
    OpenedCounter opened;
    gCCmdTarget::SetUIModule(&opened);
    OpenFromDesktop(other.string() + "%" + painting);
    gCCmdTarget::SetUIModule(nullptr);
    EXPECT_EQ(opened.m_nOpened, 1) << "one open request, for the painting";
    // A painting whose load fails takes its new document with it; a file of
    // another kind never makes one.
    EXPECT_EQ(m_pManager->DocumentCount(), before);
}
