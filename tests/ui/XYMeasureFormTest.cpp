// The size entry's form: its two pages and the tab that slides between
// them, the units popup, what a typed value does on each page, the Tab
// order, and the veil while it is inactive.
#include "ColourPickerKit.h"
#include "SteppingClock.h"
#include "app/AppStrings.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "base/gCFRef.h"
#include "text/CTextList.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/CSizePresetLibrary.h"
#include "widgets/CRoRectWidget.h"
#include <string>
#include <vector>

namespace {

using M = CPV4XYMeasure;

// Hears the sizes the entry reports.
class SizeOwner : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t value, int) override
    {
        if (id == M::kDataSizeChanged && data && value) {
            const auto* size = reinterpret_cast<const int32_t*>(intptr_t(value));
            m_aSizes.push_back({size[0], size[1]});
        }
        return kErrNone;
    }
    std::vector<std::pair<int32_t, int32_t>> m_aSizes;
};

// A library of one saved preset, in a submenu of its own; it keeps what it
// is asked to save.
class OnePresetLibrary : public CSizePresetLibrary {
public:
    static constexpr uint32_t kMenu = 777, kItem = 100;
    int AddPresetMenus(CPV3MenuInfo& info) override
    {
        m_Items.Add(TextOf(u"A4"), int32_t(kItem));
        CPV3MenuInfo submenu;
        submenu.m_pTextList = &m_Items;
        submenu.m_nMenuID = kMenu;
        info.m_aSubmenus.push_back(submenu);
        return kErrNone;
    }
    void EndPresetMenus() override { ++m_nEnded; }
    int PresetForChoice(uint32_t menuID, uint32_t itemID, SPreset& preset) override
    {
        if (menuID != kMenu || itemID != kItem)
            return kErrCreateObject;
        preset = m_Preset;
        return kErrNone;
    }
    CCategoryCatalogue* PresetCategories() override { return nullptr; }
    int SavePreset(const SPreset& preset, const gCFRef&) override
    {
        m_aSaved.push_back(preset);
        return kErrNone;
    }
    SPreset m_Preset{210.0f, 297.0f, 300.0f, 2, 0};
    CTextList m_Items;
    int m_nEnded = 0;
    std::vector<SPreset> m_aSaved;
};

class XYMeasureFormTest : public ColourPickerFixture {
protected:
    void SetUp() override
    {
        ColourPickerFixture::SetUp();
        m_pDesktop->UseClock(&m_Clock);
        const std::pair<uint32_t, const char16_t*> texts[] = {
            {3000000269u, u"Inches|inches|in"},     {3000000270u, u"Centimetres|cm|cm"},
            {3000000271u, u"Millimetres|mm|mm"},    {3000000272u, u"Pixels|pixels|px"},
            {3000000328u, u"In pixels: | × "},      {3000000329u, u"Measures | × | at "},
            {3000000331u, u"pixels per inch"},      {3000000740u, u" to "},
        };
        for (const auto& [id, text] : texts)
            m_pApp->StringTable().AddEntry(id, TextOf(text), gCString());
        m_Setup.m_nWidth = 600;
        m_Setup.m_nHeight = 300;
        m_Setup.m_nMinWidth = m_Setup.m_nMinHeight = 50;
        m_Setup.m_rResolution = 300.0f;
        m_Setup.m_anOptions[M::kOptAspectLock] = 0;
        m_Setup.m_anOptions[M::kOptEditableResolution] = 1;
    }
    void TearDown() override
    {
        m_pEntry.reset();
        m_pDesktop->UseClock(nullptr);
        ColourPickerFixture::TearDown();
    }
    void Build()
    {
        auto widget = std::make_unique<CWidget>();
        widget->Positioner().m_rWidth = 336;
        m_pWidget = widget.get();
        ASSERT_EQ(m_pMainBackdrop->AddChild(widget.release(), 0), kErrNone);
        m_pEntry = std::make_unique<M>();
        ASSERT_EQ(m_pEntry->SetupRoot(m_pWidget, &m_Owner, int64_t(intptr_t(&m_Setup)), -1), kErrNone);
    }
    std::string Shown(uint32_t id) const
    {
        const CTxEdWidget* edit = m_pEntry->EditWidget(id);
        return edit ? edit->String().Utf8() : "(none)";
    }
    std::string Text(uint32_t id) const
    {
        const auto* label = dynamic_cast<const CTxWidget*>(m_pWidget->FindByID(id));
        return label ? label->String().Utf8() : "(none)";
    }
    void Type(uint32_t id, const char* text)
    {
        gCString typed;
        typed.CopyStringUtf8(text);
        ASSERT_EQ(m_pEntry->EditWidget(id)->SetText(typed, 0, 0), kErrNone);
    }
    // A key in the field, as the field offers it to the entry.
    int Key(uint32_t id, uint32_t key)
    {
        return m_pEntry->ProcessData(CPV2Control::kDataKey, m_pEntry->GetLocalControl(id), int64_t(key), 1);
    }
    void ClickTab(int32_t index)
    {
        auto* tabs = dynamic_cast<CPV4TabControl*>(m_pEntry->GetLocalControl(M::kTabs));
        ASSERT_NE(tabs, nullptr);
        CPV2Control* tab = tabs->GetControlByIndex(index);
        ASSERT_NE(tab, nullptr);
        tabs->ProcessData(CPV2Control::kDataClick, tab, 0, 1);
    }
    // A text of the string table, replacing the one it had.
    void Say(uint32_t id, const char16_t* text)
    {
        m_pApp->StringTable().RemoveEntry(id);
        m_pApp->StringTable().AddEntry(id, TextOf(text), gCString());
    }
    int Shows(uint32_t page) const { return m_pWidget->FindByID(page)->Visible(); }

