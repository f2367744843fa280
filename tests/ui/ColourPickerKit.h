/*
 * Keeps a colour record in memory behind the backbone interface and opens panes that read and
 * write it. A write by colour id lands in ProcessData, which stores it and hands it on through
 * gCCmdTarget::SetUIData. The fixture installs this backbone and the panel factory once the base
 * set-up has run, so both are in place before a test opens a pane.
 */
#pragma once
#include "PaneTestKit.h"
#include "app/CColourHi.h"
#include "ui/CPV5PanelFactory.h"

// The backbone's colour record as the pickers reach it: the colour ids
// read and set it, and every set is announced to the panes.
class ColourBackbone : public DocumentsBackbone {
public:
    // A non-zero set copies from data into the record, zero copies the other way. The copy goes by
    // the type behind the id, not by size, so data must point at that type.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        auto* out = const_cast<void*>(data);
        CColourHi::CColourPoint& p = m_Colour.m_cPrimary;
        switch (unsigned(id)) {
        case 0xFF001191u:
            Exchange(m_Colour, out, set);
            break;
        case 0xFF001192u:
            Exchange(p, out, set);
            break;
        case 0xFF001193u:
        case 0xFF001194u: {
            // The read copies three floats starting at r or h, so each triple must stay adjacent
            // and in order.
            auto* v = static_cast<float*>(out);
            if (set)
                id == int(0xFF001193u) ? p.SetRGB(v[0], v[1], v[2]) : p.SetHLS(v[0], v[1], v[2]);
            else
                std::copy_n(id == int(0xFF001193u) ? &p.r : &p.h, 3, v);
            break;
        }
        case 0xFF001196u:
            if (!set)
                *static_cast<uint32_t*>(out) = p.Pixel() | 0xFF000000u;
            return kErrNone;
        case 0xFF001081u:
            Exchange(m_Colour.m_rMetallic, out, set);
            return set ? gCCmdTarget::SetUIData(id, data, size) : int(kErrNone);
        default:
            return DocumentsBackbone::ProcessData(id, data, size, set);
        }
        ++m_nSets;
        return set ? gCCmdTarget::SetUIData(int(0xFF001190u), &m_Colour, sizeof m_Colour) : int(kErrNone);
    }
    template <class T>
    static void Exchange(T& kept, void* data, int set)
    {
        if (set)
            kept = *static_cast<const T*>(data);
        else
            *static_cast<T*>(data) = kept;
    }
    CColourHi m_Colour;
    int m_nSets = 0;
};

// Panes from the real factory, with the colour backbone.
class ColourPickerFixture : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        gCCmdTarget::SetBackboneModule(&m_Colours);
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        // Written straight into the record, so nothing is announced.
        m_Colours.m_Colour.m_cPrimary.SetHLS(0.25f, 0.5f, 0.3f);
    }
    CColourHi::CColourPoint& Current() { return m_Colours.m_Colour.m_cPrimary; }
    template <class TPane>
    TPane* Open(int32_t panel, int64_t value = 0)
    {
        // A failed expectation does not stop here, and the cast gives null for another pane type,
        // so callers check the result.
        EXPECT_EQ(m_pUI->ShowPanel(panel, value, nullptr, 0, 1, nullptr), kErrNone);
        return dynamic_cast<TPane*>(m_pUI->GetPanel(panel, nullptr, 0, nullptr));
    }

    ColourBackbone m_Colours;
    CPV5PanelFactory m_Factory;
};
