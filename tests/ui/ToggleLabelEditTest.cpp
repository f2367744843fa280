// The toggle, the label and the text field: set and asked values, clicks
// that flip a toggle once, text fitted to a label's width, Tab chains and
// keys offered to the owner first.
#include "ControlTestKit.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"

namespace {

// Builds one small widget tree per test and ties m_Toggle to it. Set and Asked both go through
// ProcessData with the same id, where the last argument tells the two apart (1 sets, 0 asks), so
// the tests exercise the path other code uses and compare it with State().
class ToggleTest : public ControlFixture {
protected:
    // A toggle's widget: its label on the left, its indicator with an icon on the right.
    CPV4ToggleControl& MakeToggle()
    {
        CWidget* widget = Place<CWidget>(900, 100, 100, 160, 24);
        Place<CTxWidget>(CPV4ToggleControl::kLabelID, 0, 0, 120, 24, widget);
        auto* indicator = Place<CRoRectWidget>(CPV4ToggleControl::kIndicatorID, 130, 2, 20, 20, widget);
        indicator->SetRadius(4.0f, 0, 0);
        indicator->SetClientColour(CPixel(0xFFFFFFFF), 1, 0);
        indicator->EnableEvent(CWidget::kEventLeftButton, 1);
        EXPECT_EQ(indicator->AddEffectO(new CWidgetEffectGradient, 1, 0), kErrNone);
        // The icon sits inside the indicator with a margin of 2 on both sides: 2 + 16 + 2 makes
        // the indicator's 20.
        Place<CMaskWidget>(CPV3PushButton::kIconID, 2, 2, 16, 16, indicator);
        // Comes last, so the label, the indicator and the icon are already under the root when the
        // control is given it.
        EXPECT_EQ(m_Toggle.SetupRoot(widget, &m_Owner, 0, -1), kErrNone);
        return m_Toggle;
    }
    float Asked()
    {
        // Neither answer the toggle gives, 0 or 1, equals -1, so a request that wrote nothing
        // would fail the comparison.
        float value = -1.0f;
        // The address of the float travels in the integer size argument while the data pointer
        // stays null; the control writes its answer through that address.
        m_Toggle.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&value)), 0);
        return value;
    }
    // The address handed over is that of the parameter, so it is valid just until the call
    // returns.
    void Set(float value) { m_Toggle.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&value)), 1); }

    CPV4ToggleControl m_Toggle;
};

} // namespace

TEST_F(ToggleTest, AnyValueButZeroTurnsItOnAndAskingChangesNothing)
{
    MakeToggle();
    // The zero stands between two non-zero values so that the state has to change at each step.
    // 0.5 and -2 both read back as 1, which shows that the number itself is not kept.
    for (const auto& [set, state, asked] : {std::tuple{0.5f, 1, 1.0f}, std::tuple{0.0f, 0, 0.0f}, std::tuple{-2.0f, 1, 1.0f}}) {
        Set(set);
        EXPECT_EQ(m_Toggle.State(), state) << set;
        EXPECT_EQ(Asked(), asked) << set;
        // Read again after Asked() to show that the request left the state alone.
        EXPECT_EQ(m_Toggle.State(), state) << set;
        EXPECT_EQ(m_Toggle.Indicator()->LockStateValue(), state ? 1 : 0) << set;
    }
    // Setting a value through the data call is silent towards the owner; a click, tested below, is
    // not.
    EXPECT_TRUE(m_Owner.m_aHeard.empty());
}

