#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDataIDs.h"
#include "app/CProjectInfo.h"
#include "app/CUIPanel.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CAppMac.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "PaneResources.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "support/HeadlessClicks.h"
#include "support/TestStrings.h"
#include "text/TextWidgets.h"
#include "widgets/CBackdrop.h"

// What the user-interface tests share: a headless desktop with a main
// window, an application that records its error and other messages, a
// user-interface manager, and a backbone that keeps a list of documents
// (ids and modified flags, the active one first) the way the document
// manager answers for them.

// The application: error messages and the messages passed to it are recorded.
class UIApp : public CApp {
public:
    int ShowErrorMessage(int code, gCString detail) override
    {
        m_aErrors.push_back({code, detail.Utf8()});
        return kErrNone;
    }

    int Message(uint32_t id, void*, uint64_t size) override
    {
        m_aMessages.push_back({id, size});
        return kErrNone;
    }

    std::vector<std::pair<int, std::string>> m_aErrors;
    std::vector<std::pair<uint32_t, uint64_t>> m_aMessages;
};

// The document list: index 0 is the active document.
class DocumentsBackbone : public gCCmdTarget {
public:
    struct SDoc {
        int32_t nID;
        int32_t fModified;
        std::shared_ptr<CProjectInfo> pInfo = std::make_shared<CProjectInfo>();
    };
    static constexpr unsigned kIdSave = 0xFF000003u, kIdActiveInfo = 0xFF000005u;

    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        m_aLog.push_back(unsigned(id));
        m_aValues.push_back(size);
        switch (unsigned(id)) {
        case kDataDocumentCount:
            *static_cast<int32_t*>(const_cast<void*>(data)) = int32_t(m_aDocs.size());
            return kErrNone;
        case kDataDocumentAt: {
            auto* at = static_cast<SDocumentAtIndex*>(const_cast<void*>(data));
            if (at->nIndex < 0 || at->nIndex >= int32_t(m_aDocs.size()))
                return kErrBadParam;
            at->nID = m_aDocs[size_t(at->nIndex)].nID;
            at->fModified = m_aDocs[size_t(at->nIndex)].fModified;
            return kErrNone;
        }
        case kDataAnyUnsaved:
            *static_cast<int32_t*>(const_cast<void*>(data)) =
                std::any_of(m_aDocs.begin(), m_aDocs.end(), [](const SDoc& d) { return d.fModified != 0; });
            return kErrNone;
        case kDataActiveDocument:
            *static_cast<int32_t*>(const_cast<void*>(data)) = m_aDocs.empty() ? 0 : m_aDocs.front().nID;
            return kErrNone;
        case kDataActivateDocument:
            return Activate(*static_cast<const int32_t*>(data));
        case kDataCloseActiveDocument:
            // The document manager keeps the last document open.
            if (m_aDocs.size() >= 2)
                m_aDocs.erase(m_aDocs.begin());
            return kErrNone;
        case kDataModifiedFlag:
            if (set && !m_aDocs.empty())
                m_aDocs.front().fModified = *static_cast<const int32_t*>(data);
            return kErrNone;
        case kIdActiveInfo:
            *static_cast<CProjectInfo**>(const_cast<void*>(data)) =
                m_aDocs.empty() ? nullptr : m_aDocs.front().pInfo.get();
            return kErrNone;
        case kIdSave:
            // A save writes the active painting to the record's file.
            if (m_nSaveAnswer != kErrNone)
                return m_nSaveAnswer;
            m_aSaved.push_back(static_cast<const CProjectInfo*>(data)->m_FileRef.FileReference().Utf8());
            m_aDocs.front().fModified = 0;
            return kErrNone;
        case 0xFF00121Au:
            m_aCycles.push_back(*static_cast<const int32_t*>(data));
            return kErrNone;
        default:
            return kErrNone;
        }
    }
    int Activate(int32_t docID)
    {
        const auto found =
            std::find_if(m_aDocs.begin(), m_aDocs.end(), [docID](const SDoc& d) { return d.nID == docID; });
        if (found == m_aDocs.end())
            return kErrBadParam;
        const SDoc doc = *found;
        m_aDocs.erase(found);
        m_aDocs.insert(m_aDocs.begin(), doc);
        return kErrNone;
    }
    std::vector<int32_t> IDs() const
    {
        std::vector<int32_t> ids;
        for (const SDoc& d : m_aDocs)
            ids.push_back(d.nID);
        return ids;
    }
    int Modified(int32_t docID) const
    {
        for (const SDoc& d : m_aDocs)
            if (d.nID == docID)
                return d.fModified;
        return -1;
    }

    std::vector<SDoc> m_aDocs;
    std::vector<unsigned> m_aLog;
    std::vector<int64_t> m_aValues; // beside m_aLog
    // The values sent with the id, in order.
    std::vector<int64_t> ValuesOf(unsigned id) const
    {
        std::vector<int64_t> values;
        for (size_t i = 0; i < m_aLog.size(); ++i)
            if (m_aLog[i] == id)
                values.push_back(m_aValues[i]);
        return values;
    }
    std::vector<int32_t> m_aCycles;
    std::vector<std::string> m_aSaved;
    int m_nSaveAnswer = kErrNone;
};