    SteppingClock m_Clock;
    CPV4XYMeasureSetup m_Setup;
    SizeOwner m_Owner;
    CWidget* m_pWidget = nullptr;
    std::unique_ptr<M> m_pEntry;
};

} // namespace

// The tab slides the unit page in (the program running meanwhile) and back;
// the pixels stay, and the keyboard goes to the same field of the other page.
TEST_F(XYMeasureFormTest, TheTabSlidesBetweenThePages)
{
    Build();
    EXPECT_EQ(m_pEntry->PixelPage(), 1) << "a size in pixels starts on the pixel page";
    EXPECT_EQ(Shows(M::kPixelPage), 1);
    EXPECT_EQ(Shows(M::kUnitPage), 0);
    m_pEntry->FocusFirstField();
    const int64_t before = m_Clock.m_nMicros;
    ClickTab(1);
    EXPECT_EQ(m_pEntry->PixelPage(), 0);
    EXPECT_EQ(m_pEntry->CurrentSizeUnits(), M::kPixels) << "no unit chosen yet";
    EXPECT_EQ(Shows(M::kUnitPage), 1);
    EXPECT_EQ(Shows(M::kPixelPage), 0);
    EXPECT_EQ(m_pWidget->FindByID(M::kUnitPage)->Rect().left, 0) << "the page has come to rest";
    EXPECT_GE((m_Clock.m_nMicros - before) / 1000, int64_t(M::kSlideMillis)) << "it slid";
    EXPECT_LE((m_Clock.m_nMicros - before) / 1000, int64_t(M::kSlideCapMillis) + 50);
    const CTxEdWidget* width = m_pEntry->EditWidget(M::kUnitWidth);
    EXPECT_EQ(width->Parent()->ChildWithFocus(), width);
    ClickTab(0);
    EXPECT_EQ(m_pEntry->PixelPage(), 1);
    EXPECT_EQ(Shown(M::kPixelWidth), "600");
    EXPECT_EQ(m_Owner.m_aSizes.back(), (std::pair<int32_t, int32_t>{600, 300}));
}

// At 300 pixels per inch 25.4 mm, 2.54 cm and 1 in are 300 pixels; the
// popup's unit keeps the pixels and shows them in it, on both pages.
TEST_F(XYMeasureFormTest, UnitsPopupAndTheUnitPageArithmetic)
{
    Build();
    m_pEntry->SetSizingType(0, 1, 0);
    struct SCase {
        uint32_t label;
        const char* typed;
        const char* caption;
        const char* shown; // 300 pixels in the unit
    };
    const SCase cases[] = {{3000000271u, "25.4", "mm", "25.40"},
                           {3000000270u, "2.54", "cm", "2.54"},
                           {3000000269u, "1", "in", "1.00"}};
    for (const SCase& c : cases) {
        m_pDesktop->QueuePopupChoice(c.label);
        m_pEntry->ProcessData(CPV2Control::kDataClick, m_pEntry->GetLocalControl(M::kUnitsButton), 0, 1);
        EXPECT_EQ(m_pEntry->CurrentSizeUnits(), m_pEntry->Units());
        EXPECT_EQ(m_pEntry->Width(), c.label == 3000000271u ? 600 : 300) << "choosing a unit keeps the pixels";
        EXPECT_EQ(Text(M::kUnitWidthCaption), c.caption);
        Type(M::kUnitWidth, c.typed);
        EXPECT_EQ(Key(M::kUnitWidth, 9), kErrHandled);
        EXPECT_EQ(m_pEntry->Width(), 300) << c.caption;
        EXPECT_EQ(Shown(M::kUnitWidth), c.shown);
        EXPECT_EQ(Shown(M::kPixelWidth), "300");
    }
    EXPECT_EQ(Text(M::kUnitSummary), "In pixels: 300 × 300 px");
    EXPECT_EQ(Text(M::kPixelSummary), "Measures 1.00 in × 1.00 in");
}

