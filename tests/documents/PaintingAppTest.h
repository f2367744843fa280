#pragma once
#include "DocumentsAppTest.h"
#include "PaintingFileBytes.h"

// The application started headless with its first painting, small enough
// for quick strokes; painting files opened and saved as the backbone's
// requests do.
class PaintingAppTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        if (HasFatalFailure())
            return;
        CProjectInfo info;
        info.m_nWidth = 120;
        info.m_nHeight = 90;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
        ASSERT_EQ(Canvas().Width(), 120);
    }
    CDocument& Document() { return *m_pManager->ActiveDocument(); }
    CCanvas& Canvas() { return Document().Canvas(); }

    // Opens the file into a new document, as the backbone's open request does.
    int Open(const std::string& path, const char* name = "Reopened")
    {
        EXPECT_EQ(m_pManager->CreateNewDocument(), kErrNone);
        CProjectInfo info;
        info.m_FileRef = gCFRef(paintingbytes::Text(path));
        info.m_sName = paintingbytes::Text(name);
        return CPV3ProjectIO::ImportV1Project(&info);
    }

    int SaveTo(const std::string& path)
    {
        CProjectInfo info = Document().Info();
        info.m_FileRef = gCFRef(paintingbytes::Text(path));
        return CPV3ProjectIO::SaveProject(&info);
    }
};
