// The sticker spray's sheet setting: what its label reads for a value, and
// how a sheet chosen from the library's popup becomes the setting's value.
#include "app/AppStrings.h"
#include "collections/CPV3ResourceCollection.h"
#include "panels/CPV3StickerPane.h"
#include "panels/CPV3StickerSheetListControl.h"
#include "stickers/CStickerGun.h"
#include "support/TestStrings.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "widgets/CRoRectWidget.h"
#include "panels/StickerLibraryApp.h"
#include <algorithm>
#include <vector>

namespace {

// The owner of the control: the values it was told of.
class ValueOwner : public gCCmdTarget {
public:
    // The new value arrives as the address of a float carried in an integer. It is read during the
    // call and cut to a whole number; other messages, and a zero address, are accepted without
    // being recorded.
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id == CPV2Control::kDataValueChanged && value)
            m_aValues.push_back(int32_t(*reinterpret_cast<const float*>(intptr_t(value))));
        return kErrNone;
    }
    std::vector<int32_t> m_aValues;
};

class StickerSheetListTest : public StickerLibraryApp {
protected:
    void SetUp() override
    {
        // The sheets have to be on disk before Start. Blue holds one sticker and Red two.
        WriteSheet("Blue.pvsk", {0xFF1848E0u});
        WriteSheet("Red.pvsk", {0xFFE01818u, 0xFFE0E018u});
        ASSERT_NO_FATAL_FAILURE(Start());
        m_pWidget.reset(CRoRectWidget::CreateFromRes(int(CPV3StickerSheetListControl::kWidgetID), nullptr, nullptr, 1));
        ASSERT_NE(m_pWidget, nullptr);
        ASSERT_EQ(m_Control.SetupRoot(m_pWidget.get(), &m_Owner, 0, int32_t(CPV3StickerSheetListControl::kWidgetID)),
                  kErrNone);
    }
    void TearDown() override
    {
        // The control goes before the widget it was set up on, and both go before the application
        // quits. m_Control refers to nothing after this line.
        m_pControl.reset();
        m_pWidget.reset();
        StickerLibraryApp::TearDown();
    }
    gCString Shown() const { return m_Control.Label() ? m_Control.Label()->String() : gCString(); }
    static gCString Reads(const char16_t* name) { return AppString(CPV3StickerSheetListControl::kStrSheet) + S(u": ") + S(name); }
    // The index is looked up by file name because the shipped sheets share the library, so no
    // fixed number can be assumed. A file not found gives -2, which cannot be mistaken for the -1
    // that stands for the spray's own sheet.
    int32_t LibraryIndex(const char* file)
    {
        CStickerManager* manager = CStickerManager::Current();
        for (int32_t i = 0; i < manager->LibraryCount(); ++i)
            if (manager->LibrarySheet(i)->FileName().Utf8() == file)
                return i;
        return -2;
    }

    ValueOwner m_Owner;
    std::unique_ptr<CRoRectWidget> m_pWidget;
    std::unique_ptr<CPV3StickerSheetListControl> m_pControl = std::make_unique<CPV3StickerSheetListControl>();
    // Bound to the object m_pControl owns, so it must stay declared after it: members are
    // initialised in the order of declaration.
    CPV3StickerSheetListControl& m_Control = *m_pControl;
};

} // namespace

TEST_F(StickerSheetListTest, TheLabelNamesTheSheetOfTheValue)
{
    // Without this check a missing sheet would put -2 into the table below and the failure would
    // look like a wrong label.
    ASSERT_GE(LibraryIndex("Red.pvsk"), 0);
    EXPECT_EQ(m_Control.ControlType(), CPV3StickerSheetListControl::kType);
    // The 0.4 added to Blue's index checks that a fraction still reads as that sheet: an index of
    // 3 would arrive as 3.4 and count as 3.
    const struct {
        float value;
        const char16_t* reads;
    } cases[] = {
        {float(LibraryIndex("Red.pvsk")), u"Red"},
        {float(LibraryIndex("Blue.pvsk")) + 0.4f, u"Blue"},
        {-1.0f, u""},   // the spray has no sheet of its own yet
        {500.0f, u""},  // past the library
    };
    for (const auto& c : cases) {
        // The control is handed the address of the value, so it needs a variable that lives
        // through the call.
        float value = c.value;
        (void)m_Control.ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&value)), 1);
        EXPECT_EQ(Shown(), Reads(c.reads)) << c.value;
    }
    (void)m_Control.UpdateValue(0, 0, S(u"Given"));
    EXPECT_EQ(Shown(), Reads(u"Given")) << "a name given wins";
}

