// The layer effects dialog: which setting each control edits and how its
// value travels, and the dialog on a painted layer of the running program:
// live edits, the state an effect that is off leaves its page in, and what
// OK and Cancel leave behind.
#include "base/gCFRef.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerBlend.h"
#include "cells/CPaintCellNav.h"
#include "documents/CUndoRecordLayout.h"
#include "panels/CPV5LayerEffectsPane.h"
#include "panels/LayerEffectBindings.h"
#include "richlayers/CLayerEffectManager.h"
#include "documents/CHFMUndoManager.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "support/BuildRoot.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include <cstring>
#include <memory>

namespace {

using Effects = CLayerEffectManager;
namespace fx = layereffects;

gCString Text(const char* utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// A float setting travels as its bit pattern in the low 32 bits of the integer, so -0.5 arrives as
// 0xBF000000. The cast drops the upper half, and memcpy reads the bits without converting the
// number.
float FloatOf(int64_t value)
{
    const auto bits = uint32_t(uint64_t(value));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(LayerEffectBindingsTest, EachControlEditsItsSettingOfTheEffect)
{
    // Settings that each effect has lie in runs of six IDs, one for each effect: the switch starts
    // at 0xFF001222, so effect 5 has 0xFF001227, and opacity starts at 0xFF001228, so effect 2 has
    // 0xFF00122A. From 0xFF001252 on, the cases are settings of the emboss or the stroke alone.
    struct Case {
        uint32_t widget;
        int32_t effect;
        uint32_t data;
    } const cases[] = {
        {fx::kOn, 0, 0xFF001222u},          {fx::kOn, 5, 0xFF001227u},
        {fx::kOpacity, 2, 0xFF00122Au},     {fx::kRadius, 3, 0xFF001231u},
        {fx::kOffset, 1, 0xFF001235u},      {fx::kDirection, 4, 0xFF00123Eu},
        {fx::kColour, 5, 0xFF001245u},      {fx::kBlend, 0, 0xFF001246u},
        {fx::kUseGlobal, 4, 0xFF001250u},   {fx::kEmbossStyle, 4, 0xFF001252u},
        {fx::kContour, 4, 0xFF001253u},     {fx::kDepth, 4, 0xFF001254u},
        {fx::kSoften, 4, 0xFF001255u},      {fx::kLightColour, 4, 0xFF001256u},
        {fx::kLightBlend, 4, 0xFF001257u},  {fx::kTexture, 4, 0xFF001258u},
        {fx::kTextureScale, 4, 0xFF001259u},
        {fx::kTextureDepth, 4, 0xFF00125Bu}, {fx::kStrokeStyle, 5, 0xFF00125Cu},
    };
    for (const Case& c : cases) {
        // The binding depends on the widget ID only, as pages share their control IDs; the effect
        // comes in when DataID works out the message.
        const fx::SBinding* binding = fx::BindingOf(c.widget);
        ASSERT_NE(binding, nullptr) << c.widget;
        EXPECT_EQ(uint32_t(fx::DataID(*binding, c.effect)), c.data) << c.widget;
    }
    EXPECT_EQ(fx::BindingOf(155902), nullptr) << "the list edits nothing";
    // Every control a page shows edits a setting.
    for (int32_t effect = 0; effect < CPV5LayerEffectsPane::kEffects; ++effect)
        for (uint32_t id : fx::PageControls(effect))
            EXPECT_NE(fx::BindingOf(id), nullptr) << effect << " " << id;
}

TEST(LayerEffectBindingsTest, ValuesTurnIntoSettingsAndBack)
{
    // 0.125 is 12.5 hundredths, exact in binary, so this case really tests the rounding of a half.
    EXPECT_EQ(fx::SentValue(fx::EValue::kHundredths, 0.125f), 13) << "half away from zero";
    EXPECT_EQ(fx::SentValue(fx::EValue::kHundredths, 1.0f), 100);
    EXPECT_FLOAT_EQ(fx::ShownPosition(fx::EValue::kHundredths, 37), 0.37f);
    // A centred slider maps 0..1 to -1..1, so 0.25 becomes 2 * 0.25 - 1 = -0.5. The result is sent
    // as float bits, hence FloatOf.
    EXPECT_FLOAT_EQ(FloatOf(fx::SentValue(fx::EValue::kCentred, 0.25f)), -0.5f);
    EXPECT_FLOAT_EQ(fx::ShownPosition(fx::EValue::kCentred, fx::SentValue(fx::EValue::kCentred, 0.8f)), 0.8f);
    EXPECT_FLOAT_EQ(FloatOf(fx::SentValue(fx::EValue::kFraction, 0.4f)), 0.4f);
    EXPECT_EQ(fx::SentValue(fx::EValue::kToggle, 1.0f), 1);
    EXPECT_EQ(fx::SentValue(fx::EValue::kToggle, 0.0f), 0);
    // Blend items are the modes' names; the last two modes swap theirs.
    EXPECT_EQ(fx::SentItem(fx::EValue::kBlendMode, int32_t(3000000196u)), 26);
    // Counting on from item ...170 as mode 1 would make ...195 mode 26; the swap makes it 27 and
    // gives 26 to ...196.
    EXPECT_EQ(fx::SentItem(fx::EValue::kBlendMode, int32_t(3000000195u)), 27);
    EXPECT_EQ(fx::SentItem(fx::EValue::kBlendMode, int32_t(3000000170u)), 1);
    EXPECT_EQ(fx::SentItem(fx::EValue::kBlendMode, 12345), 0) << "an unknown item is the first mode";
    EXPECT_EQ(uint32_t(fx::ItemOfBlendMode(26)), 3000000196u);
    EXPECT_EQ(fx::SentItem(fx::EValue::kEmbossStyle, int32_t(3000000913u)), 2);
    EXPECT_EQ(fx::SentItem(fx::EValue::kStrokeStyle, int32_t(3000000932u)), 1);
}

// Runs the dialog on layer 0 of the running program's active document, with some paint on it. Open
// makes and shows the dialog, Report and Click play the messages its controls send, and
// LayerEffects reads what reached the layer.
class LayerEffectsPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // Installed before the base set-up, which brings up the document whose layer the tests
        // expect to have an effect manager.
        CLayerEffectManager::InstallLayer();
        UiAppTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the code below would reach for a document that may not exist.
        if (HasFatalFailure())
            return;
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        const CPaintCell cell{0xFF2080C0u, 50, 0, 0};
        // Fills a block of 30 by 20 cells, x 20..49 and y 20..39, with the same cell.
        for (int32_t y = 20; y < 40; ++y)
            for (int32_t x = 20; x < 50; ++x)
                nav.SetRandomCell(x, y, &cell);
    }
    void TearDown() override
    {
        // The dialog works on the document's layer, so it is destroyed before the base class takes
        // the program down.
        m_pPane.reset();
        UiAppTest::TearDown();
        // The effect hooks are global and outlive the fixture, so they are cleared here; tests of
        // other fixtures in the same process would otherwise still find them.
        CLayerEffects::Install(nullptr);
        CHFMUndoManager::SetLayerEffectHost(nullptr);
    }
    CDocument& Document() { return *m_pManager->ActiveDocument(); }
    // Casting to a reference throws std::bad_cast if layer 0 is of another kind, so a wrong layer
    // ends the test at once. LayerEffects does the same for the manager.
    CLayer& Layer() { return dynamic_cast<CLayer&>(*Document().Canvas().LayerManager().Layer(0)); }
    Effects& LayerEffects() { return dynamic_cast<Effects&>(*Layer().Effects()); }
    // Each call replaces the previous dialog, after which references and control pointers taken
    // from the old one are no longer valid.
    CPV5LayerEffectsPane& Open()
    {
        m_pPane = std::make_unique<CPV5LayerEffectsPane>();
        EXPECT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
        EXPECT_EQ(m_pPane->Show(0, 0, 0, nullptr), kErrNone);
        return *m_pPane;
    }
    // Looks the ID up on the current page only. The same ID names another control after
    // SelectEffectPage, so a test must choose the page before it asks.
    CPV3Control* Control(uint32_t id) { return m_pPane->PageControl(m_pPane->EffectPage(m_pPane->CurrentPage(), 0), id); }
    // Sends a changed value as the control would, with its address in the size argument. The value
    // is a position from 0 to 1 for a slider, 0 or 1 for a toggle and the entry's number for a
    // list.
    void Report(uint32_t id, float value)
    {
        CPV3Control* control = Control(id);
        ASSERT_NE(control, nullptr) << id;
        m_pPane->ProcessData(CPV2Control::kDataValueChanged, control, int64_t(intptr_t(&value)), 1);
    }
    // The click goes straight to the pane's ProcessData with the control as sender, so its place
    // on the screen does not matter.
    void Click(CPV3Control* control)
    {
        gCPoint at{1, 1};
        m_pPane->ProcessData(CPV2Control::kDataClick, control, int64_t(intptr_t(&at)), 1);
    }
    std::unique_ptr<CPV5LayerEffectsPane> m_pPane;
};

} // namespace