// A click on the indicator and one on the label each flip it once and tell
// the owner the new value once.
TEST_F(ToggleTest, AClickOnTheIndicatorOrTheLabelFlipsItOnce)
{
    CPV4ToggleControl& toggle = MakeToggle();
    CWidget* indicator = toggle.Widget()->FindByID(CPV4ToggleControl::kIndicatorID);
    // Both clicks act on the same toggle, so the expected states follow from one another: off,
    // then 1 after the first click, then 0 after the second.
    for (const auto& [target, state] : {std::pair{indicator, 1}, std::pair{toggle.Widget(), 0}}) {
        m_Owner.m_aHeard.clear();
        Click(target);
        EXPECT_EQ(toggle.State(), state);
        // Comparing the whole list catches a second report of the same click, and the assertion
        // protects the index 0 used below.
        ASSERT_EQ(m_Owner.Ids(), std::vector<int>{CPV2Control::kDataValueChanged});
        EXPECT_EQ(m_Owner.m_aHeard[0].value, float(state));
        EXPECT_EQ(m_Owner.m_aHeard[0].sender, &toggle);
    }
}

// Whoever built the row, with a tick in the indicator or without one, the
// indicator shows the toggle's state: the tick frame while it is on, the
// empty frame while it is off, after a set value and after a click.
TEST_F(ToggleTest, TheIndicatorShowsTheStateWhetherOrNotItsRowBroughtATick)
{
    CWidget* placed = CPV4ToggleControl::PlaceRow(m_pMainBackdrop, 900, S(u"Placed"), 100, 100, 200, 24, 13);
    CWidget* bare = Place<CWidget>(901, 100, 140, 200, 24);
    Place<CTxWidget>(CPV4ToggleControl::kLabelID, 30, 0, 160, 24, bare);
    Place<CRoRectWidget>(CPV4ToggleControl::kIndicatorID, 2, 4, 16, 16, bare);
    ASSERT_NE(placed, nullptr);
    for (CWidget* row : {placed, bare}) {
        CPV4ToggleControl toggle;
        ASSERT_EQ(toggle.SetupRoot(row, &m_Owner, 0, -1), kErrNone);
        // No icon was placed in the bare row, so finding one here shows that SetupRoot added it.
        auto* tick = dynamic_cast<CMaskWidget*>(row->FindByID(CPV3PushButton::kIconID));
        ASSERT_NE(tick, nullptr) << row->ResourceID();
        ASSERT_NE(tick->ImageList(), nullptr) << row->ResourceID();
        ASSERT_EQ(tick->ImageList()->GetCount(), 2);
        // Frames are compared by pointer, so the shown image has to be the very entry of the
        // tick's own list: 0 for off, 1 for on.
        const auto frame = [&](int index) { return tick->ImageList()->GetImage(index); };
        EXPECT_TRUE(tick->Visible());
        EXPECT_EQ(tick->Image(), frame(0)) << row->ResourceID();
        float on = 1.0f;
        toggle.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&on)), 1);
        EXPECT_EQ(tick->Image(), frame(1)) << row->ResourceID();
        // The toggle was just set to on, so this click has to bring it back to 0 and to the empty
        // frame.
        Click(row->FindByID(CPV4ToggleControl::kIndicatorID));
        EXPECT_EQ(toggle.State(), 0);
        EXPECT_EQ(tick->Image(), frame(0)) << row->ResourceID();
    }
}

TEST_F(ToggleTest, TheLabelTakesTheTextOfTheControlsIdAndItsAlignment)
{
    // The entry must exist before MakeToggle, because the label gets its text during setup, looked
    // up by the root widget's id, 900.
    m_pApp->StringTable().AddEntry(900, S(u"Lighting"), S(u"LightingToggle"));
    CPV4ToggleControl& toggle = MakeToggle();
    auto* label = dynamic_cast<CTxWidget*>(toggle.Widget()->FindByID(CPV4ToggleControl::kLabelID));
    EXPECT_EQ(label->String().Utf8(), "Lighting");
    EXPECT_EQ(label->Justify(), 1);
    // Replaces the alignment along with the text: it was 1 after setup and is 0 afterwards.
    toggle.SetString(S(u"Shine"), 0, 0);
    EXPECT_EQ(label->String().Utf8(), "Shine");
    EXPECT_EQ(label->Justify(), 0);
}

