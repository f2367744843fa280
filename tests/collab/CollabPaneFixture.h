#pragma once
// The application started headless, with a live painting manager of the
// test's own answering the backbone's collaboration data, for the panes
// that read the friends from it.
#include "app/CHFMApp.h"
#include "collab/CCollabManager.h"
#include "support/ScratchFolder.h"
#include "ui/UiAppTest.h"
#include <memory>

// The application started headless with live painting switched on, in
// user folders of the test's own.
class LivePaintingUiTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CHFMApp::SetPaintLinkEnabled(1);
        UiAppTest::SetUp();
    }
    void TearDown() override
    {
        UiAppTest::TearDown();
        CHFMApp::SetPaintLinkEnabled(0);
    }
    ScratchUserFolders m_Home;
};

class CollabPaneTest : public UiAppTest {
protected:
    // Hands the collaboration data (0xFF0012xx) to the manager, the rest
    // to the application's backbone.
    class CRouter : public gCCmdTarget {
    public:
        CRouter(gCCmdTarget* backbone, CCollabManager& manager) : m_pBackbone(backbone), m_rManager(manager) {}
        int ProcessData(int id, const void* data, int64_t size, int set) override
        {
            if ((uint32_t(id) & 0xFFFFFF00u) == 0xFF001200u)
                return m_rManager.ProcessData(id, data, size, set);
            return m_pBackbone ? m_pBackbone->ProcessData(id, data, size, set) : 0;
        }
        using gCCmdTarget::ProcessData;

    private:
        gCCmdTarget* m_pBackbone;
        CCollabManager& m_rManager;
    };

    void SetUp() override
    {
        UiAppTest::SetUp();
        // The manager's own record is the first of a run: id 0.
        CCollabContact::ResetSessionSeed();
        m_pManager = std::make_unique<CCollabManager>();
        m_pBackbone = gCCmdTarget::BackboneModule();
        m_pRouter = std::make_unique<CRouter>(m_pBackbone, *m_pManager);
        gCCmdTarget::SetBackboneModule(m_pRouter.get());
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(m_pBackbone);
        m_pRouter.reset();
        m_pManager.reset();
        UiAppTest::TearDown();
    }
    // The friend of the address (online unless told), among the manager's friends.
    CCollabContact* Friend(const char* address, int presence = 0)
    {
        m_pManager->AddBuddyToList(address, 8, presence);
        return m_pManager->ContactByAddress(address);
    }
    std::unique_ptr<CCollabManager> m_pManager;
    gCCmdTarget* m_pBackbone = nullptr;
    std::unique_ptr<CRouter> m_pRouter;
};