TEST_F(LayerEffectsPaneTest, PagesAreMadeWhenFirstChosenAndReadFromTheLayer)
{
    CPV5LayerEffectsPane& pane = Open();
    EXPECT_EQ(pane.CurrentPage(), 0);
    EXPECT_NE(pane.EffectPage(0, 0), nullptr);
    EXPECT_EQ(pane.EffectPage(4, 0), nullptr) << "only the first page is made at once";
    // Set before the stroke page exists, so the slider can show 12 only if the new page reads the
    // layer.
    ASSERT_EQ(LayerEffects().SetEffectRadius(Effects::kStroke, 12, 0), kErrNone);
    ASSERT_EQ(pane.SelectEffectPage(Effects::kStroke, 0), kErrNone);
    auto* radius = dynamic_cast<CPV4Slider*>(Control(fx::kRadius));
    ASSERT_NE(radius, nullptr);
    EXPECT_NEAR(radius->DisplayValue(), 12.0f, 0.01f);
    // Coming back to a page reads it again.
    ASSERT_EQ(pane.SelectEffectPage(0, 0), kErrNone);
    // Changed while another page is showing, so the hidden slider has to catch up when its page is
    // chosen again.
    ASSERT_EQ(LayerEffects().SetEffectRadius(Effects::kStroke, 30, 0), kErrNone);
    ASSERT_EQ(pane.SelectEffectPage(Effects::kStroke, 0), kErrNone);
    // The pointer is the one found on the first visit: the page is kept and refreshed, not made
    // anew.
    EXPECT_NEAR(radius->DisplayValue(), 30.0f, 0.01f);
}