using LabelTest = ControlFixture;

// Text that fits nowhere ends one point below the smallest size.
TEST_F(LabelTest, TextShrinksByWholePointsToFitTheWidth)
{
    struct SCase {
        const char16_t* text;
        int width;
        float size;
    };
    // The short text fits into 200 and keeps its 14 points. The long one fits into 40 at no size,
    // so it goes down a point at a time past the smallest size, 10, and ends at 9.
    const SCase cases[] = {{u"Ok", 200, 14.0f}, {u"A rather long label for a narrow place", 40, 9.0f}};
    for (const SCase& c : cases) {
        auto* widget = Place<CTxWidget>(20, 10, 10, c.width, 20);
        widget->SetAutoSizeImage(0);
        widget->SetFontPointHeight(14.0f, 0, 0);
        CPV5Label label;
        const gCString text = S(c.text);
        // The label's text is passed as an address in the integer argument, so the string has to
        // live through the call.
        ASSERT_EQ(label.SetupRoot(widget, &m_Owner, int64_t(intptr_t(&text)), -1), kErrNone);
        EXPECT_EQ(label.Text().Utf8(), gCString(text).Utf8());
        EXPECT_FLOAT_EQ(widget->FontPointHeight(), c.size) << c.width;
    }
    // The root must be a text widget; a plain one is refused with an error code.
    CPV5Label notALabel;
    EXPECT_EQ(notALabel.SetupRoot(Place<CWidget>(21, 0, 0, 10, 10), &m_Owner, 0, -1), kErrCreateObject);
}

TEST_F(LabelTest, LightingModesOneAndZeroColourTheTextAndOthersLeaveIt)
{
    auto* widget = Place<CTxWidget>(20, 10, 10, 60, 20);
    // The order matters: mode 1 turns the text white, so mode 7 can be seen to leave that white in
    // place, and mode 0 then turns it black.
    for (const auto& [mode, colour] : {std::pair{1, 0xFFFFFFFFu}, std::pair{7, 0xFFFFFFFFu}, std::pair{0, 0xFF000000u}}) {
        CPV5Label::UpdateForLightingMode(widget, mode, 0);
        EXPECT_EQ(widget->GetClientColour().m_nValue, colour) << mode;
    }
}

namespace {

// Sets up two linked text fields that both hold "12". Keys enter at the main backdrop and not at a
// field, so the tests also cover how focus leads a key to its field.
class TextEditTest : public ControlFixture {
protected:
    CPV3TextEdit& Field(CPV3TextEdit& field, uint32_t id, int y)
    {
        auto* box = Place<CRoRectWidget>(id, 100, y, 120, 24);
        box->SetRadius(4.0f, 0, 0);
        box->SetClientColour(CPixel(0xFFFFFFFF), 1, 0);
        // The edit widget leaves a border inside its box: 2 + 116 + 2 is 120 across and 1 + 22 + 1
        // is 24 down.
        auto* edit = Place<CTxEdWidget>(CPV3TextEdit::kEditID, 2, 1, 116, 22, box);
        edit->EnableEvent(CWidget::kEventKey, 1);
        EXPECT_EQ(field.SetupRoot(box, &m_Owner, 0, -1), kErrNone);
        field.TextEdit()->SetText(S(u"12"), 0, 0);
        return field;
    }
    void SetUp() override
    {
        ControlFixture::SetUp();
        Field(m_First, 1, 100);
        Field(m_Second, 2, 140);
        // The links are set one by one, and the chain has two open ends: the first field has no
        // previous one and the second no next one.
        m_First.m_pNextEdit = &m_Second;
        m_Second.m_pPrevEdit = &m_First;
    }
    // A key as the window hands it on: down the focus chain.
    void Key(uint32_t key)
    {
        CWidget* taker = nullptr;
        m_pMainBackdrop->PassKeyDown(taker, key);
    }
    static bool Focused(CPV3TextEdit& field)
    {
        CTxEdWidget* edit = field.TextEdit();
        // Focus is kept per parent, so two levels are checked: the edit within its box, and the
        // box within its own parent. The inner check alone would not tell which of the two boxes
        // has the focus.
        return edit->Parent()->ChildWithFocus() == edit && field.Widget()->Parent()->ChildWithFocus() == field.Widget();
    }
    static bool AllSelected(CPV3TextEdit& field)
    {
        CTxEdWidget* edit = field.TextEdit();
        // Taking the smaller and the larger end makes the direction of the selection irrelevant;
        // for "12" the ends must be 0 and 2.
        return std::min(edit->CaretPos(), edit->AnchorPos()) == 0 &&
               std::max(edit->CaretPos(), edit->AnchorPos()) == int32_t(edit->String().Length());
    }

