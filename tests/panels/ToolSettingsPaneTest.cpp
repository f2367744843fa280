// The tool settings panel: which control each property type makes, how the
// rows are stacked, how values go to the tool and come back, and the
// rebuilds on a change of tool or of the tool's list.
#include "app/AppStrings.h"
#include "app/CPV3ShadowEditSetup.h"
#include "base/gCFRef.h"
#include "collections/CPV3ToolPreset.h"
#include "gradients/CGradientControlMaker.h"
#include "gradients/CGradientManager.h"
#include "gradients/CGradientPanesFactory.h"
#include "gradients/CGradientParts.h"
#include "gradients/CPV4GradientControl.h"
#include "guides/CGridControlMaker.h"
#include "guides/CPV5GridControl.h"
#include "panels/CPV3StickerSheetListControl.h"
#include "panels/CPV3ToolSettingsPane.h"
#include "panels/FriendsMenu.h"
#include "panels/StickerLibraryApp.h"
#include "raster/CImNav.h"
#include "support/HeadlessClicks.h"
#include "support/TestStrings.h"
#include "text/CTextList.h"
#include "tools/CToolBase.h"
#include "tools/CToolProperty.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4TabControl.h"
#include "ui/IToolSettingsControl.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CWidget.h"
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Ctl = CToolProperty;

// The tool type the test's own tool takes the place of.
constexpr int32_t kListToolType = 4915;
// Text lists of the program with 7 and 6 entries (the colour picker types
// and the perspective tool's modes), and the image list of the modes'
// pictures for a grid.
constexpr int32_t kSevenEntries = 100009, kSixEntries = 155216, kIcons = 155215;
// The number SelectTool in ToolSelection.h also sends, but here it goes out without the request
// before it that makes a missing tool.
constexpr int kDataSelectTool = int(0xFF000039);
constexpr int kDataUserChanged = int(0xFF00105C);
constexpr uint32_t kCmdPressureUp = 3001000084u;
// Two settings with labels.
constexpr int32_t kWeight = int32_t(CToolBase::kPropWeight), kSmoothing = int32_t(CToolBase::kPropSmoothing);

// One row of a tool's property list, filled by position in braces. For tabs, grids and popup lists
// p2 is the text list, and for a grid p3 is the image list. Rows that need neither leave both at
// -1.
struct SRow {
    int32_t nId;
    int32_t nType;
    int32_t p2 = -1;
    int32_t p3 = -1;
};

// A tool whose property list the test writes; it keeps every setting it is
// given, held within 0 to 0.5 (the record it was handed says what it took),
// and a change of setting 1 switches its list to the second one, as a fill
// tool's mode tabs do.
class CListTool : public CToolBase {
public:
    // Static because the backbone makes the tool, so a test has to write the rows before it can
    // reach the object. They outlive a test, and SetUp() clears them.
    static inline std::vector<SRow> s_aRows, s_aSwitched;
    // The tool made last, through which tests read what arrived at it. It is null again once that
    // tool is destroyed.
    static inline CListTool* s_pLast = nullptr;

    explicit CListTool(int32_t type) : CToolBase(type) { s_pLast = this; }
    // Clears the pointer when it still names this object, so destroying an older tool after a
    // newer one was made leaves the newer one reachable.
    ~CListTool() override { s_pLast = s_pLast == this ? nullptr : s_pLast; }
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 0.01f; }
    float SizeHighLimit() override { return 10; }
    float ToolAdvance(float) override { return 1; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int GetPropertyList(gCArray<CToolProperty*>* list) const override
    {
        // The rows are read again at each call, so a test can rewrite s_aRows and have the panel
        // rebuilt for the same tool. Once the tool has switched, changes to s_aRows no longer
        // show.
        for (const SRow& row : m_fSwitched ? s_aSwitched : s_aRows)
            (void)AddPropertyToList(list, row.nId, row.nType, -1, row.p2, row.p3);
        return kErrNone;
    }
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == int(0xFF001078) && set && data && size >= int64_t(sizeof(SSetting))) {
            // The cap is written into the sender's own record, so 0.8 goes in and the sender reads
            // 0.5 afterwards. The record must therefore not be a const object. Values below 0.5
            // pass unchanged, negative ones too, and the picker test relies on that.
            auto* record = static_cast<SSetting*>(const_cast<void*>(data));
            record->rValue = std::min(record->rValue, 0.5f);
        }
        return CToolBase::ProcessData(id, data, size, set);
    }
    int SetLocalToolProperty(int id, float value) override
    {
        // The key is unsigned because some setting ids, such as 3000000052, are above the int32_t
        // range and arrive here as negative numbers.
        m_aValues[uint32_t(id)] = value;
        if (id == 1 && !m_fSwitched) {
            // Set before the announcement, because the panel asks for the property list while
            // SetUIData is still running and has to get the second one. It also keeps a later
            // change of setting 1 from announcing again.
            m_fSwitched = 1;
            const uint32_t changed = 1;
            SetUIData(int(0xFF00107C), &changed, sizeof changed);
        }
        return kErrNone;
    }
    float GetLocalToolProperty(int id) override
    {
        const auto at = m_aValues.find(uint32_t(id));
        // A setting not yet given reads 0.25, which is what a fresh control shows for it. The
        // lookup adds no entry to the map.
        return at == m_aValues.end() ? 0.25f : at->second;
    }
    std::map<uint32_t, float> m_aValues;
    int32_t m_fSwitched = 0;

