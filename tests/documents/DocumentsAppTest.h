#pragma once
#include "app/CBackboneParts.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "documents/CDocumentManager.h"
#include "documents/CDocumentParts.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <memory>

// The application with the program's own parts: the brushes and the
// document manager.
class DocumentsApp : public CHFMApp {
protected:
    std::unique_ptr<CBackboneParts> NewBackboneParts() override { return CDocumentParts::Make(); }
};

// The application started headless, with its first painting open.
class DocumentsAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        m_pManager = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
    }
    void TearDown() override
    {
        // Tests leave changes unsaved on purpose; a quit would keep the
        // application and its window for them.
        for (int32_t i = 0; m_pManager && i < m_pManager->DocumentCount(); ++i)
            *m_pManager->DocumentAt(i)->ModifiedFlag() = 0;
        m_App.DoSystemQuit();
    }

    ScratchUserFolders m_Folders;
    DocumentsApp m_App;
    CDocumentManager* m_pManager = nullptr;
};