// Switching an effect off dims every control of its page to 128 and
// stops it, except the switch itself; the colour dims as a whole.
TEST_F(LayerEffectsPaneTest, AnEffectThatIsOffDimsItsPage)
{
    CPV5LayerEffectsPane& pane = Open();
    // The effect is switched on first, so that the full opacity below is known to be lost by
    // switching it off.
    Report(fx::kOn, 1);
    EXPECT_TRUE(pane.IndicatorShowsOn(0));
    EXPECT_EQ(Control(fx::kOpacity)->Widget()->Opacity(), 255u);
    Report(fx::kOn, 0);
    EXPECT_FALSE(pane.IndicatorShowsOn(0));
    for (uint32_t id : {uint32_t(fx::kOpacity), uint32_t(fx::kRadius), uint32_t(fx::kBlend)}) {
        EXPECT_EQ(Control(id)->Widget()->Opacity(), CPV5LayerEffectsPane::kInactiveOpacity) << id;
        EXPECT_FALSE(Control(id)->Active()) << id;
    }
    // The colour control's parent carries the dimming, which covers the parts around the button as
    // well.
    EXPECT_EQ(Control(fx::kColour)->Widget()->Parent()->Opacity(), CPV5LayerEffectsPane::kInactiveOpacity);
    EXPECT_EQ(Control(fx::kOn)->Widget()->Opacity(), 255u);
    EXPECT_TRUE(Control(fx::kOn)->Active());
    // The row's indicator turns an effect on too, its page following.
    Click(pane.RowIndicator(0));
    // The indicator changes the layer, and the page must follow: its switch shows on and its
    // controls are back at full opacity.
    EXPECT_EQ(LayerEffects().Effect(0).m_fVisible, 1);
    EXPECT_EQ(dynamic_cast<CPV4ToggleControl*>(Control(fx::kOn))->State(), 1);
    EXPECT_EQ(Control(fx::kOpacity)->Widget()->Opacity(), 255u);
}

TEST_F(LayerEffectsPaneTest, EditsReachTheLayerAtOnceAndCancelPutsThemBack)
{
    // Read before the dialog opens, because the global light belongs to the layer manager and not
    // to the effect, and Cancel must restore it too.
    const float globalBefore = Document().Canvas().LayerManager().GlobalLightDirection();
    Open();
    Report(fx::kOn, 1);
    Report(fx::kRadius, 0.25f);
    Report(fx::kOpacity, 0.5f);
    EXPECT_EQ(LayerEffects().Effect(0).m_fVisible, 1);
    // The radius is stored in hundredths of the slider's travel, 0.25 giving 25, while the opacity
    // below stays a fraction.
    EXPECT_EQ(LayerEffects().Effect(0).m_nRadius, 25);
    EXPECT_FLOAT_EQ(LayerEffects().Effect(0).m_rOpacity, 0.5f);
    // While the effect follows the painting's light, its direction slider
    // shows and turns that light.
    Report(fx::kUseGlobal, 1);
    Report(fx::kDirection, 0.125f);
    // With kUseGlobal on, the direction goes to the light shared by the painting, so it is read
    // from the layer manager.
    EXPECT_FLOAT_EQ(Document().Canvas().LayerManager().GlobalLightDirection(), 0.125f);
    m_pPane->CloseModalPane(CPV5LayerEffectsPane::kResultCancel);
    EXPECT_EQ(LayerEffects().Effect(0).m_fVisible, 0);
    // Nothing was set on this layer before the dialog opened, so the value to come back to is the
    // default.
    EXPECT_EQ(LayerEffects().Effect(0).m_nRadius, Effects::SSettings::Defaults().m_aEffects[0].m_nRadius);
    EXPECT_FLOAT_EQ(Document().Canvas().LayerManager().GlobalLightDirection(), globalBefore);
}