private:
    using SSetting = CPV3ToolSettingsPane::SSetting;
};

// How many pixels of the widget's image are neither transparent nor white.
int PicturePixels(CImWidget& widget)
{
    // An image that can't be had gives -1, not 0, so a caller can tell it from a blank picture. A
    // check for "more than 20" fails on both.
    if (widget.DecompressImage() != kErrNone || !widget.Image())
        return -1;
    CImNav nav(widget.Image());
    int count = 0;
    // The lock is tested in the loop's condition, so an image that could not be locked counts as 0
    // and no row is read.
    for (int32_t y = 0; nav.m_fLocked && y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            // The top byte is the alpha and the low three are the colour: 0xFFFFFFFF is white and
            // not counted, 0x00123456 is transparent and not counted, 0xFF000000 counts.
            const uint32_t pixel = reinterpret_cast<const uint32_t*>(nav.RowAddress(y))[x];
            count += (pixel >> 24) != 0 && (pixel & 0xFFFFFFu) != 0xFFFFFFu;
        }
    return count;
}

// Puts CListTool in the place of one tool type. All other types, such as the pencil and the fill,
// still get the program's own tools, which several tests use.
class ListToolParts : public CGradientParts {
public:
    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override
    {
        return type == kListToolType ? std::make_unique<CListTool>(type) : CGradientParts::NewTool(type);
    }
};

// Runs the whole application on a headless desktop with the test's tool built in. A test writes
// rows, selects the tool and shows the pane, then acts through controls or messages and looks at
// the pane and the tool.
class ToolSettingsPaneTest : public ::testing::Test {
protected:
    class App : public CHFMApp {
    protected:
        std::unique_ptr<CBackboneParts> NewBackboneParts() override { return std::make_unique<ListToolParts>(); }
    };
    // Hears the announcements of a user's change (it registers itself).
    class ChangeCounter : public CPV3UIBaseObject {
    public:
        // Counts the one message and answers kErrNone to the rest. It hears changes from its
        // construction on, so a test makes it after the panel is shown and gets a count that
        // starts at 0.
        int ProcessData(int id, const void*, int64_t, int) override
        {
            m_nChanges += id == kDataUserChanged;
            return kErrNone;
        }
        using CPV3UIBaseObject::ProcessData;
        int m_nChanges = 0;
    };

    void SetUp() override
    {
        // The makers, the panel factory and the headless backend are all set before MacMain runs,
        // so the application starts with them in place. m_pDocuments stays null if the start
        // fails.
        CListTool::s_aRows.clear();
        CListTool::s_aSwitched.clear();
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        ZER3AVAzoride::SetPanelFactory(&m_Panes);
        CGridControlMaker::InstallLayer();
        CGradientControlMaker::InstallLayer();
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        m_pDocuments = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
    }
    void TearDown() override
    {
        // The pane goes while the application is still up. Left to the member's destructor it
        // would go after DoSystemQuit().
        m_pPane.reset();
        // The pointer is null when SetUp() stopped at a failed start, since TearDown() runs even
        // then. The flags are cleared so that no document counts as changed when the quit comes.
        for (int32_t i = 0; m_pDocuments && i < m_pDocuments->DocumentCount(); ++i)
            *m_pDocuments->DocumentAt(i)->ModifiedFlag() = 0;
        m_App.DoSystemQuit();
        CHFMApp::SetUIMaker(nullptr);
        // The factory is a member of this fixture, so the global pointer would dangle after the
        // test. The two makers below are taken out as well, and SetUp() puts them in again for the
        // next test.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        IToolSettingsControl::Install(CToolProperty::kCtlChoiceGrid, nullptr);
        IToolSettingsControl::Install(CToolProperty::kCtlGradient, nullptr);
    }
    void Select(int32_t type) { gCCmdTarget::SetBackboneData(kDataSelectTool, &type, sizeof type); }
    static platform::HeadlessBackend& Desktop()
    {
        // The cast is unchecked and holds because SetUp() selected a HeadlessBackend.
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    }
    // The panel shown for the test's tool with these rows.
    CPV3ToolSettingsPane& ShowFor(std::vector<SRow> rows)
    {
        // The rows are in place before the tool is selected, so a list read on the selection is
        // already the new one. The pane is reused on a second call; tests that change rows later
        // ask for the rebuild with SetupToolSettings(0).
        CListTool::s_aRows = std::move(rows);
        Select(kListToolType);
        return Show();
    }
    CPV3ToolSettingsPane& Show()
    {
        if (!m_pPane) {
            m_pPane = std::make_unique<CPV3ToolSettingsPane>();
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't
            // be used in a function that returns a reference.
            EXPECT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
            EXPECT_EQ(m_pPane->Show(0, 0, 0, nullptr), kErrNone);
        }
        return *m_pPane;
    }
    // The kinds of the controls made, in order.
    std::vector<int32_t> Kinds() const
    {
        std::vector<int32_t> kinds;
        // An empty entry in the pane's list gives -1, so it shows up as a mismatch and does not
        // crash the test.
        for (const auto& control : m_pPane->Controls())
            kinds.push_back(control ? control->ControlType() : -1);
        return kinds;
    }
    // The rows' tops in interface units, in order.
    std::vector<float> Tops() const
    {
        std::vector<float> tops;
        // The position belongs to the row, the parent of the control's widget, and not to the
        // widget itself. Unlike Kinds(), this needs each entry to be non-null.
        for (const auto& control : m_pPane->Controls())
            tops.push_back(control->Widget()->Parent()->Positioner().m_rY);
        return tops;
    }
    // Where a first row stands when its type does not move it. Expected tops are offsets from
    // here: tabs in first place are at Top() - 10.
    float Top() const { return float(m_pPane->PresetArea()->UIHeight() + 11); }
    // A control's report of a changed value, as a slider sends it.
    int Report(CPV2Control* control, float value)
    {
        // The value travels as the address of this parameter, held in an integer, so the receiver
        // has to read it before Notify returns.
        return control->Notify(CPV2Control::kDataValueChanged, int64_t(intptr_t(&value)));
    }

