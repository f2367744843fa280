// The pattern picker: its layouts, its default title, the notices its
// clicks and menu items send, and the samples it shows.
#include "collections/CPV4PatternPicker.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include <utility>
#include <vector>

namespace {

// Make gives this id to both PlaceWidgets and SetupRoot. The notices expected below carry it back
// as their size argument, so a wrong value there means the picker lost its own id.
constexpr int32_t kPickerID = 150866;

// Hears what the picker tells its owner.
class PickerOwner : public gCCmdTarget {
public:
    // The sender comes in as data and is kept only to compare addresses; it is not read through.
    // The using line below keeps the base class's other ProcessData overloads visible, which this
    // override would otherwise hide.
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        m_aNotices.push_back({id, size});
        m_pSender = data;
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    // Id and size of the notices in order of arrival. Nothing here empties the list, so a test
    // that checks one step must clear it first.
    std::vector<std::pair<int, int64_t>> m_aNotices;
    const void* m_pSender = nullptr;
};

class PatternPickerTest : public UiAppTest {
protected:
    // A picker of the record in a root of that size.
    CPV4PatternPicker& Make(CPV4PatternPickerData data, float width, float height)
    {
        // EXPECT is used here because ASSERT cannot return from a function with a result. The
        // record travels to SetupRoot as an integer holding its address, and data is a parameter
        // of this call, so that address must not be used after Make has returned.
        CWidget* root = CPV4PatternPicker::PlaceWidgets(&m_Parent, kPickerID, 0, 0, width, height);
        EXPECT_NE(root, nullptr);
        // The assignment destroys the picker of an earlier Make, so references returned before are
        // dead from here on.
        m_pPicker = std::make_unique<CPV4PatternPicker>();
        EXPECT_EQ(m_pPicker->SetupRoot(root, &m_Owner, int64_t(intptr_t(&data)), kPickerID), kErrNone);
        return *m_pPicker;
    }
    // Members are destroyed in reverse order: the picker goes first, while its owner and the
    // parent of its widgets still exist.
    CWidget m_Parent;
    PickerOwner m_Owner;
    std::unique_ptr<CPV4PatternPicker> m_pPicker;
};

} // namespace

TEST_F(PatternPickerTest, TheLayoutSizesTheImageAndPlacesTheTitle)
{
    // In the compact rows the title starts 11 after the image: 50 + 11 = 61 and 64 + 11 = 75. In
    // the wide row 300 - 22 - 262 leaves 16 for the arrow. The -1 is a filler, as a hidden title's
    // place is not compared.
    struct Case {
        int compact;
        float width, height;
        int imageWidth;
        int titleShown;
        int titleX;
    } const cases[] = {
        {1, 200, 30, 50, 1, 61},  // never narrower than 50
        {1, 200, 64, 64, 1, 75},  // square
        {0, 300, 40, 262, 0, -1}, // the root less the arrow and 22
    };
    for (const Case& c : cases) {
        CPV4PatternPickerData data(0, 0);
        data.m_fCompact = c.compact;
        CPV4PatternPicker& picker = Make(data, c.width, c.height);
        ASSERT_NE(picker.ImageWidget(), nullptr);
        EXPECT_EQ(picker.ImageWidget()->Width(), c.imageWidth) << c.compact << " " << c.height;
        EXPECT_EQ(picker.TitleLabel()->Visible(), c.titleShown) << c.compact;
        if (c.titleShown)
            EXPECT_EQ(picker.TitleLabel()->Rect().left, c.titleX) << c.height;
    }
}

TEST_F(PatternPickerTest, AnEmptyTitleShowsTheDefault)
{
    CPV4PatternPickerData data(0, 0);
    data.m_sInitialTitle = Text("Weave");
    CPV4PatternPicker& picker = Make(data, 200, 30);
    EXPECT_EQ(picker.TitleLabel()->String().Utf8(), "Weave");
    // The record named no default title, so clearing "Weave" brings up the built-in "None". The
    // second picker below has a default of its own and no initial title, and shows that default
    // straight from setup.
    ASSERT_EQ(picker.SetTitle(gCString(), 0), kErrNone);
    EXPECT_EQ(picker.TitleLabel()->String().Utf8(), "None");
    CPV4PatternPickerData own(0, 0);
    own.m_sDefaultTitle = Text("Canvas Presets...");
    EXPECT_EQ(Make(own, 200, 30).TitleLabel()->String().Utf8(), "Canvas Presets...");
}