// A saved preset in the presets' menu takes its resolution, units and page,
// its size in pixels at that resolution; the size saved as a preset is in
// the units shown on the unit page and in pixels on the pixel page.
TEST_F(XYMeasureFormTest, SavedPresetsAreListedAppliedAndSaved)
{
    OnePresetLibrary library;
    CSizePresetLibrary::Install(&library);
    Build();
    m_pDesktop->QueuePopupChoice(OnePresetLibrary::kItem, OnePresetLibrary::kMenu);
    m_pEntry->ProcessData(CPV2Control::kDataClick, m_pEntry->GetLocalControl(M::kPresetButton), 0, 1);
    EXPECT_EQ(library.m_nEnded, 1) << "the menus are let go once the menu closed";
    EXPECT_EQ(m_pEntry->Width(), 2480);
    EXPECT_EQ(m_pEntry->Height(), 3508);
    EXPECT_EQ(m_pEntry->Units(), M::kMillimetres);
    EXPECT_EQ(m_pEntry->PixelPage(), 0) << "the preset was saved on the unit page";
    EXPECT_EQ(m_pEntry->AspectLock(), 0);
    EXPECT_EQ(Shown(M::kUnitWidth), "209.97") << "the size is held in whole pixels";
    CPV4AddToCategorySetup answer;
    answer.m_nRequestID = M::kItemSavePreset;
    gCFRef file;
    m_pEntry->ProcessData(CPV4AddToCategorySetup::kDataAnswer, &answer, int64_t(intptr_t(&file)), 1);
    m_pEntry->SetSizingType(1, 1, 0);
    m_pEntry->ProcessData(CPV4AddToCategorySetup::kDataAnswer, &answer, int64_t(intptr_t(&file)), 1);
    ASSERT_EQ(library.m_aSaved.size(), 2u);
    EXPECT_NEAR(library.m_aSaved[0].rWidth, 209.97f, 0.01f);
    EXPECT_EQ(library.m_aSaved[0].nUnits, M::kMillimetres);
    EXPECT_EQ(library.m_aSaved[0].nSizingType, 0);
    EXPECT_EQ(library.m_aSaved[1].rWidth, 2480.0f);
    EXPECT_EQ(library.m_aSaved[1].nUnits, M::kPixels);
    EXPECT_EQ(library.m_aSaved[1].nSizingType, 1);
    EXPECT_EQ(library.m_aSaved[1].rResolution, 300.0f);
    CSizePresetLibrary::Install(nullptr);
}

// A resolution typed on the unit page keeps the size on paper; on the pixel
// page it keeps the pixels. Typed resolutions are held to 10..6000.
TEST_F(XYMeasureFormTest, AResolutionKeepsPaperOnTheUnitPageAndPixelsOnThePixelPage)
{
    m_Setup.m_nUnits = M::kInches;
    Build();
    ASSERT_EQ(m_pEntry->PixelPage(), 0) << "a size in a unit starts on the unit page";
    struct SCase {
        int pixelPage;
        const char* typed;
        int32_t width;
        const char* shown;
    };
    const SCase cases[] = {{0, "150", 300, "150"}, {1, "600", 300, "600"}, {0, "7000", 3000, "6000"},
                           {1, "5", 3000, "10"},   {0, "20", 6000, "20"}};
    for (const SCase& c : cases) {
        m_pEntry->SetSizingType(c.pixelPage, 1, 0);
        const uint32_t field = c.pixelPage ? M::kPixelResolution : M::kUnitResolution;
        Type(field, c.typed);
        Key(field, 13);
        EXPECT_EQ(m_pEntry->Width(), c.width) << c.typed;
        EXPECT_EQ(Shown(M::kPixelResolution), c.shown);
        EXPECT_EQ(Shown(M::kUnitResolution), c.shown);
    }
    EXPECT_EQ(m_pEntry->Height(), 3000) << "both sides keep their size on paper";
}