    // The order of the members matters: m_Panes is built on m_Factory, and m_App comes after the
    // folders, so it is destroyed before them.
    CAllPanesFactory m_Factory;
    CGradientPanesFactory m_Panes{m_Factory};
    ScratchUserFolders m_Folders;
    App m_App;
    CDocumentManager* m_pDocuments = nullptr;
    std::unique_ptr<CPV3ToolSettingsPane> m_pPane;
};

// The number of entries decides some cases: a grid or tabs with six entries keep their own
// control, with seven they become a popup list.
TEST_F(ToolSettingsPaneTest, EachPropertyTypeMakesItsControlOrNone)
{
    constexpr int32_t kNone = -1;
    // The control's kind and the widget it is made in (0: not looked at).
    struct Case {
        SRow row;
        int32_t kind;
        uint32_t widget = 0;
    } const cases[] = {
        {{kWeight, Ctl::kCtlSlider}, CPV2Control::kTypeSlider, 150320},
        {{kWeight, Ctl::kCtlNone}, kNone},
        {{kWeight, Ctl::kCtlToggle}, CPV2Control::kTypeToggle, 150300},
        {{kWeight, Ctl::kCtlButton}, CPV2Control::kTypePushButton},
        {{kWeight, Ctl::kCtlChoiceGrid, kSevenEntries, kIcons}, CPV2Control::kTypePopupList, 130425},
        {{kWeight, Ctl::kCtlChoiceGrid, kSixEntries, kIcons}, CPV2Control::kTypeTabControl,
         CGridControlMaker::kWidgetID},
        {{kWeight, Ctl::kCtlSlider2}, CPV2Control::kTypeSlider},
        {{kWeight, Ctl::kCtlPopup, kSixEntries}, CPV2Control::kTypePopupList, 130425},
        {{kWeight, Ctl::kCtlFontSize}, CPV2Control::kTypeFontSize, 130560},
        {{kWeight, Ctl::kCtlStickerSheets}, 13},
        {{kWeight, Ctl::kCtlGradient}, CPV4GradientControl::kTypeGradient, CPV4GradientControl::kControlID},
        {{kWeight, Ctl::kCtlPattern}, 17},
        {{kWeight, Ctl::kCtlTabs, kSixEntries}, CPV2Control::kTypeTabControl, 150810},
        {{kWeight, Ctl::kCtlTabs, kSevenEntries}, CPV2Control::kTypePopupList, 130425},
        {{kWeight, Ctl::kCtlFont}, CPV2Control::kTypeFontButton},
        {{-1, Ctl::kCtlSeparator}, 0, 155003},
        {{kWeight, Ctl::kCtlSample}, CPV2Control::kTypeSample},
        {{kWeight, Ctl::kCtlBorderSample}, CPV2Control::kTypeFillBorderSample},
        {{kWeight, Ctl::kCtlAngle}, CPV2Control::kTypeSlider, 160500},
        {{kWeight, Ctl::kCtlNone2}, kNone},
    };
    CPV3ToolSettingsPane& pane = ShowFor({});
    for (const Case& c : cases) {
        // A slider follows each case, so a type that makes no control still has a visible result:
        // the kinds are then the slider alone, which also shows that the build went on past the
        // skipped row.
        CListTool::s_aRows = {c.row, {kSmoothing, Ctl::kCtlSlider2}};
        ASSERT_EQ(pane.SetupToolSettings(0), kErrNone);
        std::vector<int32_t> kinds = c.kind == kNone ? std::vector<int32_t>{} : std::vector<int32_t>{c.kind};
        kinds.push_back(CPV2Control::kTypeSlider);
        EXPECT_EQ(Kinds(), kinds) << "type " << c.row.nType << " list " << c.row.p2;
        if (c.widget) {
            EXPECT_EQ(pane.Controls().front()->Widget()->ResourceID(), c.widget) << "type " << c.row.nType;
        }
    }
    // A grid has a button per entry of its list, in one row.
    CListTool::s_aRows = {{kWeight, Ctl::kCtlChoiceGrid, kSixEntries, kIcons}};
    ASSERT_EQ(pane.SetupToolSettings(0), kErrNone);
    auto* grid = dynamic_cast<CPV5GridControl*>(pane.ControlForSetting(kWeight));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->ButtonCount(), 6);
    // The last of the six buttons has the same top as the first, so the row did not wrap.
    EXPECT_EQ(grid->GetControlByIndex(5)->Widget()->Rect().top, grid->GetControlByIndex(0)->Widget()->Rect().top);

    // Without the makers of the higher parts the grid and the strip are left out.
    IToolSettingsControl::Install(CToolProperty::kCtlChoiceGrid, nullptr);
    IToolSettingsControl::Install(CToolProperty::kCtlGradient, nullptr);
    CListTool::s_aRows = {{kWeight, Ctl::kCtlChoiceGrid, kSixEntries, kIcons}, {kSmoothing, Ctl::kCtlGradient}};
    ASSERT_EQ(pane.SetupToolSettings(0), kErrNone);
    EXPECT_TRUE(pane.Controls().empty());
}

