// The font size control and the font picker: the size typed, restored,
// chosen from the menu and held to 1..1000 points; the picker's rows,
// keys, type-ahead search, double click, sample and what OK sets.
#include "ControlTestKit.h"
#include "DialogTestKit.h"
#include "canvas/CCurrentTextProperties.h"
#include "framework/CResourcePool.h"
#include "framework/CShortcutManagerBase.h"
#include "raster/CImNav.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "app/AppStrings.h"
#include "ui/CPV3FontSize.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4FontPicker.h"
#include "ui/CPV5BorderlessButton.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kSizeControlID = 990100;
constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;

// A size control as a tool settings pane lays one out: a caption, the
// field and the menu button.
constexpr const char* kSizeRecords = R"(
record wdgt 990100 "Test font size"
  vsbl int 1
  lbdn int 1
  xsiz real 220
  ysiz real 26
  child "Test font size caption" txwg
  child "Test font size field" rrwg
  child "Test font size button" rrwg
end

record txwg 130561 "Test font size caption"
  vsbl int 1
  actv int 0
  xsiz real 40
  ysiz real 20
  fsiz real 13
end

record rrwg 130562 "Test font size field"
  vsbl int 1
  lbdn int 1
  xsiz real 50
  ysiz real 24
  child "Text field edit" tewg
end

record rrwg 130563 "Test font size button"
  vsbl int 1
  lbdn int 1
  xpos real 150
  xsiz real 24
  ysiz real 24
  child "Button caption" txwg
end
)";

class FontSizeTest : public ControlFixture {
protected:
    // Adds the records above to the fixture's resources, so that Make can create the widget by its
    // id.
    std::string ExtraRecords() const override { return kSizeRecords; }
    // A new control in place of the one before.
    CPV3FontSize& Make()
    {
        if (m_pControl) {
            // The widget is fetched while the control still exists. The control then goes before
            // its widget is removed, so it never holds on to a widget that has left the tree.
            CWidget* old = m_pControl->Widget();
            m_pControl.reset();
            m_pMainBackdrop->RemoveChild(old, 0);
        }
        CWidget* widget = CWidget::CreateFromRes(int(kSizeControlID), nullptr, nullptr, 1.0f);
        EXPECT_NE(widget, nullptr);
        EXPECT_EQ(m_pMainBackdrop->AddChild(widget, 0), kErrNone);
        widget->SetPosition(40, 40, 0);
        widget->RecalcSizePosition(0);
        m_pControl = std::make_unique<CPV3FontSize>();
        // m_Owner is passed as the owner, and what it hears is what Reported reads. It outlives a
        // single control, so messages from earlier ones stay in its list until cleared.
        EXPECT_EQ(m_pControl->SetupRoot(widget, &m_Owner, 0, -1), kErrNone);
        return *m_pControl;
    }
    // Reads the text in the field, which is what a user sees, not a value kept by the control.
    std::string Shown() const { return m_pControl->Field()->String().Utf8(); }
    // The float travels as an address in the size argument, with the data pointer left null; the
    // last argument 1 means set and 0 means read. The address is that of a local, good for the
    // length of the call.
    void Set(float size)
    {
        m_pControl->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&size)), 1);
    }
    // The cast through uint8_t keeps a character above 127 from turning into a huge key code where
    // char is signed.
    void TypeText(const std::string& text)
    {
        for (char c : text)
            Type(uint32_t(uint8_t(c)));
    }
    // The sizes reported so far.
    std::vector<float> Reported() const
    {
        std::vector<float> sizes;
        for (const ControlOwner::SHeard& heard : m_Owner.m_aHeard)
            if (heard.id == CPV2Control::kDataValueChanged)
                sizes.push_back(heard.value);
        return sizes;
    }
    std::unique_ptr<CPV3FontSize> m_pControl;
};

} // namespace