    CPV3TextEdit m_First, m_Second;
};

} // namespace

TEST_F(TextEditTest, TabMovesToTheNextFieldAndShiftTabBackSelectingAllItsText)
{
    m_First.TextEdit()->SetFocus(0);
    Key(CPV3TextEdit::kKeyTab);
    EXPECT_TRUE(Focused(m_Second));
    EXPECT_TRUE(AllSelected(m_Second));
    // Drops the selection made by the Tab. The unchanged "12" below then shows that the second Tab
    // was not typed into the text.
    m_Second.TextEdit()->UnselectText(0);
    // The last field has no next one: the Tab stays in it, swallowed.
    Key(CPV3TextEdit::kKeyTab);
    EXPECT_TRUE(Focused(m_Second));
    EXPECT_EQ(m_Second.String().Utf8(), "12");
    // Cleared first, so that the selection found in this field at the end must come from moving
    // back into it.
    m_First.TextEdit()->UnselectText(0);
    // Shift is a state of the input and not part of the key code, so it is set around the key and
    // cleared straight after.
    m_pDesktop->Input().SetModifiers(platform::kInputShift);
    Key(CPV3TextEdit::kKeyTab);
    m_pDesktop->Input().SetModifiers(0);
    EXPECT_TRUE(Focused(m_First));
    EXPECT_TRUE(AllSelected(m_First));
}

TEST_F(TextEditTest, KeysGoToTheOwnerFirstWhenAskedAndTwoTakesThem)
{
    m_First.m_fSendKeys = 1;
    m_First.TextEdit()->SetFocus(0);
    // With the whole text selected, a key that gets through replaces "12" by "7" instead of adding
    // to it. The key the owner takes must leave the selection alone too, or the second '7' would
    // not replace everything.
    m_First.TextEdit()->SelectText(0);
    m_Owner.m_nRefused = CPV2Control::kDataKey;
    Key('7');
    EXPECT_EQ(m_First.String().Utf8(), "12");
    ASSERT_EQ(m_Owner.Ids(), std::vector<int>{CPV2Control::kDataKey});
    m_Owner.m_nRefused = 0;
    Key('7');
    EXPECT_EQ(m_First.String().Utf8(), "7");
}

TEST_F(TextEditTest, AnInactiveFieldIsDimmedAndTheStylePaintsItDark)
{
    m_First.SetActive(0, 1, 0);
    // 128 is about half of the full 255, to which the opacity returns when the field is active
    // again.
    EXPECT_EQ(m_First.Widget()->Opacity(), 128u);
    EXPECT_EQ(m_First.Active(), 0);
    m_First.SetActive(1, 0, 0);
    EXPECT_EQ(m_First.Widget()->Opacity(), 255u);
    m_First.UpdateControlForLightingStyle(1, 0);
    EXPECT_EQ(m_First.TextEdit()->TextColour().m_nValue, 0xFFF0F0F0u);
    EXPECT_EQ(static_cast<CRoRectWidget*>(m_First.Widget())->BorderColour().m_nValue, 0xFF444444u);
}