// A top is the one before plus that row's height and a gap, usually 10. Toggle, picker, slider:
// the toggle ends at 26, the picker gives up its gap and starts at 26, ends at 66 with no gap
// after it, and the slider stands at 66.
TEST_F(ToolSettingsPaneTest, RowsStackWithTheGapsOfTheirTypes)
{
    // Heights: slider, toggle, tabs and the gradient strip 26, separator 1,
    // pattern picker 40.
    struct Case {
        const char* name;
        std::vector<SRow> rows;
        std::vector<float> tops; // from the top below the preset area
        // Measured from the same origin as the tops, with the gap of 10 below the last row: two
        // sliders give 36 + 26 + 10 = 72.
        float height;
    } const cases[] = {
        {"sliders 10 apart", {{1, Ctl::kCtlSlider}, {2, Ctl::kCtlSlider2}}, {0, 36}, 72},
        {"two separators are one", {{-1, Ctl::kCtlSeparator}, {-1, Ctl::kCtlSeparator}, {2, Ctl::kCtlSlider}},
         {0, 11}, 47},
        {"no gap between a separator and tabs", {{1, Ctl::kCtlToggle}, {-1, Ctl::kCtlSeparator},
                                                  {2, Ctl::kCtlTabs, kSixEntries}}, {0, 36, 37}, 73},
        {"first tabs move up", {{2, Ctl::kCtlTabs, kSixEntries}, {1, Ctl::kCtlToggle}}, {-10, 26}, 62},
        {"a picker moves up and keeps no gap", {{1, Ctl::kCtlToggle}, {2, Ctl::kCtlPattern}, {3, Ctl::kCtlSlider}},
         {0, 26, 66}, 102},
        {"5 after the font size", {{1, Ctl::kCtlFontSize}, {2, Ctl::kCtlSlider}}, {0, 31}, 67},
        {"a row without a control takes no room", {{1, Ctl::kCtlNone}, {2, Ctl::kCtlSlider}}, {0}, 36},
        // A grid is 46 high: its caption line and a row of buttons.
        {"a grid moves up 5", {{1, Ctl::kCtlChoiceGrid, kSixEntries, kIcons}, {2, Ctl::kCtlSlider}}, {-5, 51}, 87},
        {"a grid shown as a popup list does not", {{1, Ctl::kCtlChoiceGrid, kSevenEntries, kIcons},
                                                   {2, Ctl::kCtlSlider}}, {0, 36}, 72},
        {"the gradient strip keeps the usual gaps", {{1, Ctl::kCtlGradient}, {2, Ctl::kCtlSlider}}, {0, 36}, 72},
    };
    CPV3ToolSettingsPane& pane = ShowFor({});
    for (const Case& c : cases) {
        CListTool::s_aRows = c.rows;
        ASSERT_EQ(pane.SetupToolSettings(0), kErrNone);
        std::vector<float> tops;
        // Tops() gives positions in the content, so the offsets of the table are moved down by
        // Top() before the comparison.
        for (float top : c.tops)
            tops.push_back(Top() + top);
        EXPECT_EQ(Tops(), tops) << c.name;
        EXPECT_EQ(pane.Content()->Positioner().m_rHeight, Top() + c.height) << c.name;
        EXPECT_FALSE(pane.Content()->FindByID(CPV3ToolSettingsPane::kNotice)->Visible()) << c.name;
    }
}