TEST_F(FontSizeTest, TheFieldFollowsTheCaptionAndTheMenuHoldsTheCommonSizes)
{
    CPV3FontSize& control = Make();
    // The caption is 40 wide in the records and the field has no position there; the control
    // itself places it at 45, five units past the caption.
    EXPECT_EQ(control.Field()->Widget()->Rect().left, 45);
    // The list is shared, so the test holds the same object that the controls fill and use.
    CTextList* list = CTextList::CreateSharedFromRes(CPV3FontSize::kSizeListID);
    ASSERT_NE(list, nullptr);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        ids.push_back(list->ID(i));
        // The id of an entry is the size itself, so the id chosen from the menu can be used as the
        // new value.
        EXPECT_EQ(list->GetTextByIndex(i).Utf8(), std::to_string(list->ID(i)));
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 6, 8, 9, 10, 11, 12, 14, 18, 24, 30, 36, 48, 60, 72}));
    // A list without the placeholder stays as the resources give it.
    list->Clear();
    // The changed list is used again by a second control, which must not refill it or add the
    // common sizes.
    list->Add(TextOf(u"Tiny"), 2);
    Make();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->ID(0), 2);
}

TEST_F(FontSizeTest, AHolderSetsTheSizeRoundedAndReadsTheField)
{
    Make();
    struct Case {
        float size;
        // Halves round away from zero: 10.5 shows 11 and -2.5 shows -3. The last case also shows
        // that a size set by the holder is not held to the 1..1000 of typed ones.
        const char* shown;
    } const cases[] = {{10.5f, "11"}, {10.49f, "10"}, {-2.5f, "-3"}, {72.0f, "72"}};
    for (const Case& c : cases) {
        Set(c.size);
        EXPECT_EQ(Shown(), c.shown) << c.size;
    }
    // Starts at 0 so that the 72 left by the last case can come only from the control.
    float read = 0;
    m_pControl->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&read)), 0);
    EXPECT_EQ(read, 72.0f);
    // Sizes set by the holder are not reported back, so a holder that reacts to reports does not
    // answer its own change.
    EXPECT_TRUE(Reported().empty());
}

// Typed sizes are taken on Return or a press outside, held to 1..1000
// points; Escape puts the size back and reports nothing.
TEST_F(FontSizeTest, TypedSizesAreTakenHeldOrRestored)
{
    // "0" is raised to 1 and "5000" cut to 1000. The eleven-digit entry is too large for a 32-bit
    // integer and must still end at 1000, not wrap round to some other size.
    struct Case {
        const char* typed;
        uint32_t key; // 0: a press outside the field
        const char* shown;
        std::vector<float> reported;
    } const cases[] = {
        {"13", kKeyReturn, "13", {13.0f}},  {"13", 0, "13", {13.0f}},       {"13", kKeyEscape, "24", {}},
        {"0", kKeyReturn, "1", {1.0f}},     {"5000", kKeyReturn, "1000", {1000.0f}},
        {"99999999999", kKeyReturn, "1000", {1000.0f}},
    };
    for (const Case& c : cases) {
        Make();
        Set(24.0f);
        // Cleared after the starting size is set and just before the edit, so that each case sees
        // its own reports.
        m_Owner.m_aHeard.clear();
        // The click starts an edit in which typing replaces the old text: "13" typed over 24 gives
        // 13, not a number with both in it.
        Click(m_pControl->Field()->TextEdit(), gCPoint{5, 5});
        ASSERT_TRUE(m_pControl->Editing()) << c.typed;
        // This is the size that Escape puts back.
        EXPECT_EQ(m_pControl->ValueBeforeEdit(), 24.0f);
        TypeText(c.typed);
        if (c.key)
            Type(c.key);
        else
            Click(m_pMainBackdrop, gCPoint{600, 400});
        EXPECT_FALSE(m_pControl->Editing()) << c.typed;
        EXPECT_EQ(Shown(), c.shown) << c.typed << " " << c.key;
        EXPECT_EQ(Reported(), c.reported) << c.typed << " " << c.key;
    }
}