TEST_F(StickerSheetListTest, MinusOneShowsTheSprayOwnSheetMadeFromAPicture)
{
    // Tools ▸ Sticker Spray.
    ASSERT_EQ(ZER3AVAzoride::Current()->ExecuteCommand(3001000066u, 0, nullptr, ECommandOrigin::kUser), kErrNone);
    // The cast also proves that the command made the spray the current tool.
    auto* spray = dynamic_cast<CStickerGun*>(m_App.Backbone()->CurrentTool());
    ASSERT_NE(spray, nullptr);
    // The name is given to the tool alone. The update that follows passes an empty one, so the
    // label has to get "Leaf" from the spray.
    ASSERT_EQ(spray->SetBitmapHead(stickerkit::Grey(8, 8, 200), S(u"Leaf")), kErrNone);
    (void)m_Control.UpdateValue(CPV3StickerSheetListControl::kBitmapSheet, 0, gCString());
    EXPECT_EQ(Shown(), Reads(u"Leaf"));
}

TEST_F(StickerSheetListTest, ASheetChosenInThePopupIsShownAndItsLibraryIndexGoesToTheOwner)
{
    // With the browser up, the popup's categories are the browser's.
    auto* browser = dynamic_cast<CPV3StickerPane*>(
        ZER3AVAzoride::Current()->GetPanel(CPV3StickerPane::kPanelID, nullptr, 1, nullptr));
    ASSERT_NE(browser, nullptr);
    CPV3ResourceCollection* collection = browser->Collection();
    ASSERT_NE(collection, nullptr);
    // The menu only points to this list, so the list is declared first and outlives it.
    CTextList list;
    CPV3MenuInfo menu;
    menu.m_pTextList = &list;
    ASSERT_EQ(collection->GenerateCollectionMenu(menu), kErrNone);
    // The shipped categories come too: the test's sheets are in Shapes.
    const auto found = std::find_if(menu.m_aSubmenus.begin(), menu.m_aSubmenus.end(),
                                    [](const CPV3MenuInfo& submenu) { return submenu.m_sTitle == S(u"Shapes"); });
    ASSERT_NE(found, menu.m_aSubmenus.end());
    const CPV3MenuInfo& shapes = *found;
    // Item IDs are not positions in the list, hence the lookup. The text is checked next, so that
    // the ID sent to the control is known to mean Red.
    const int32_t red = shapes.m_pTextList->IndexForItemWithID(CPV3ResourceCollection::kFirstItemID + 1);
    ASSERT_EQ(shapes.m_pTextList->Text(red), S(u"Red"));

    (void)m_Control.ProcessData(CPV2Control::kDataMenuChoice, reinterpret_cast<const void*>(intptr_t(shapes.m_nMenuID)),
                                CPV3ResourceCollection::kFirstItemID + 1, 1);
    EXPECT_EQ(Shown(), Reads(u"Red"));
    // One choice makes one report, and it carries the library index, not the menu's item ID.
    EXPECT_EQ(m_Owner.m_aValues, std::vector<int32_t>{LibraryIndex("Red.pvsk")});

    // A choice in the list's own menu changes nothing.
    (void)m_Control.HandlePopupSelection(CPV3StickerSheetListControl::kMenuList, CPV3ResourceCollection::kFirstItemID);
    // The one value is still that of the choice of Red above.
    EXPECT_EQ(m_Owner.m_aValues.size(), 1u);
}