TEST_F(ToolSettingsPaneTest, AToolWithoutSettingsShowsTheNotice)
{
    // No rows at all and a row of the hidden type have to end the same way: no controls, and the
    // notice in their place.
    for (const std::vector<SRow>& rows : {std::vector<SRow>{}, std::vector<SRow>{{100, Ctl::kCtlHidden}}}) {
        CPV3ToolSettingsPane& pane = ShowFor(rows);
        ASSERT_EQ(pane.SetupToolSettings(0), kErrNone);
        CWidget* notice = pane.Content()->FindByID(CPV3ToolSettingsPane::kNotice);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->Visible());
        EXPECT_TRUE(pane.Controls().empty());
        const CWidget::SPositioner& at = notice->Positioner();
        // The content ends 10 below the notice: a notice at 60 that is 30 high would give 100.
        EXPECT_EQ(pane.Content()->Positioner().m_rHeight, at.m_rY + at.m_rHeight + 10);
    }
}

TEST_F(ToolSettingsPaneTest, SlidersShowTheirRangesAndTabRoundTheColumn)
{
    struct Case {
        uint32_t id;
        float min, max;
        int percent;
        const char16_t* unit;
    } const cases[] = {
        {3000000052u, 0.0f, 1.0f, 1, u"%"},
        {CPV3ToolSettingsPane::kPropScale, 0.2f, 4.0f, 1, u"%"},
        {CPV3ToolSettingsPane::kPropGapSize, 0.0f, 50.0f, 0, nullptr},
    };
    std::vector<SRow> rows;
    // The cast makes 3000000052 negative, -1294967244, and the bits stay the same, so
    // ControlForSetting finds the control by the unsigned id below.
    for (const Case& c : cases)
        rows.push_back({int32_t(c.id), Ctl::kCtlSlider2});
    CPV3ToolSettingsPane& pane = ShowFor(rows);
    std::vector<CPV4Slider*> sliders;
    for (const Case& c : cases) {
        auto* slider = dynamic_cast<CPV4Slider*>(pane.ControlForSetting(c.id));
        ASSERT_NE(slider, nullptr) << c.id;
        sliders.push_back(slider);
        EXPECT_EQ(slider->Creator()->m_rMin, c.min) << c.id;
        EXPECT_EQ(slider->Creator()->m_rMax, c.max) << c.id;
        EXPECT_EQ(slider->Creator()->m_fPercent, c.percent) << c.id;
        // No unit in the table means the program's own text for pixels, not an empty unit.
        const gCString unit = c.unit ? S(c.unit) : AppString(CPV3ToolSettingsPane::kStrPixels, 2);
        EXPECT_EQ(slider->Unit(), unit) << c.id;
    }
    // The links form a ring: slider 0 has 1 as next and 2 as previous, and slider 2 leads back to
    // 0. The 3 is the number of cases above and has to change with them.
    for (size_t i = 0; i < sliders.size(); ++i) {
        EXPECT_EQ(sliders[i]->m_pNextControl, sliders[(i + 1) % 3]);
        EXPECT_EQ(sliders[i]->m_pPrevControl, sliders[(i + 2) % 3]);
    }
}

TEST_F(ToolSettingsPaneTest, AChangeGoesToTheToolAndItsOwnRepeatIsSkipped)
{
    CPV3ToolSettingsPane& pane = ShowFor({{7, Ctl::kCtlSlider2}});
    auto* slider = dynamic_cast<CPV4Slider*>(pane.ControlForSetting(7));
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Position(), 0.25f) << "the first value is the tool's";
    ChangeCounter counter;

    // The tool holds the value at 0.5 and the bus repeats what it took; the
    // slider the user moves stays where the user put it.
    ASSERT_EQ(slider->UpdateValue(0.8f, 0, nullptr), kErrNone); // where the user's drag put it
    // The report tells the panel of a value and does not move the slider itself, which is why the
    // position was set first. The tool's cap turns the 0.8 into 0.5 on the way.
    EXPECT_EQ(Report(slider, 0.8f), kErrHandled);
    ASSERT_NE(CListTool::s_pLast, nullptr);
    EXPECT_EQ(CListTool::s_pLast->m_aValues[7], 0.5f);
    EXPECT_FLOAT_EQ(slider->Position(), 0.8f);
    EXPECT_EQ(counter.m_nChanges, 1);

    // The same change from elsewhere moves the slider to what the tool took.
    CPV3ToolSettingsPane::SSetting setting{7, 0.8f};
    // Sent straight to the backbone, so no control counts as the one in use and the slider follows
    // the bus. The record is not const because the tool writes the 0.5 into it.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CPV3ToolSettingsPane::kDataSetting, &setting, sizeof setting), kErrNone);
    EXPECT_FLOAT_EQ(slider->Position(), 0.5f);
}

