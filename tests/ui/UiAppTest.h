#pragma once
#include "canvas/CUICommandHost.h"
#include "documents/DocumentsAppTest.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/ZER3AVAzoride.h"
#include <string>
#include <vector>

// Hears the commands the panes run.
class CommandRecorder : public CUICommandHost {
public:
    int ExecuteCommand(uint32_t command, void*, void*) override
    {
        m_aCommands.push_back(command);
        return m_nResult;
    }
    std::vector<uint32_t> m_aCommands;
    int m_nResult = kErrNone;
};

// The application started headless with its first painting and the user
// interface's manager, the panes' commands recorded.
class UiAppTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        DocumentsAppTest::SetUp();
        CUICommandHost::Install(&m_Commands);
    }
    void TearDown() override
    {
        CUICommandHost::Install(nullptr);
        DocumentsAppTest::TearDown();
        CHFMApp::SetUIMaker(nullptr);
    }
    ZER3AVAzoride& UI() { return *ZER3AVAzoride::Current(); }
    platform::HeadlessBackend& Desktop()
    {
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    }
    // Makes the open paintings those named, the first active.
    void OpenDocuments(const std::vector<std::string>& names)
    {
        while (m_pManager->DocumentCount() > 1)
            gCCmdTarget::SetBackboneData(int(0xFF001219), nullptr, 0);
        for (size_t i = names.size(); i-- > 0;) {
            if (i + 1 < names.size()) {
                ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
            }
            m_pManager->ActiveDocument()->Info().m_sName.CopyStringUtf8(names[i]);
        }
    }

    CommandRecorder m_Commands;
};