TEST_F(LayerEffectsPaneTest, OKKeepsTheEditAsOneUndoStep)
{
    Open();
    Report(fx::kOn, 1);
    // A second edit after the switch gives the undo step two changes to hold together; 0.2 of the
    // slider is an offset of 20.
    Report(fx::kOffset, 0.2f);
    m_pPane->CloseModalPane(CPV5LayerEffectsPane::kResultOK);
    EXPECT_EQ(LayerEffects().Effect(0).m_fVisible, 1);
    EXPECT_EQ(LayerEffects().Effect(0).m_nOffset, 20);
    EXPECT_EQ(Document().Undo().LastRecordKind(), kUndoLayerEffects);
    // The argument 1 undoes a single step, which must be enough to turn the effect off again.
    ASSERT_EQ(Document().DoUndoRedo(1), kErrNone);
    EXPECT_EQ(LayerEffects().Effect(0).m_fVisible, 0) << "one step takes the whole edit back";
}

TEST_F(LayerEffectsPaneTest, ListsAndColoursSetTheirSettings)
{
    CPV5LayerEffectsPane& pane = Open();
    ASSERT_EQ(pane.SelectEffectPage(Effects::kEmboss, 0), kErrNone);
    auto* style = dynamic_cast<CPV3PopupListControl*>(Control(fx::kEmbossStyle));
    ASSERT_NE(style, nullptr);
    // The list reports the entry's number, which is stored as it is. The large item IDs of
    // SentItem play no part here.
    Report(fx::kEmbossStyle, 3);
    EXPECT_EQ(LayerEffects().Settings().m_nEmbossStyle, 3);
    Report(fx::kDepth, 0.75f);
    // Depth is a centred slider: 2 * 0.75 - 1 = 0.5.
    EXPECT_FLOAT_EQ(LayerEffects().Settings().m_rEmbossDepth, 0.5f);
    // A colour chosen in the precise picker goes to the button pressed last.
    Click(Control(fx::kLightColour));
    CColourHi::CColourPoint red;
    // Half-transparent on purpose: the setting must come out as 0xFFFF0000, the same red made
    // opaque.
    red.SetPixel(0x80FF0000u);
    pane.ProcessData(CPV5LayerEffectsPane::kDataColourPicked, nullptr, int64_t(intptr_t(&red)), 1);
    EXPECT_EQ(LayerEffects().Settings().m_pxEmbossLightColour.m_nValue, 0xFFFF0000u);
}

// A texture file chosen on the emboss page becomes the layer's emboss
// texture and shows in the page's preview; on another page it is ignored.
TEST_F(LayerEffectsPaneTest, ATextureIsTakenOnlyOnTheEmbossPage)
{
    CPV5LayerEffectsPane& pane = Open();
    gCFRef grain(Text((std::string(PICTOVA_BUILD_ROOT) + "/Resources/Library/Paper Grains/Traditional/Fine Paper.png").c_str()));
    // The dialog opens on page 0, so the call has nothing to do. It still returns kErrNone, and
    // only the missing texture shows that the file was ignored.
    ASSERT_EQ(pane.LoadTexture(&grain, 0), kErrNone);
    EXPECT_EQ(LayerEffects().Settings().m_pEmbossTexture, nullptr) << "the drop shadow's page took a texture";
    ASSERT_EQ(pane.SelectEffectPage(Effects::kEmboss, 0), kErrNone);
    // The preview is a child of the texture control's widget and exists once the emboss page is
    // made, before any texture is loaded.
    CWidget* preview = Control(fx::kTexture)->Widget()->FindByID(CPV5LayerEffectsPane::kTexturePreview);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(pane.LoadTexture(&grain, 0), kErrNone);
    ASSERT_NE(LayerEffects().Settings().m_pEmbossTexture, nullptr);
    EXPECT_GT(LayerEffects().Settings().m_pEmbossTexture->Width(), 0);
    auto* image = dynamic_cast<CImWidget*>(preview);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->Image(), nullptr);
    // A file that is no image changes nothing.
    gCFRef text(Text((std::string(PICTOVA_BUILD_ROOT) + "/Resources/Library/Read Me.txt").c_str()));
    // Comparing addresses shows that the layer still holds the very same texture, not an equal one
    // loaded again.
    const CImage8* kept = LayerEffects().Settings().m_pEmbossTexture.get();
    // A file that cannot be read as an image is not reported as an error either; the call returns
    // kErrNone and leaves the setting alone.
    ASSERT_EQ(pane.LoadTexture(&text, 0), kErrNone);
    EXPECT_EQ(LayerEffects().Settings().m_pEmbossTexture.get(), kept);
}