TEST_F(ToolSettingsPaneTest, APickerNoticeReachesTheToolAsItsIdExactly)
{
    CPV3ToolSettingsPane& pane = ShowFor({{150166, Ctl::kCtlPattern}});
    CPV2Control* picker = pane.ControlForSetting(150166);
    ASSERT_NE(picker, nullptr);
    // The picker's notices carry no value; the id itself becomes the setting. Read as a signed
    // number, 0xFF001049 is -16773047, whose size is below 2^24 (16777216), so a float holds it
    // exactly and neighbouring ids stay distinct.
    for (int id : {int(0xFF001049), int(0xFF00104A), int(0xFF00104B), int(0xFF00104C)}) {
        EXPECT_EQ(picker->Notify(id, 0), kErrHandled);
        EXPECT_EQ(CListTool::s_pLast->m_aValues[150166], float(int32_t(id)));
    }
    // The last id of the loop, 0xFF00104C, written out as a number, so the check does not rest on
    // the same cast as the code above.
    EXPECT_EQ(CListTool::s_pLast->m_aValues[150166], -16773044.0f);
    EXPECT_EQ(float(int32_t(0xFF001049)), -16773047.0f);
}

TEST_F(ToolSettingsPaneTest, APushButtonSetsItsSettingToOne)
{
    CPV3ToolSettingsPane& pane = ShowFor({{9, Ctl::kCtlButton}});
    CPV2Control* button = pane.ControlForSetting(9);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->NotifyPoint(CPV2Control::kDataClick, gCPoint{2, 2}), kErrHandled);
    EXPECT_EQ(CListTool::s_pLast->m_aValues[9], 0.5f) << "1.0, held by the tool";
    EXPECT_EQ(CListTool::s_pLast->m_aValues.count(9), 1u);
}

TEST_F(ToolSettingsPaneTest, TheControlInUseSurvivesTheRebuildItsChangeCauses)
{
    // The second list is ready before the report, as the switch happens inside it. Setting 1 is in
    // both lists, at another place, while 5 is in the first alone and 4 in the second alone.
    CListTool::s_aSwitched = {{2, Ctl::kCtlToggle}, {3, Ctl::kCtlSlider}, {1, Ctl::kCtlTabs, kSixEntries},
                              {4, Ctl::kCtlSlider}};
    CPV3ToolSettingsPane& pane = ShowFor({{1, Ctl::kCtlTabs, kSixEntries}, {5, Ctl::kCtlSlider}});
    CPV2Control* tabs = pane.ControlForSetting(1);
    ASSERT_NE(tabs, nullptr);
    // The tool switches lists and the panel rebuilds before this call returns, while the tabs' own
    // Notify is still running. Destroying the tabs in the rebuild would leave that call on a dead
    // object.
    ASSERT_EQ(Report(tabs, 2.0f), kErrHandled);
    EXPECT_EQ(pane.ControlForSetting(1), tabs) << "the same object";
    EXPECT_EQ(pane.ControlForSetting(5), nullptr);
    ASSERT_NE(pane.ControlForSetting(4), nullptr);
    // The kept control moves to its new row: a toggle and a slider above it take 26 + 10 each, so
    // it stands at 72.
    EXPECT_EQ(tabs->Widget()->Parent()->Positioner().m_rY, Top() + 72);
    EXPECT_EQ(pane.Controls().size(), 4u);
}

TEST_F(ToolSettingsPaneTest, ThePanelFollowsTheToolAndThePressureCommand)
{
    CPV3ToolSettingsPane& pane = ShowFor({{7, Ctl::kCtlSlider}});
    ASSERT_NE(pane.ControlForSetting(7), nullptr);
    // The selection alone has to rebuild the panel; no SetupToolSettings call follows.
    Select(4905); // the pencil
    EXPECT_EQ(pane.ControlForSetting(7), nullptr);
    auto* icon = dynamic_cast<CImWidget*>(pane.PresetArea()->FindByID(CPV3ToolSettingsPane::kPresetIcon));
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(PicturePixels(*icon), 20) << "the preset area shows no picture of the pencil";
    auto* weight = dynamic_cast<CPV4Slider*>(pane.ControlForSetting(CToolBase::kPropWeight));
    ASSERT_NE(weight, nullptr);
    const float before = weight->Position();
    // Leaves room for the step of 0.1, which from 0.9 ends at 1.0.
    ASSERT_LE(before, 0.9f);
    // The command goes to the application and not through the slider, so the slider moves because
    // the panel follows the tool's new weight.
    ASSERT_EQ(ZER3AVAzoride::Current()->ExecuteCommand(kCmdPressureUp, 0), kErrNone);
    EXPECT_NEAR(weight->Position(), before + 0.1f, 1e-5f);
}