TEST_F(FontSizeTest, TheMenuOpensWithTheSizeTickedAndItsChoiceIsShownAndReported)
{
    Make();
    Set(12.0f);
    // Queued before the click, because the menu is opened and answered while the click is being
    // handled.
    m_pDesktop->QueuePopupChoice(36, CPV3FontSize::kSizeListID);
    Click(m_pControl->SizeButton()->Widget(), gCPoint{5, 5});
    ASSERT_EQ(m_pDesktop->PopupMenus().size(), 1u);
    EXPECT_EQ(Shown(), "36");
    EXPECT_EQ(Reported(), std::vector<float>{36.0f});
    // A choice of another menu is not the control's.
    m_pControl->HandlePopupSelection(99, 48);
    // 48 is a size the list does hold, so it is the foreign menu id alone that keeps it out of the
    // field.
    EXPECT_EQ(Shown(), "36");
}

namespace {

// The backbone of the picker's tests: it gives the current text settings'
// font and keeps the tool settings set.
class FontBackbone : public gCCmdTarget {
public:
    // Received as raw bytes and accepted by its size, so the layout must stay the same as that of
    // the setting the picker sends.
    struct SSetting {
        uint32_t nProperty;
        float rValue;
    };
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // A read hands over a buffer to be filled through the const pointer, hence the cast. The
        // size is checked first, so a buffer too small for the text settings is left alone.
        if (id == CPV4FontPicker::kDataTextSettings && !set && size >= int64_t(sizeof(CCurrentTextProperties)))
            static_cast<CCurrentTextProperties*>(const_cast<void*>(data))->m_sFontName = m_sCurrent;
        // The setting is copied, since the sender's data need not last beyond the call.
        if (id == CPV4FontPicker::kDataToolSetting && set && size == int64_t(sizeof(SSetting)))
            m_aSet.push_back(*static_cast<const SSetting*>(data));
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    gCString m_sCurrent;
    std::vector<SSetting> m_aSet;
};

class FontPickerTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Installed after the base set-up, so that the messages of the picker reach this backbone.
        gCCmdTarget::SetBackboneModule(&m_Fonts);
    }
    // The picker shown on the fonts, the current font as given.
    CPV4FontPicker* Open(const std::vector<const char16_t*>& fonts, const char16_t* current = u"")
    {
        // Set before the panel is shown, so that a request for the text settings made during the
        // showing already gets this font.
        m_Fonts.m_sCurrent = TextOf(current);
        // Clears away the picker of an earlier case, so that the lookup below finds the new one.
        m_pUI->DeleteRemovedPanels();
        EXPECT_EQ(m_pUI->ShowPanel(CPV4FontPicker::kPanelID, 0, nullptr, 0, 1, nullptr), kErrNone);
        auto* picker = Pane<CPV4FontPicker>(CPV4FontPicker::kPanelID);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return nullptr;
        std::vector<gCString> names;
        for (const char16_t* font : fonts)
            names.push_back(TextOf(font));
        // A fixed list takes the place of the installed fonts, which keeps rows and indexes the
        // same on every machine.
        picker->SetFontList(std::move(names));
        picker->PopulateFontList(0, TextOf(current));
        return picker;
    }
    // Whether the picker took the key.
    static bool Key(CPV4FontPicker* picker, uint32_t key)
    {
        // Stays null unless the key is taken; the picker's root put in here is the sign that it
        // was.
        CWidget* taker = nullptr;
        EXPECT_EQ(CPV5Pane::RootKey(picker, picker->Root(), taker, key), kErrNone);
        return taker == picker->Root();
    }
    // The clock counts in microseconds: 800 milliseconds become 800000.
    void Advance(int milliseconds) { m_Clock.Advance(int64_t(milliseconds) * 1000); }
    static std::string Selected(CPV4FontPicker* picker) { return picker->SelectedName().Utf8(); }
    static void ClickRow(CPV4FontPicker* picker, int row)
    {
        picker->Rows()[row]->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2});
    }
    FontBackbone m_Fonts;
};

// The order matters, as tests refer to fonts by index: 2 is DejaVu Sans Mono and 3 is DejaVu
// Serif. Three names share a beginning for the type-ahead search.
const std::vector<const char16_t*> kFonts = {u"Arial", u"DejaVu Sans", u"DejaVu Sans Mono", u"DejaVu Serif",
                                             u"Zapfino"};

} // namespace