// Tab walks the fields of its page: the two values, the percentages where
// shown and the resolution where it can be typed, round and back.
TEST_F(XYMeasureFormTest, TabWalksTheFieldsOfAPage)
{
    struct SCase {
        int32_t percent, resolution;
        uint32_t from;
        std::vector<uint32_t> forward;
        uint32_t back;
    };
    const SCase cases[] = {
        {1, 1, M::kPixelWidth, {M::kPixelHeight, M::kPixelWidthPercent, M::kPixelHeightPercent, M::kPixelResolution, M::kPixelWidth}, M::kPixelResolution},
        {1, 1, M::kUnitWidth, {M::kUnitHeight, M::kUnitWidthPercent, M::kUnitHeightPercent, M::kUnitResolution, M::kUnitWidth}, M::kUnitResolution},
        {0, 1, M::kPixelWidth, {M::kPixelHeight, M::kPixelResolution, M::kPixelWidth}, M::kPixelResolution},
        {1, 0, M::kUnitHeight, {M::kUnitWidthPercent, M::kUnitHeightPercent, M::kUnitWidth, M::kUnitHeight}, M::kUnitWidth},
        {0, 0, M::kPixelWidth, {M::kPixelHeight, M::kPixelWidth}, M::kPixelHeight},
    };
    for (const SCase& c : cases) {
        m_pEntry.reset();
        m_Setup.m_anOptions[M::kOptShowPercent] = c.percent;
        m_Setup.m_anOptions[M::kOptEditableResolution] = c.resolution;
        Build();
        uint32_t at = c.from;
        for (uint32_t next : c.forward) {
            at = m_pEntry->TextEditTabTarget(at, 1);
            EXPECT_EQ(at, next) << c.percent << c.resolution << " from " << c.from;
        }
        EXPECT_EQ(m_pEntry->TextEditTabTarget(c.from, 0), c.back);
    }
    // Tab in a field takes it and moves the keyboard on.
    Type(M::kPixelWidth, "640");
    EXPECT_EQ(Key(M::kPixelWidth, 9), kErrHandled);
    EXPECT_EQ(m_pEntry->Width(), 640);
    const CTxEdWidget* height = m_pEntry->EditWidget(M::kPixelHeight);
    EXPECT_EQ(height->Parent()->ChildWithFocus(), height);
}

// Inactive, one veil lies over the whole form; active again, it goes.
TEST_F(XYMeasureFormTest, AnInactiveFormIsVeiled)
{
    Build();
    const gCString name = TextOf(M::kInactiveOverlay);
    EXPECT_EQ(m_pWidget->FindByName(name), nullptr);
    for (int i = 0; i < 2; ++i)
        m_pEntry->SetActive(0, 1, 0);
    EXPECT_EQ(m_pEntry->Active(), 0);
    CWidget* veil = m_pWidget->FindByName(name);
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(m_pWidget->Child(0), veil) << "in front of everything";
    EXPECT_EQ(veil->Visible(), 1);
    EXPECT_EQ(veil->Width(), m_pWidget->Width());
    EXPECT_EQ(veil->Height(), m_pWidget->Height());
    int veils = 0;
    for (int i = 0; i < m_pWidget->ChildCount(); ++i)
        veils += m_pWidget->Child(i)->ResourceName() == name ? 1 : 0;
    EXPECT_EQ(veils, 1);
    m_pEntry->SetActive(1, 1, 0);
    EXPECT_EQ(m_pEntry->Active(), 1);
    EXPECT_EQ(m_pWidget->FindByName(name), nullptr);
}