TEST_F(ToolSettingsPaneTest, AnyChangeAfterAPresetNamesNoPreset)
{
    CPV3ToolSettingsPane& pane = ShowFor({{7, Ctl::kCtlSlider}});
    EXPECT_EQ(pane.PresetName(), AppString(CPV3ToolSettingsPane::kStrNoPreset));
    CPV3ToolPreset preset;
    gCFRef file(Text(m_Folders.Data() + "/Soft.pvtp"));
    ASSERT_EQ(preset.PreparePreset(&file), kErrNone);
    CBackboneTool* tool = CListTool::s_pLast;
    // The last argument is no byte count here: it carries the address of the tool the preset was
    // applied to.
    gCCmdTarget::SetUIData(int(0xFF001128), &preset, int64_t(intptr_t(tool)));
    EXPECT_EQ(pane.PresetName(), preset.Name());
    // Without this, a preset whose name equals the "no preset" text would let the last check pass
    // with nothing changed.
    EXPECT_NE(pane.PresetName(), AppString(CPV3ToolSettingsPane::kStrNoPreset));
    ASSERT_EQ(Report(pane.ControlForSetting(7), 0.1f), kErrHandled);
    EXPECT_EQ(pane.PresetName(), AppString(CPV3ToolSettingsPane::kStrNoPreset));
}

} // namespace

namespace {

TEST_F(ToolSettingsPaneTest, TheSprayShowsItsSheetsAndTakesTheShadowDialogsAnswer)
{
    // One of the program's own tools, so the rows come from it and Show() is used without
    // ShowFor().
    Select(CPV3ToolSettingsPane::kToolStickerSpray);
    CPV3ToolSettingsPane& pane = Show();
    ASSERT_FALSE(pane.Controls().empty());
    EXPECT_EQ(pane.Controls().front()->ControlType(), CPV3StickerSheetListControl::kType);
    EXPECT_NE(pane.ControlForSetting(CPV3ToolSettingsPane::kPropShadow), nullptr);
    const SShadowSettings chosen{1, 0xFF102030u, 0.25f, 12.0f, -3, 7};
    // The dialog's answer comes as an address in the size argument, with the data pointer null.
    EXPECT_EQ(pane.ProcessData(CPV3ShadowEditSetup::kDataShadowChosen, nullptr, int64_t(intptr_t(&chosen)), 1),
              kErrHandled);
    SShadowSettings now;
    // Read back from the backbone and not from the pane, so the check shows that the answer was
    // passed on.
    ASSERT_EQ(gCCmdTarget::GetBackboneData(CPV3ToolSettingsPane::kDataShadow, &now, sizeof now), kErrNone);
    EXPECT_EQ(now.nColour, chosen.nColour);
    EXPECT_EQ(now.rBlur, chosen.rBlur);
    EXPECT_EQ(now.nOffsetX, chosen.nOffsetX);
    EXPECT_EQ(now.nOffsetY, chosen.nOffsetY);
}

} // namespace

namespace {

using CPVGradient = CGradientManager::CPVGradient;

// A gradient from red to blue, opaque.
CPVGradient RedToBlue()
{
    CPVGradient gradient;
    for (const auto& [at, r, b] : {std::tuple{0.0f, 1.0f, 0.0f}, std::tuple{1.0f, 0.0f, 1.0f}}) {
        CGradientManager::CPVGradientPoint point;
        point.m_rPosition = at;
        point.m_nColourType = CGradientManager::CPVGradientPoint::kOwnColour;
        point.m_aColour[0] = r, point.m_aColour[1] = 0, point.m_aColour[2] = b;
        gradient.m_aColourPoints.AddKey(point);
    }
    // Opacity has its own points beside the colours. Both ends are 1, which gives the strip's
    // pixels the alpha 0xFF the test expects.
    for (const float at : {0.0f, 1.0f}) {
        CGradientManager::CPVAlphaPoint point;
        point.m_rPosition = at;
        point.m_rOpacity = 1;
        gradient.m_aAlphaPoints.AddKey(point);
    }
    return gradient;
}

// The strip's pixel as shown.
uint32_t StripPixel(CPV4GradientControl& control, int32_t x, int32_t y)
{
    auto* strip = dynamic_cast<CImWidget*>(control.Widget()->FindByID(CPV4GradientControl::kStrip));
    // A failure gives 0, which also reads as a transparent pixel. The corner check alone could not
    // tell them apart; the checks for red and blue before it can.
    if (!strip || strip->DecompressImage() != kErrNone || !strip->Image())
        return 0;
    CImNav nav(strip->Image());
    // Four bytes a pixel, and x and y are not checked, so the caller keeps them inside the image.
    return nav.m_fLocked ? *reinterpret_cast<const uint32_t*>(nav.RowAddress(y) + 4 * x) : 0;
}

} // namespace

