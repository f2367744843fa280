#pragma once
// The application started headless with live painting's manager in its
// backbone, for the panes that read the friends from it.
#include "app/CHFMApp.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabParts.h"
#include "support/ScratchFolder.h"
#include "ui/UiAppTest.h"

class CollabPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        m_pfnParts = CHFMApp::GetPartsMaker();
        CCollabParts::InstallLayer();
        CHFMApp::SetPaintLinkEnabled(1);
        UiAppTest::SetUp();
    }
    void TearDown() override
    {
        UiAppTest::TearDown();
        CHFMApp::SetPaintLinkEnabled(0);
        CHFMApp::SetPartsMaker(m_pfnParts);
        ZER3AVAzoride::SetCollabNotificationsMaker(nullptr);
    }
    // The friend of the address, online, added to the manager's friends.
    CCollabContact* Friend(const char* address, int presence = 0)
    {
        CCollabManager* manager = CCollabParts::Manager();
        if (!manager)
            return nullptr;
        manager->AddBuddyToList(address, 8, presence);
        return manager->ContactByAddress(address);
    }
    CHFMApp::PartsMaker m_pfnParts = nullptr;
    ScratchUserFolders m_Home;
};