TEST_F(FontPickerTest, TheInstalledFamiliesIncludeTheProjectsFont)
{
    const std::vector<gCString> fonts = CPV4FontPicker::InstalledFonts();
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const gCString& f) { return f.Utf8() == "DejaVu Sans Mono"; }));
}

TEST_F(FontPickerTest, EachFontHasARowOneUnitBelowTheLastAndTheCurrentFontIsChosen)
{
    // The name is given in another case on purpose: the current font is found without regard to
    // case.
    CPV4FontPicker* picker = Open(kFonts, u"dejavu sans MONO");
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->Rows().GetSize(), 5);
    // Starts at -1 so that the rule of one unit below the last row also puts the first row at 0.
    int bottom = -1;
    for (int i = 0; i < 5; ++i) {
        // Rows() holds the buttons; the row's own widget, with its place and user data, is the
        // parent.
        CWidget* row = picker->Rows()[i]->Widget()->Parent();
        EXPECT_EQ(row->Rect().top, bottom + 1) << i;
        EXPECT_EQ(row->GetUserData(CPV4FontPicker::kWordFont), uint64_t(i));
        EXPECT_EQ(row->GetUserData(CPV4FontPicker::kWordPosition), uint64_t(i));
        bottom = row->Rect().bottom;
    }
    // The content ends at the bottom of the last row, with no gap after it.
    EXPECT_EQ(picker->ListContent()->Height(), bottom);
    EXPECT_EQ(Selected(picker), "DejaVu Sans Mono");
    EXPECT_EQ(picker->SelectedRow()->LockStateValue(), 1);
    EXPECT_EQ(picker->ScrollBar()->QuickSearchCount(), 5);
    // A name no font has selects nothing; an empty list has no rows.
    EXPECT_EQ(picker->SelectFontByName(TextOf(u"Helvetica"), 0), kErrHandled);
    EXPECT_EQ(picker->SelectFontByName(gCString(), 0), kErrHandled);
    picker->SetFontList({});
    picker->PopulateFontList(0, gCString());
    EXPECT_EQ(picker->Rows().GetSize(), 0);
    EXPECT_EQ(picker->SelectedRow(), nullptr);
    // With no rows the arrow key is still taken, but there is nothing to select.
    EXPECT_TRUE(Key(picker, kKeyDown));
    EXPECT_EQ(picker->SelectedRow(), nullptr);
}

TEST_F(FontPickerTest, UpAndDownStepThroughTheRowsAndWrap)
{
    CPV4FontPicker* picker = Open(kFonts);
    ASSERT_NE(picker, nullptr);
    struct Step {
        // Without a current font, Down starts at the first row. Up from Arial wraps to Zapfino and
        // Down from there wraps back.
        uint32_t key;
        const char* selected;
    } const steps[] = {{kKeyDown, "Arial"},       {kKeyUp, "Zapfino"},  {kKeyDown, "Arial"},
                       {kKeyDown, "DejaVu Sans"}, {kKeyUp, "Arial"},    {kKeyUp, "Zapfino"}};
    for (const Step& s : steps) {
        EXPECT_TRUE(Key(picker, s.key));
        EXPECT_EQ(Selected(picker), s.selected);
    }
    // Arial was chosen on the way and must be unlocked again; just the final row stays locked.
    EXPECT_EQ(picker->Rows()[0]->LockStateValue(), 0);
    EXPECT_EQ(picker->Rows()[4]->LockStateValue(), 1);
}

TEST_F(FontPickerTest, TypingSelectsTheFirstFontThatBeginsWithTheTypedText)
{
    CPV4FontPicker* picker = Open(kFonts);
    ASSERT_NE(picker, nullptr);
    // Every letter that leads on to the chosen font is taken, whether it
    // chose another font or kept the one chosen.
    for (char c : std::string("dejavu sans m"))
        EXPECT_TRUE(Key(picker, uint32_t(uint8_t(c)))) << c;
    // The clock stands still while typing, so the letters add up to one search. "d" already finds
    // DejaVu Sans, which still fits up to the space; the "m" moves on to the Mono font.
    EXPECT_EQ(Selected(picker), "DejaVu Sans Mono");
    // After a pause, a letter no font begins with selects nothing and is not taken.
    Advance(800);
    EXPECT_FALSE(Key(picker, 'q'));
    EXPECT_EQ(Selected(picker), "DejaVu Sans Mono");
    EXPECT_FALSE(Key(picker, '-'));
}