// In position mode a percentage is a place between a side's minimum and
// maximum: held to 0..100, the other side staying put; a side whose
// minimum is its maximum takes none.
TEST_F(XYMeasureFormTest, PercentagesPlaceAPositionBetweenItsLimits)
{
    m_Setup.m_anOptions[M::kOptSizeMode] = 0;
    m_Setup.m_nWidth = 250;
    m_Setup.m_nHeight = 150;
    m_Setup.m_nMinWidth = 0;
    m_Setup.m_nMaxWidth = 1000;
    m_Setup.m_nMinHeight = 100;
    m_Setup.m_nMaxHeight = 300;
    Build();
    EXPECT_EQ(m_pEntry->AspectLock(), 0);
    EXPECT_EQ(Shown(M::kPixelWidthPercent), "25");
    EXPECT_EQ(Shown(M::kPixelHeightPercent), "25");
    struct SCase {
        uint32_t field;
        const char* typed;
        int32_t x, y;
        const char* xPercent;
        const char* yPercent;
    };
    const SCase cases[] = {
        {M::kPixelWidthPercent, "50", 500, 150, "50", "25"},    {M::kPixelWidthPercent, "150", 1000, 150, "100", "25"},
        {M::kPixelWidthPercent, "-5", 0, 150, "0", "25"},       {M::kPixelHeightPercent, "100", 0, 300, "0", "100"},
        {M::kPixelHeightPercent, "33.4", 0, 166, "0", "33"},    {M::kUnitWidthPercent, "12.5", 130, 166, "13", "33"},
    };
    for (const SCase& c : cases) {
        m_pEntry->SetSizingType(c.field == M::kUnitWidthPercent ? 0 : 1, 1, 0);
        Type(c.field, c.typed);
        Key(c.field, 13);
        EXPECT_EQ(m_pEntry->Width(), c.x) << c.typed;
        EXPECT_EQ(m_pEntry->Height(), c.y) << c.typed;
        EXPECT_EQ(Shown(M::kPixelWidthPercent), c.xPercent);
        EXPECT_EQ(Shown(M::kUnitHeightPercent), c.yPercent);
    }
    EXPECT_EQ(m_Owner.m_aSizes.back(), (std::pair<int32_t, int32_t>{130, 166}));
    EXPECT_EQ(m_pEntry->SetPercentPosition(40, 0, 0), kErrNone);
    EXPECT_EQ(m_pEntry->Height(), 180);

    // The pixel page names each axis's range.
    EXPECT_EQ(Text(M::kWidthRange), "0 to 1000");
    EXPECT_EQ(Text(M::kHeightRange), "100 to 300");

    // A side that cannot move takes no percentage.
    m_pEntry.reset();
    m_Setup.m_nMinHeight = m_Setup.m_nMaxHeight = 70;
    Build();
    m_pEntry->SetPercentPosition(50, 0, 0);
    EXPECT_EQ(m_pEntry->Height(), 70);
    EXPECT_EQ(Shown(M::kPixelHeightPercent), "0");
}

// The unit page's summary starts at 14 points and gives up to six points
// to fit the page, sitting a point lower for each point it gives down to 9
// (other sizes sit at the top); the pixel page's summary only ever shrinks.
TEST_F(XYMeasureFormTest, SummariesShrinkToFitAndSitLower)
{
    Build();
    const auto* unitSummary = dynamic_cast<const CTxWidget*>(m_pWidget->FindByID(M::kUnitSummary));
    ASSERT_NE(unitSummary, nullptr);
    EXPECT_FLOAT_EQ(unitSummary->FontPointHeight(), 14.0f) << "a short summary keeps 14 points";
    const int top = unitSummary->Rect().top;
    std::u16string text = u"In pixels: | ×";
    int last = 14;
    for (int words = 0; words < 30; ++words) {
        text += u" wide";
        Say(3000000328u, text.c_str());
        m_pEntry->UpdateSizeEdits(0);
        const int points = int(unitSummary->FontPointHeight());
        EXPECT_LE(points, last) << "longer text, smaller type";
        EXPECT_EQ(unitSummary->Rect().top - top, points >= 9 && points <= 13 ? 13 - points : 0) << points;
        last = points;
    }
    EXPECT_EQ(last, 8) << "six points at most";

    // The pixel page's summary (a size in a unit) shrinks from its own size
    // to no less than 9 points, and stays small for a short text again.
    Say(3000000329u, u"The painting, measured in the unit chosen above, comes to | by | in all");
    m_pDesktop->QueuePopupChoice(3000000269u);
    m_pEntry->SetSizingType(0, 1, 0);
    m_pEntry->ProcessData(CPV2Control::kDataClick, m_pEntry->GetLocalControl(M::kUnitsButton), 0, 1);
    const auto* pixelSummary = dynamic_cast<const CTxWidget*>(m_pWidget->FindByID(M::kPixelSummary));
    const float shrunk = pixelSummary->FontPointHeight();
    EXPECT_LT(shrunk, 11.0f);
    EXPECT_GE(shrunk, 9.0f);
    EXPECT_EQ(pixelSummary->Rect().top - top, 12 - int(shrunk));
    Say(3000000329u, u"| × | at ");
    m_pEntry->UpdateSizeEdits(0);
    EXPECT_FLOAT_EQ(pixelSummary->FontPointHeight(), shrunk) << "it never grows again";
}