// The fill tool switched to its gradient in the panel: the strip shows the
// current gradient, reversed with the fill's setting, and opens the editor.
TEST_F(ToolSettingsPaneTest, TheFillsGradientStripShowsTheCurrentGradientAndOpensTheEditor)
{
    using P = CPV3ToolSettingsPane;
    Select(P::kToolFill);
    CPV3ToolSettingsPane& pane = Show();
    EXPECT_EQ(pane.ControlForSetting(P::kPropGradient), nullptr) << "a flood fill shows no gradient";
    CPV2Control* modes = pane.ControlForSetting(P::kPropFillMode);
    ASSERT_NE(modes, nullptr) << "the fill's modes show as tabs";
    // This is the program's fill tool, not CListTool, so the mode arrives uncapped. The rebuild it
    // causes makes the gradient's controls, which are therefore looked up afterwards.
    ASSERT_EQ(Report(modes, P::kFillModeGradient), kErrHandled);
    auto* control = dynamic_cast<CPV4GradientControl*>(pane.ControlForSetting(P::kPropGradient));
    ASSERT_NE(control, nullptr);
    auto* shapes = dynamic_cast<CPV5GridControl*>(pane.ControlForSetting(150151u));
    ASSERT_NE(shapes, nullptr) << "the gradient's shapes show as a grid";
    EXPECT_EQ(shapes->ButtonCount(), 5);

    const CPVGradient chosen = RedToBlue();
    // The message takes the address of a pointer to the gradient, hence this extra variable. The
    // gradient itself lives to the end of the test.
    const CPVGradient* current = &chosen;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CGradientManager::kIdCurrentGradient, &current, sizeof current), kErrNone);
    CWidget* strip = control->Widget()->FindByID(CPV4GradientControl::kStrip);
    // The middle row keeps the two end pixels clear of the rounded corners.
    const int32_t right = strip->Width() - 1, middle = strip->Height() / 2;
    EXPECT_EQ(StripPixel(*control, 0, middle), 0xFFFF0000u);
    EXPECT_EQ(StripPixel(*control, right, middle), 0xFF0000FFu);
    EXPECT_EQ(StripPixel(*control, 0, 0) >> 24, 0u) << "the frame rounds the strip's corners";

    ASSERT_EQ(Report(pane.ControlForSetting(P::kPropReverse), 1.0f), kErrHandled);
    EXPECT_EQ(StripPixel(*control, 0, middle), 0xFF0000FFu) << "reversed with the fill";
    EXPECT_EQ(StripPixel(*control, right, middle), 0xFFFF0000u);

    // A click through the window, not a Notify on the control, so the way from the window to the
    // strip is tested too.
    ClickInWindow(Desktop(), pane.PaletteWindow(), MiddleOfWidget(strip, pane.PaletteWindow()));
    const CUIPanel* editor = ZER3AVAzoride::Current()->GetPanel(150250, nullptr, 0, nullptr);
    ASSERT_NE(editor, nullptr) << "a click on the strip opened no gradient editor";
    EXPECT_TRUE(editor->Visible());
}

// The title bar's Send to: the friend chosen gets the current tool's
// settings through the collaboration module's asset request (friend, kind,
// tool type: three 32-bit numbers).
TEST_F(ToolSettingsPaneTest, SendToAFriendAsksForTheCurrentToolsSettings)
{
    struct SSent {
        int32_t nItem;
        uint32_t nKind;
        int32_t nTool;
    };
    class Asks : public CPV3UIBaseObject {
    public:
        int ProcessData(int id, const void* data, int64_t size, int set) override
        {
            // The size has to match exactly, 12 bytes, before the data is read as an SSent.
            if (id == int(CPV3ToolSettingsPane::kDataSendAsset) && set && data && size == int64_t(sizeof(SSent)))
                m_aSent.push_back(*static_cast<const SSent*>(data));
            return kErrNone;
        }
        using CPV3UIBaseObject::ProcessData;
        std::vector<SSent> m_aSent;
    } asks;
    constexpr int32_t kAda = 7;
    // The list is shared by the whole program, so it is emptied before Ada is added, which makes
    // her the one friend to choose, and emptied again at the end.
    CTextList* friends = CTextList::CreateSharedFromRes(int32_t(FriendsMenu::kFriendsMenu));
    ASSERT_NE(friends, nullptr);
    (void)friends->Clear();
    (void)friends->Add(S(u"Ada"), kAda);
    CPV3ToolSettingsPane& pane = ShowFor({{7, Ctl::kCtlSlider}});
    CWidget* button = pane.Titlebar() ? pane.Titlebar()->FindByID(CPV5Pane::kMenuButtonID) : nullptr;
    ASSERT_NE(button, nullptr);
    // The choice is queued before the click because the menu opens and takes its answer while the
    // click is being handled.
    Desktop().QueuePopupChoice(uint32_t(kAda), FriendsMenu::kFriendsMenu);
    ClickInWindow(Desktop(), pane.PaletteWindow(), MiddleOfWidget(button, pane.PaletteWindow()));
    // Checked first because back() on an empty list is undefined. The menu recorded last is the
    // title bar's own, though the choice was queued for the friends' menu.
    ASSERT_FALSE(Desktop().PopupMenus().empty());
    EXPECT_EQ(Desktop().PopupMenus().back().menuID, uint32_t(CPV3ToolSettingsPane::kTitlebarMenu));
    ASSERT_EQ(asks.m_aSent.size(), 1u) << "choosing the friend asked for nothing";
    EXPECT_EQ(asks.m_aSent[0].nItem, kAda);
    EXPECT_EQ(asks.m_aSent[0].nKind, CPV3ToolSettingsPane::kKindTool);
    EXPECT_EQ(asks.m_aSent[0].nTool, kListToolType);
    (void)friends->Clear();
}
