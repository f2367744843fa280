// The point input pane: a pair of numbers asked for, handed on in pixels.
#include "ColourPickerKit.h"
#include "app/AppStrings.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV4PointInputPane.h"
#include "ui/CPV4PointInputSetup.h"
#include "ui/DialogSupport.h"

namespace {

// The receiver of the answer.
class PointTarget : public gCCmdTarget {
public:
    int ProcessData(int id, const void* sender, int64_t value, int set) override
    {
        if (id == CPV4PointInputPane::kDataAnswer && set) {
            const auto* point = reinterpret_cast<const int32_t*>(intptr_t(value));
            m_Point = gCPoint{point[0], point[1]};
            const auto* pane = static_cast<const CPV4PointInputPane*>(sender);
            m_rDPI = pane->DPI();
            m_nUnits = pane->SizeUnits();
            ++m_nAnswers;
        }
        return kErrNone;
    }
    gCPoint m_Point;
    float m_rDPI = 0;
    int32_t m_nUnits = -2;
    int m_nAnswers = 0;
};

class OpenPointInput : public CPV4PointInputPane {
public:
    using CPV4PointInputPane::PrepareForShow;
    // As while a show is still under way.
    void MarkShowing(int showing) { m_fShowing = showing; }
};

class PointInputTest : public ColourPickerFixture {
protected:
    void SetUp() override
    {
        ColourPickerFixture::SetUp();
        m_Setup.m_csTitle = TextOf(u"Painting size");
        CPV4XYMeasureSetup& measure = *m_Setup.m_pMeasureSetup;
        measure.m_nWidth = 800;
        measure.m_nHeight = 600;
        measure.m_rResolution = 300;
        measure.m_nUnits = CPV4XYMeasure::kMillimetres;
        measure.m_anOptions[CPV4XYMeasure::kOptAspectLock] = 0;
        m_Setup.m_aCustomData.push_back({int32_t(ZER3AVAzoride::kKeyQuestion), 42, gCString()});
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    }
    int Show() { return m_Pane.Show(0, 0, int64_t(intptr_t(&m_Setup)), &m_Target); }
    void Type(uint32_t id, const char* text)
    {
        gCString typed;
        typed.CopyStringUtf8(text);
        m_Pane.FieldEdit(id)->SetText(typed, 0, 0);
    }
    int Key(uint32_t id, uint32_t key)
    {
        CPV4XYMeasure* entry = m_Pane.Entry();
        return entry->ProcessData(CPV2Control::kDataKey, entry->GetLocalControl(id), int64_t(key), 1);
    }

    CPV4PointInputSetup m_Setup{-1, gCPoint{0, 0}};
    PointTarget m_Target;
    OpenPointInput m_Pane;
};

} // namespace

// OK hands the pixels on with the resolution and the units in use; the
// request's keyed items travel with the pane.
TEST_F(PointInputTest, OKSendsThePairInPixels)
{
    ASSERT_EQ(Show(), kErrNone);
    EXPECT_EQ(m_Pane.TitleLabel()->String().Utf8(), "Painting size");
    ASSERT_NE(m_Pane.GetCustomData(int32_t(ZER3AVAzoride::kKeyQuestion)), nullptr);
    // A size in millimetres shows first in them; the pair is typed in pixels.
    EXPECT_EQ(m_Pane.Entry()->PixelPage(), 0);
    m_Pane.Entry()->SetSizingType(1, 1, 0);
    Type(CPV4PointInputPane::kFirstField, "1024");
    Key(CPV4PointInputPane::kFirstField, 9);
    EXPECT_EQ(m_Pane.Point().x, 1024) << "Tab takes the value";
    Type(CPV4PointInputPane::kSecondField, "768");
    EXPECT_EQ(Key(CPV4PointInputPane::kSecondField, 27), kErrHandled) << "Escape in a field keeps the dialog";
    EXPECT_EQ(m_Pane.Point().y, 768) << "Escape applies the typed value";
    EXPECT_EQ(m_Target.m_nAnswers, 0);
    m_Pane.CloseModalPane(CPV5Pane::kResultOK);
    ASSERT_EQ(m_Target.m_nAnswers, 1);
    EXPECT_EQ(m_Target.m_Point.x, 1024);
    EXPECT_EQ(m_Target.m_Point.y, 768);
    EXPECT_EQ(m_Target.m_rDPI, 300.0f);
    EXPECT_EQ(m_Target.m_nUnits, CPV4XYMeasure::kMillimetres);
}

// Cancel sends nothing; a show during a show changes nothing and answers 2;
// without a setup the show fails with 6; each show builds the entry anew,
// and a missing title string keeps the title.
TEST_F(PointInputTest, ShowsAndCancels)
{
    EXPECT_EQ(m_Pane.PrepareForShow(0, 0, 0), kErrBadParam);
    ASSERT_EQ(Show(), kErrNone);
    CPV4XYMeasure* entry = m_Pane.Entry();
    CPV4PointInputSetup other(999999999, gCPoint{0, 0});
    other.m_pMeasureSetup->m_nWidth = 640;
    m_Pane.MarkShowing(1);
    EXPECT_EQ(m_Pane.PrepareForShow(0, 0, int64_t(intptr_t(&other))), kErrHandled);
    EXPECT_EQ(m_Pane.Entry(), entry);
    m_Pane.MarkShowing(0);
    ASSERT_EQ(m_Pane.PrepareForShow(0, 0, int64_t(intptr_t(&other))), kErrNone);
    EXPECT_EQ(m_Pane.Point().x, 640);
    EXPECT_EQ(m_Pane.FieldEdit(CPV4PointInputPane::kFirstField)->String().Utf8(), "640");
    EXPECT_EQ(m_Pane.TitleLabel()->String().Utf8(), "Painting size") << "a missing title string keeps the title";
    m_Pane.CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(m_Target.m_nAnswers, 0);
}

// A target that goes away while the dialog is up is never answered.
TEST_F(PointInputTest, ATargetThatGoesIsNotAnswered)
{
    ASSERT_EQ(Show(), kErrNone);
    dialogs::AnnounceGone(&m_Target);
    m_Pane.CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(m_Target.m_nAnswers, 0);
}

// The entry takes the interface's lighting when built and follows it when
// it changes.
TEST_F(PointInputTest, TheEntryFollowsTheLighting)
{
    m_pUI->SetLightingMode(1, 0);
    ASSERT_EQ(Show(), kErrNone);
    EXPECT_EQ(m_Pane.Entry()->LightingStyle(), 1) << "built dark";
    m_Pane.UpdatePanelForUILightingModeChange(0, 0);
    EXPECT_EQ(m_Pane.Entry()->LightingStyle(), 0);
    m_Pane.CloseModalPane(CPV5Pane::kResultCancel);
}