// The resolution caption on the unit page names the unit in full, or by
// its short name when the full one is wider than 150.
TEST_F(XYMeasureFormTest, TheResolutionCaptionNamesTheUnit)
{
    struct SCase {
        const char16_t* caption;
        uint32_t unit;
        const char* shown;
    };
    const SCase cases[] = {
        {u"ppi, sizes in |", 3000000269u, "ppi, sizes in inches"},
        {u"ppi, sizes in |", 3000000270u, "ppi, sizes in centimetres"},
        {u"Resolution for sizes measured in |", 3000000271u, "Resolution for sizes measured in mm"},
    };
    Say(3000000270u, u"Centimetres|centimetres|cm");
    for (const SCase& c : cases) {
        m_pEntry.reset();
        Say(3000000327u, c.caption);
        Build();
        m_pDesktop->QueuePopupChoice(c.unit);
        m_pEntry->ProcessData(CPV2Control::kDataClick, m_pEntry->GetLocalControl(M::kUnitsButton), 0, 1);
        EXPECT_EQ(Text(M::kUnitResolutionCaption), c.shown);
    }
}

// The texts turn white on the dark interface and black on the light one;
// the button row's ground and the sub-controls follow.
TEST_F(XYMeasureFormTest, TheTextsFollowTheLightingMode)
{
    Build();
    auto* caption = dynamic_cast<CTxWidget*>(m_pWidget->FindByID(M::kUnitWidthCaption));
    auto* row = dynamic_cast<CRoRectWidget*>(m_pWidget->FindByID(M::kButtonRow));
    ASSERT_TRUE(caption && row);
    struct SCase {
        int mode;
        uint32_t text, ground;
    };
    const SCase cases[] = {{1, 0xFFFFFFFFu, M::kButtonRowDark}, {0, 0xFF000000u, M::kButtonRowLight}};
    for (const SCase& c : cases) {
        m_pEntry->UpdateControlForLightingStyle(c.mode, 0);
        EXPECT_EQ(caption->GetClientColour().m_nValue, c.text) << c.mode;
        EXPECT_EQ(row->GetClientColour().m_nValue, c.ground) << c.mode;
        for (uint32_t id : {M::kTabs, M::kPixelWidth, M::kTraceButton})
            EXPECT_EQ(m_pEntry->GetLocalControl(id)->LightingStyle(), c.mode) << id;
    }
}

// The fields are out of the widgets' own focus order; a click into a field
// without the keyboard takes it with the whole text selected, a click into
// the field that has it places the caret.
TEST_F(XYMeasureFormTest, AClickSelectsAFieldsWholeText)
{
    Build();
    m_pWidget->SetVisibility(1, 0);
    for (uint32_t id = M::kPixelWidth; id <= M::kPixelResolution; ++id)
        EXPECT_EQ(m_pEntry->EditWidget(id)->CanGetFocus(), 0) << id;
    CTxEdWidget* edit = m_pEntry->EditWidget(M::kPixelHeight);
    gCPoint at{edit->Rect().left + 2, edit->Rect().top + edit->Height() / 2};
    for (CWidget* w = edit->Parent(); w; w = w->Parent())
        at = gCPoint{at.x + w->Rect().left, at.y + w->Rect().top};
    MainWindow()->OnLButtonDown(at);
    MainWindow()->OnLButtonUp(at);
    EXPECT_EQ(edit->Parent()->ChildWithFocus(), edit);
    EXPECT_EQ(edit->GetSelectedText(0).Utf8(), "300") << "all of it";
    m_Clock.m_nMicros += 2000000; // not a double click
    MainWindow()->OnLButtonDown(at);
    MainWindow()->OnLButtonUp(at);
    EXPECT_EQ(edit->CaretPos(), edit->AnchorPos()) << "the caret is placed";
}
