#pragma once
#include "PaneTestKit.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5PanelFactory.h"
#include <initializer_list>
#include <utility>
#include <vector>

// Who hears the answers of the questions: every id, its sender and value.
class AnswerLog : public gCCmdTarget {
public:
    struct SAnswer {
        int nID;
        const void* pSender;
        int64_t nValue;
        std::string sText; // the text of a prompt's answer
    };
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        const bool text = id == int(0xFF001065) || id == int(0xFF001066);
        const auto* sent = text ? reinterpret_cast<const gCString*>(intptr_t(size)) : nullptr;
        m_aAnswers.push_back({id, data, size, sent ? sent->Utf8() : std::string()});
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<SAnswer> m_aAnswers;
};

// The questions through the manager and the pane framework's factory,
// with the texts they show in the string table.
class DialogFixture : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        ASSERT_EQ(m_pApp->CreateHub(ZER3AVAzoride::kYesNoHub), kErrNone);
        AddStrings({{3000000016u, u"OK"},
                    {3000000015u, u"Cancel"},
                    {3000000017u, u"No"},
                    {3000000100u, u"Title of the id"},
                    {3000000250u, u"Not like that.@Try again."},
                    {3000000203u, u"Working"},
                    {3000000273u, u"%"},
                    {3000000478u, u"Rasterize Layers"},
                    {3000000479u, u"Rasterize them?@Really?"},
                    {3000000480u, u"Rasterize"},
                    {3001000113u, u"Copy"}});
    }
    // The texts the questions show, put in the string table.
    void AddStrings(std::initializer_list<std::pair<uint32_t, const char16_t*>> texts)
    {
        for (const auto& [id, text] : texts)
            m_pApp->StringTable().AddEntry(id, S(text), S(u"Entry"));
    }
    // The manager replaced by one of a derived class (which writes down what it does).
    template <class TManager> void UseManager()
    {
        gCCmdTarget::SetUIModule(nullptr);
        m_pUI = std::make_unique<TManager>(nullptr);
        m_pUI->SetAnimatePanes(0);
        gCCmdTarget::SetUIModule(m_pUI.get());
    }
    template <class TPane>
    TPane* Pane(int32_t panelID)
    {
        return dynamic_cast<TPane*>(static_cast<CPV5Pane*>(m_pUI->GetPanel(panelID, nullptr, 0, nullptr)));
    }
    static void Click(CPV5Pane* pane, int32_t control)
    {
        ASSERT_NE(pane->GetControl(control), nullptr) << control;
        pane->GetControl(control)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    }
    static std::string TitleOf(CPV5Pane* pane) { return pane->TitleLabel() ? pane->TitleLabel()->String().Utf8() : ""; }

    CPV5PanelFactory m_Factory;
    AnswerLog m_Asker;
};