// A second click on the same row within 500 ms closes the picker with OK,
// which sets the font property to the row's font index.
TEST_F(FontPickerTest, ADoubleClickWithinItsTimeChoosesTheFont)
{
    struct Case {
        // The limit itself is too late: 499 ms closes the picker and 500 does not. Two quick
        // clicks on different rows are two single clicks.
        int first, second, gap;
        bool closes;
    } const cases[] = {{2, 2, 499, true}, {2, 2, 500, false}, {1, 2, 100, false}};
    for (const Case& c : cases) {
        m_Fonts.m_aSet.clear();
        CPV4FontPicker* picker = Open(kFonts);
        ASSERT_NE(picker, nullptr);
        ClickRow(picker, c.first);
        Advance(c.gap);
        ClickRow(picker, c.second);
        // A closed picker is hidden but not yet deleted, so it can still be asked here; Open
        // clears it away for the next case.
        EXPECT_EQ(picker->Visible() == 0, c.closes) << c.gap;
        ASSERT_EQ(m_Fonts.m_aSet.size(), c.closes ? 1u : 0u) << c.gap;
        if (c.closes) {
            EXPECT_EQ(m_Fonts.m_aSet[0].nProperty, CPV4FontPicker::kPropFont);
            // The font index is sent as a float, here 2 for the third row.
            EXPECT_EQ(m_Fonts.m_aSet[0].rValue, 2.0f);
        } else {
            EXPECT_EQ(Selected(picker), "DejaVu Sans Mono") << c.gap;
            // Ends the picker with Cancel, which sets no font, before the next case opens its own.
            picker->Hide(0, 1, CPV5Pane::kResultCancel);
        }
    }
}

TEST_F(FontPickerTest, OnlyOKSetsTheFontAndOnlyWithARowChosen)
{
    // The last case presses OK with no row chosen: nothing may be sent, not even a default index.
    struct Case {
        const char16_t* current;
        int32_t result;
        size_t set;
    } const cases[] = {{u"DejaVu Serif", CPV5Pane::kResultOK, 1},
                       {u"DejaVu Serif", CPV5Pane::kResultCancel, 0},
                       {u"", CPV5Pane::kResultOK, 0}};
    for (const Case& c : cases) {
        m_Fonts.m_aSet.clear();
        CPV4FontPicker* picker = Open(kFonts, c.current);
        ASSERT_NE(picker, nullptr);
        picker->Hide(0, 1, c.result);
        ASSERT_EQ(m_Fonts.m_aSet.size(), c.set) << c.result;
        if (c.set) {
            EXPECT_EQ(m_Fonts.m_aSet[0].rValue, 3.0f);
        }
    }
}

// The sample shows the chosen font centred in its image.
TEST_F(FontPickerTest, TheSampleIsDrawnCentred)
{
    CPV4FontPicker* picker = Open(kFonts, u"DejaVu Sans");
    ASSERT_NE(picker, nullptr);
    auto* widget = dynamic_cast<CImWidget*>(picker->SampleWidget());
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->Image(), nullptr);
    CImNav nav(widget->Image());
    // The pixels may be read only when the lock was obtained, so a failure stops the test here.
    ASSERT_TRUE(nav.m_fLocked);
    // The bounds start inside out, so an image with no ink leaves right at -1 and is caught by the
    // check after the loops.
    int left = nav.m_nWidth, right = -1, top = nav.m_nHeight, bottom = -1;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            if (nav.Row(y)[x].m_nValue != 0xFFFFFFFFu) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left) << "no sample was drawn";
    // Compares the margins on either side. One unit of difference is allowed because an odd
    // remainder cannot be halved: ink 31 wide in an image of 100 leaves 69, split 34 and 35.
    EXPECT_LE(std::abs(left - (nav.m_nWidth - 1 - right)), 1);
    EXPECT_LE(std::abs(top - (nav.m_nHeight - 1 - bottom)), 1);
}