// Without a menu a click only tells the owner; with one, only the items of
// the picker's two menus become notices.
TEST_F(PatternPickerTest, ClicksAndMenuItemsBecomeNotices)
{
    CPV4PatternPicker& plain = Make(CPV4PatternPickerData(0, 0), 200, 30);
    ASSERT_NE(plain.Button(), nullptr);
    // The click is handed straight to the picker with its button as the sender. The owner must
    // hear the picker as sender instead, together with the picker's id.
    plain.ProcessData(CPV2Control::kDataClick, plain.Button(), 0, 1);
    ASSERT_EQ(m_Owner.m_aNotices.size(), 1u);
    EXPECT_EQ(m_Owner.m_aNotices[0], (std::pair<int, int64_t>{CPV4PatternPicker::kDataClicked, kPickerID}));
    EXPECT_EQ(m_Owner.m_pSender, &plain);

    // The 1 asks for a menu. This call also destroys the first picker, so plain must not be used
    // below.
    CPV4PatternPicker& menu = Make(CPV4PatternPickerData(1, 0), 200, 30);
    struct Case {
        int64_t menu, item;
        int notice; // 0: none
    } const cases[] = {
        {CPV4PatternPicker::kMenu, CPV4PatternPicker::kItemLoad, CPV4PatternPicker::kDataLoad},
        {CPV4PatternPicker::kMenu, CPV4PatternPicker::kItemChoose, CPV4PatternPicker::kDataChoose},
        {CPV4PatternPicker::kMenuVariant, CPV4PatternPicker::kItemClear, CPV4PatternPicker::kDataClear},
        {CPV4PatternPicker::kMenu, 124500, 0},
        {100027, CPV4PatternPicker::kItemLoad, 0},
    };
    // The last two rows each get one half wrong: an unknown item in the right menu, then a known
    // item in a foreign menu. Both are still answered with kErrHandled, but the owner hears
    // nothing.
    for (const Case& c : cases) {
        m_Owner.m_aNotices.clear();
        EXPECT_EQ(menu.ProcessLocalData(CPV2Control::kDataMenuChoice, reinterpret_cast<const void*>(intptr_t(c.menu)),
                                        c.item, 1),
                  kErrHandled);
        if (c.notice)
            EXPECT_EQ(m_Owner.m_aNotices, (std::vector<std::pair<int, int64_t>>{{c.notice, kPickerID}})) << c.item;
        else
            EXPECT_TRUE(m_Owner.m_aNotices.empty()) << c.menu << " " << c.item;
    }
}

TEST_F(PatternPickerTest, ImagesAreCopiedToTheWidgetAndTiledIntoSamples)
{
    CPV4PatternPicker& picker = Make(CPV4PatternPickerData(0, 0), 200, 30);
    auto* widget = dynamic_cast<CImWidget*>(picker.ImageWidget());
    ASSERT_NE(widget, nullptr);
    CImage8 grain(2, 2);
    {
        CImNav8 nav(&grain);
        nav.Row(0)[0] = 10, nav.Row(0)[1] = 20, nav.Row(1)[0] = 30, nav.Row(1)[1] = 40;
    }
    // Five is not a multiple of the grain's two, so the last row and column hold a tile that is
    // cut off.
    CImage sample(5, 5);
    ASSERT_EQ(CPV4PatternPicker::TileSample(sample, &grain), kErrNone);
    ASSERT_EQ(picker.SetImage(&sample, 0), kErrNone);
    ASSERT_NE(widget->Image(), nullptr);
    // Another address shows that the widget holds its own copy, and the next check that this copy
    // has the widget's width, not the sample's 5.
    EXPECT_NE(widget->Image(), &sample);
    EXPECT_EQ(widget->Image()->Width(), widget->Width());
    {
        CImNav tiled(&sample);
        // Row 3 and column 3 both leave 1 when divided by 2, which gives the grain value 40, or
        // 0x28 in each colour channel with full alpha. Row 2, column 1 below falls on grain (0,
        // 1): 20, or 0x14.
        EXPECT_EQ(tiled.Row(3)[3].m_nValue, 0xFF282828u); // grain (1, 1) again
        EXPECT_EQ(tiled.Row(2)[1].m_nValue, 0xFF141414u);
    }
    // A refused null image must leave the earlier one in place, down to the same pointer.
    const CImage* shown = widget->Image();
    EXPECT_EQ(picker.SetImage(nullptr, 0), kErrBadParam);
    EXPECT_EQ(widget->Image(), shown);
    // Without a source the sample is white.
    ASSERT_EQ(CPV4PatternPicker::TileSample(sample, nullptr), kErrNone);
    // Pixel (4, 4) held grain (0, 0), the value 10, after the first tiling, so white here proves
    // that the old samples were overwritten.
    CImNav white(&sample);
    EXPECT_EQ(white.Row(4)[4].m_nValue, 0xFFFFFFFFu);
}