// A pane as the manager sees it, recording what it is asked.
class FakePanel : public CUIPanel {
public:
    FakePanel(int32_t id, std::vector<std::string>* log) : m_nID(id), m_pLog(log) {}
    ~FakePanel() override { m_pLog->push_back("deleted " + std::to_string(m_nID)); }
    int32_t PanelID() const override { return m_nID; }
    int Visible() const override { return m_fVisible; }
    int Showing() const override { return m_fShowing; }
    int Show(int animate, int redraw, int64_t value, gCCmdTarget* target) override
    {
        m_pLog->push_back("show " + std::to_string(m_nID) + " " + std::to_string(value));
        m_pTarget = target;
        m_fVisible = 1;
        return m_nAnswer;
    }
    int Hide(int, int, int64_t value) override
    {
        m_pLog->push_back("hide " + std::to_string(m_nID) + " " + std::to_string(value));
        m_fVisible = 0;
        return m_nAnswer;
    }
    void DeleteContents() override { m_pLog->push_back("contents " + std::to_string(m_nID)); }

    int32_t m_nID;
    std::vector<std::string>* m_pLog;
    int m_fVisible = 0;
    int m_fShowing = 0;
    int m_nAnswer = 0;
    gCCmdTarget* m_pTarget = nullptr;
};

// Makes a FakePanel for every id except 122123 and 160000 (and the broken one).
class FakeFactory : public CPanelFactory {
public:
    CUIPanel* NewPanel(int32_t id, gCCmdTarget*, CWidget*) override
    {
        if (!HasPanel(id) || id == m_nBroken)
            return nullptr;
        ++m_nMade;
        return new FakePanel(id, &m_aLog);
    }
    int HasPanel(int32_t id) override { return id != 122123 && id != 160000; }
    std::vector<std::string> m_aLog;
    int m_nMade = 0;
    int32_t m_nBroken = 0; // a pane the factory has but cannot make
};

// The content of the test panes.
inline constexpr const char* kTestPaneRecords = R"(
record wdgt 4242 "Test pane content"
  vsbl int 1
  xsiz real 200
  ysiz real 100
end
)";

// Each test has a headless desktop, the application with a 640 x 480 main
// window and the interface's resources, a manager and the document backbone
// as the two bus modules.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pApp = std::make_unique<UIApp>();
        ASSERT_EQ(RegisterTextWidgets(), kErrNone);
        gCImageCodec::Install(&gCImageIO::Codec());
        m_pResources = std::make_unique<PaneResources>(std::string(kTestPaneRecords) + ExtraRecords(), LeftOut());
        ASSERT_TRUE(m_pResources->Ok());
        m_pApp->SetRootsFromFolder(m_pResources->Root());
        ASSERT_EQ(m_pApp->InitResFile(), kErrNone);
        m_pApp->StringTable().AddEntry(210, S(u".ptg"), S(u"PaintingExtension"));
        m_pApp->StringTable().AddEntry(1010, S(u"Save"), S(u"SaveButton"));
        m_pMainBackdrop = new CBackdrop;
        ASSERT_EQ(m_pApp->MakeWindow(m_pMainBackdrop, 0, 0x20, gCRPoint{640, 480}, gCRPoint{100, 50}, "main", 1), 0);
        m_pUI = std::make_unique<ZER3AVAzoride>(nullptr);
        // Panes come and go at once unless a test animates them.
        m_pUI->SetAnimatePanes(0);
        gCCmdTarget::SetUIModule(m_pUI.get());
        gCCmdTarget::SetBackboneModule(&m_Backbone);
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(nullptr);
        gCCmdTarget::SetUIModule(nullptr);
        ZER3AVAzoride::SetPanelFactory(nullptr);
        m_pUI.reset();
        while (CAppBase::m_awndWindows.GetSize() > 0)
            CAppBase::m_awndWindows[CAppBase::m_awndWindows.GetSize() - 1]->DestroyWindow();
        m_pApp.reset();
        CBackdrop::m_aModality.RemoveAll();
    }
    // Records a test adds to the interface's, and the ids of those it leaves out.
    virtual std::string ExtraRecords() const { return std::string(); }
    virtual std::vector<int> LeftOut() const { return {}; }
    CMacWindow* MainWindow() const { return static_cast<CMacWindow*>(CAppBase::m_pMainWnd); }
    // A key typed on the main window.
    void Type(uint32_t key) { MainWindow()->OnKeyDown(key); }
    void ClickIn(CMacWindow* window, gCPoint at) { ClickInWindow(*m_pDesktop, window, at); }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    std::unique_ptr<PaneResources> m_pResources;
    std::unique_ptr<UIApp> m_pApp;
    CBackdrop* m_pMainBackdrop = nullptr; // owned by the main window
    DocumentsBackbone m_Backbone;
    std::unique_ptr<ZER3AVAzoride> m_pUI;
};
