#pragma once
#include "DocumentsAppTest.h"
#include "PaintingFileBytes.h"
#include "canvas/CLayerNavs.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The navigators a stroke paints a layer through, over a small blank paper.
struct SPaintLayerNavs {
    explicit SPaintLayerNavs(CLayer* layer) : nav(&layer->m_Cells, nullptr), paper(&grain)
    {
        navs.m_pLayer = layer;
        navs.m_pCellNav = &nav;
        navs.m_pPaperNav = &paper;
    }
    CPaintCellNav nav;
    CImage8 grain{16, 16};
    CImNav8 paper;
    CLayerNavs navs;
};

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

    // Saves to the path in the ways a save fails, and hands each result to
    // the check: on a full disk (the new file cannot grow past a few bytes),
    // and into a folder that takes no new files (left out for a user whom
    // permissions do not bind).
    void SaveFailing(const std::string& path, const std::function<void(int rc, const char* how)>& check)
    {
        struct rlimit limit {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = limit;
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int rc = SaveTo(path);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldHandler);
        check(rc, "full disk");

        ASSERT_EQ(chmod(m_Folders.Path().c_str(), 0500), 0);
        if (access(m_Folders.Path().c_str(), W_OK) != 0)
            check(SaveTo(path), "folder without new files");
        chmod(m_Folders.Path().c_str(), 0700);
    }
};
