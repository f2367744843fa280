// The documents panel: its rows follow the open paintings, clicks activate
// and close them, and the title-bar menu lists the paintings and commands.
#include "UiAppTest.h"
#include "app/AppStrings.h"
#include "raster/CLayerMix.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV5DocumentsPane.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <memory>

namespace {

// Exercises the documents panel without docking it or building its window: the fixture makes a
// bare content tree, hands it to the pane and lets the tests call the pane directly. Paintings are
// opened or renamed through the document manager, which leaves the rows as they were until the
// test sends the pane a change message or calls for an update. Results are then read back from the
// row widgets, the filled menu, the manager's active document or the recorded commands. The
// content tree and the pane are shared state within a test, so the rows must be taken down while
// the application still runs.
class DocumentsPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        m_Content.SetSize(240, 400, 0);
        // The clip and the list get their ids and their places in the tree before FindListWidgets
        // runs, because that call is handed nothing but the content.
        auto clip = std::make_unique<CWidget>();
        clip->SetResourceID(CPV5DocumentsPane::kClip);
        clip->SetSize(240, 400, 0);
        auto list = std::make_unique<CWidget>();
        list->SetResourceID(CPV5DocumentsPane::kList);
        // The list starts with no height; the pane gives it one when it lays out the rows.
        list->SetSize(240, 0, 0);
        // release() gives the child up to its parent, so the fixture keeps no pointer to delete.
        // The tree goes down again through DestroyChildren in TearDown.
        ASSERT_EQ(clip->AddChild(list.release(), 0), kErrNone);
        ASSERT_EQ(m_Content.AddChild(clip.release(), 0), kErrNone);
        ASSERT_EQ(m_Pane.FindListWidgets(&m_Content), kErrNone);
    }
    void TearDown() override
    {
        // The rows go with the content before the application does.
        m_Content.DestroyChildren();
        UiAppTest::TearDown();
    }
    // Reads the names from the row widgets in the pane's order, not from the documents, so a
    // missed refresh shows up as an old name or a leftover row.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (CWidget* row : m_Pane.Rows())
            names.push_back(row->ResourceName().Utf8());
        return names;
    }
    // The match is exact, case included, and gives null when no row has the name. The pointer
    // should be fetched again after an update, which may drop the row.
    CWidget* RowNamed(const std::string& name) const
    {
        for (CWidget* row : m_Pane.Rows())
            if (row->ResourceName().Utf8() == name)
                return row;
        return nullptr;
    }
    // The title-bar menu's texts and its disabled and ticked ids.
    struct SMenu {
        std::vector<std::string> texts;
        std::vector<int32_t> disabled, ticked;
    };
    // Fills the menu without opening it. The collapsed state set here stays on the pane after the
    // call.
    SMenu Menu(int collapsed)
    {
        m_Pane.SetCollapsed(collapsed);
        CTextList list;
        CPV3MenuInfo info;
        EXPECT_EQ(m_Pane.FillTitlebarMenu(list, info, m_pManager ? NamesOfList() : gCArray<gCString>()), kErrNone);
        SMenu menu{{}, info.m_aDisabled, info.m_aTicked};
        // Separators are told apart by their id and written as "-", so one list of strings can
        // check both the texts and the grouping.
        for (int32_t i = 0; i < list.GetCount(); ++i)
            menu.texts.push_back(list.ID(i) == int32_t(CPV5DocumentsPane::kSeparatorItem) ? "-"
                                                                                         : list.GetTextByIndex(i).Utf8());
        return menu;
    }
    // Names come in the manager's order, not in the sorted order of the rows; the menu tests
    // expect them listed that way.
    gCArray<gCString> NamesOfList() const
    {
        gCArray<gCString> names;
        for (int32_t i = 0; i < m_pManager->DocumentCount(); ++i)
            names.Add(m_pManager->DocumentAt(i)->Info().m_sName);
        return names;
    }
    static std::string Text(uint32_t id) { return AppString(id).Utf8(); }

    CWidget m_Content;
    CPV5DocumentsPane m_Pane;
};

} // namespace

TEST_F(DocumentsPaneTest, OneRowPerDocumentWithTheCloseButtonHiddenForOne) {
    OpenDocuments({"Sea"});
    // No update is asked for here: preparing to show must build the rows by itself.
    ASSERT_EQ(m_Pane.PrepareForShow(0, 0, 0), kErrNone);
    ASSERT_EQ(RowNames(), std::vector<std::string>{"Sea"});
    EXPECT_EQ(m_Pane.Rows()[0]->FindByID(CPV5DocumentsPane::kRowClose)->Visible(), 0);
    // User data word 0 of a row holds its document's ID, which ties the row to the painting even
    // when the name changes.
    EXPECT_EQ(m_Pane.Rows()[0]->GetUserData(0), m_pManager->ActiveDocument()->ID());

    // Two more paintings open in front of it.
    for (const char* name : {"Moon", "apple"}) {
        // A new painting becomes the active one, which is why the next line can name it through
        // ActiveDocument.
        ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
        m_pManager->ActiveDocument()->Info().m_sName.CopyStringUtf8(name);
    }
    // The newer paintings stand in front, so the manager's order is apple 0, Moon 1, Sea 2, and
    // index 2 makes Sea active again.
    ASSERT_EQ(m_pManager->SetActiveDocument(2, 0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessLocalData(CPV5DocumentsPane::kDataDocumentsChanged, nullptr, 0, 1), kErrNone);
    // Rows in case-blind order of their names, each one below the other.
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"apple", "Moon", "Sea"}));
    // The first row sits at 0 and each next one starts a unit below the last. Rows of height h
    // thus have their tops at 0, h + 1 and 2(h + 1).
    int y = 0;
    for (CWidget* row : m_Pane.Rows()) {
        EXPECT_EQ(row->Rect().top, y);
        y += row->Height() + 1;
        EXPECT_EQ(row->FindByID(CPV5DocumentsPane::kRowClose)->Visible(), 1);
        // Only the active painting's row is highlighted.
        EXPECT_EQ(row->EffectBetween(1)->Opacity(), row->ResourceName().Utf8() == "Sea" ? 255 : 0);
    }
    // The gap after the last row counts too: three rows of height h make a list of 3(h + 1).
    EXPECT_EQ(m_Pane.ListWidget()->Height(), y);
}

TEST_F(DocumentsPaneTest, NumbersInNamesOrderTheRowsByTheirValue) {
    // Runs of digits compare as numbers, so 2 comes before 10 where plain text order would put
    // "10" first. 007 equals 7, and then the shorter "Sketch 007" goes before "Sketch 7a". Case is
    // ignored, and a name that is the beginning of another goes first.
    OpenDocuments({"Untitled-10", "untitled-2", "Untitled", "Untitled-2b", "Sketch 007", "Sketch 7a"});
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Sketch 007", "Sketch 7a", "Untitled", "untitled-2",
                                                    "Untitled-2b", "Untitled-10"}));
}

TEST_F(DocumentsPaneTest, ClosedDocumentsLoseTheirRowsAndRenamedOnesKeepTheirPlace) {
    OpenDocuments({"Sea", "apple", "Moon"});
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
    // Sea is closed by this message, but its row goes when the pane is told on the next line.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001219), nullptr, 0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessLocalData(CPV5DocumentsPane::kDataDocumentsChanged, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"apple", "Moon"}));

    CDocument* active = m_pManager->ActiveDocument();
    // The expected names are worked out from whichever painting is active now, so the test does
    // not depend on which one the manager picks after the close.
    std::vector<std::string> renamed = RowNames();
    for (std::string& name : renamed)
        if (name == active->Info().m_sName.Utf8())
            name = "Zebra";
    // Writing the name into the document tells the pane nothing; the details message that follows
    // makes it refresh the label and the row's resource name.
    active->Info().m_sName.CopyStringUtf8("Zebra");
    ASSERT_EQ(m_Pane.ProcessLocalData(CPV5DocumentsPane::kDataDetailsChanged, nullptr, 0, 1), kErrNone);
    // The row keeps its place and shows the new name.
    EXPECT_EQ(RowNames(), renamed);
    CWidget* row = RowNamed("Zebra");
    ASSERT_NE(row, nullptr);
    auto* label = dynamic_cast<CTxWidget*>(row->FindByID(CPV5DocumentsPane::kRowName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->String().Utf8(), "Zebra");
    // An ID that belongs to no open painting is refused with an error.
    EXPECT_EQ(m_Pane.UpdateNameOfDocumentWithID(987654, nullptr, 0), kErrBadParam);
}

TEST_F(DocumentsPaneTest, ClicksActivateAndCloseTheirDocument) {
    OpenDocuments({"Sea", "Moon"});
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
    CWidget* moon = RowNamed("Moon");
    ASSERT_NE(moon, nullptr);
    // The ID is copied before the click, so the check afterwards does not need the row to be still
    // there.
    const uint64_t moonID = moon->GetUserData(0);
    ASSERT_EQ(m_Pane.RowButtonClicked(CPV5DocumentsPane::kRowName, moon->FindByID(CPV5DocumentsPane::kRowName)),
              kErrNone);
    EXPECT_EQ(m_pManager->ActiveDocument()->ID(), moonID);
    // Activating goes straight to the manager; no command passes through the command host.
    EXPECT_TRUE(m_Commands.m_aCommands.empty());

    // The close button makes its painting active and closes it through "File Close".
    CWidget* sea = RowNamed("Sea");
    ASSERT_EQ(m_Pane.RowButtonClicked(CPV5DocumentsPane::kRowClose, sea->FindByID(CPV5DocumentsPane::kRowClose)),
              kErrNone);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_sName.Utf8(), "Sea");
    EXPECT_EQ(m_Commands.m_aCommands, std::vector<uint32_t>{cidPV3Commands::kCmdFileClose});
}

TEST_F(DocumentsPaneTest, ARowClosedDuringItsOwnClickOutlivesTheClick) {
    OpenDocuments({"Sea", "Moon"});
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
    // The close command closes at once and the panel hears of it at once.
    class ClosingHost : public CUICommandHost {
    public:
        explicit ClosingHost(CPV5DocumentsPane& pane) : m_rPane(pane) {}
        // Closes the painting and updates the pane while RowButtonClicked is still running, so the
        // row is dropped from the list inside the handler of its own button.
        int ExecuteCommand(uint32_t, void*, void*) override
        {
            gCCmdTarget::SetBackboneData(int(0xFF001219), nullptr, 0);
            return m_rPane.ProcessLocalData(CPV5DocumentsPane::kDataDocumentsChanged, nullptr, 0, 1);
        }
        CPV5DocumentsPane& m_rPane;
    } host(m_Pane);
    CUICommandHost::Install(&host);
    // The button is looked up before the click, since afterwards RowNamed no longer finds Sea.
    CWidget* close = RowNamed("Sea")->FindByID(CPV5DocumentsPane::kRowClose);
    EXPECT_EQ(m_Pane.RowButtonClicked(CPV5DocumentsPane::kRowClose, close), kErrNone);
    // Still a widget here (the sanitizer would see a freed one).
    EXPECT_EQ(close->ResourceID(), CPV5DocumentsPane::kRowClose);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Moon"});
    // The row is promised to last through the click and no longer, so the button is not touched
    // after this update.
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
}

TEST_F(DocumentsPaneTest, TitlebarMenuWithOneTwoAndTwelveDocuments) {
    const std::vector<std::string> commands{Text(3001000002), "-", Text(3001000004), Text(3001000005), "-",
                                            Text(3001000012), "-", Text(3001000359), Text(3001000360)};
    // The order matters because whole vectors are compared. The casts match the signed ids of the
    // menu: 3001000359 does not fit in 32 signed bits and becomes -1293966937 on both sides.
    const std::vector<int32_t> offForOne{int32_t(3001000359), int32_t(3001000360), int32_t(3001000012)};

    OpenDocuments({"Only"});
    SMenu menu = Menu(0);
    EXPECT_EQ(menu.texts, commands);
    EXPECT_EQ(menu.disabled, offForOne);
    // Collapsed, the menu puts the paintings above the commands: the first name, a separator, then
    // the other names and one more separator if there are others.
    menu = Menu(1);
    std::vector<std::string> expected{"Only", "-"};
    expected.insert(expected.end(), commands.begin(), commands.end());
    EXPECT_EQ(menu.texts, expected);
    // Listed paintings have ids counted from 100, so the first one is ticked as 100.
    EXPECT_EQ(menu.ticked, std::vector<int32_t>{100});

    OpenDocuments({"A", "B"});
    menu = Menu(1);
    expected = {"A", "-", "B", "-"};
    expected.insert(expected.end(), commands.begin(), commands.end());
    EXPECT_EQ(menu.texts, expected);
    EXPECT_TRUE(menu.disabled.empty());

    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("P" + std::to_string(i));
    OpenDocuments(twelve);
    menu = Menu(1);
    expected = {"P1", "-"};
    // Ten names are listed at most: P1 above the separator and P2 to P10 below it. The other two
    // are given as a count, 12 - 10 = 2.
    for (int i = 2; i <= 10; ++i)
        expected.push_back("P" + std::to_string(i));
    // The text has two forms: index 1 serves a count of two here, index 0 a count of one in the
    // test of eleven. The '@' in it is where the number goes.
    std::string more = AppString(CPV5DocumentsPane::kMoreDocumentsItem, 1).Utf8();
    more.replace(more.find('@'), 1, "2");
    expected.push_back(more);
    expected.push_back("-");
    expected.insert(expected.end(), commands.begin(), commands.end());
    EXPECT_EQ(menu.texts, expected);
    EXPECT_EQ(menu.disabled, std::vector<int32_t>{int32_t(CPV5DocumentsPane::kMoreDocumentsItem)});
    // Not collapsed: only the commands.
    EXPECT_EQ(Menu(0).texts, commands);
}

TEST_F(DocumentsPaneTest, ElevenDocumentsUseTheFirstCountText) {
    std::vector<std::string> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.push_back("P" + std::to_string(i));
    OpenDocuments(eleven);
    std::string more = AppString(CPV5DocumentsPane::kMoreDocumentsItem, 0).Utf8();
    more.replace(more.find('@'), 1, "1");
    // P1, the separator and P2 to P10 fill entries 0 to 10, so the count line is entry 11, with 11
    // - 10 = 1 in it.
    EXPECT_EQ(Menu(1).texts[11], more);
}

TEST_F(DocumentsPaneTest, ChoosingAListedDocumentActivatesIt) {
    OpenDocuments({"A", "B", "C"});
    // The choice must be queued before the menu opens. Ids count from 100, so 102 is index 2,
    // painting C.
    Desktop().QueuePopupChoice(102);
    // The paintings are in the menu only while the pane is collapsed.
    m_Pane.SetCollapsed(1);
    ASSERT_EQ(m_Pane.ShowTitlebarMenu({10, 10}), kErrNone);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_sName.Utf8(), "C");
    ASSERT_FALSE(Desktop().PopupMenus().empty());
    EXPECT_EQ(Desktop().PopupMenus().back().menuID, CPV5DocumentsPane::kMenuID);
    // Commands are left to the menu manager.
    Desktop().QueuePopupChoice(cidPV3Commands::kCmdFileNew);
    ASSERT_EQ(m_Pane.ShowTitlebarMenu({10, 10}), kErrNone);
    EXPECT_EQ(m_Commands.m_aCommands, std::vector<uint32_t>{cidPV3Commands::kCmdFileNew});
    // 99 lies just below the first painting's id; it is still answered without an error.
    EXPECT_EQ(m_Pane.LocalPopupMenuItemSelected(CPV5DocumentsPane::kMenuID, 99), kErrNone);
}

TEST_F(DocumentsPaneTest, GreyPanelColoursGiveALightGreyMultipliedHighlight) {
    struct SCase {
        uint32_t panel;
        uint32_t colour;
        int32_t mode;
    };
    // The second panel colour is a dark blue whose channels differ by at most 0x40 - 0x0A = 54,
    // and it gets the same highlight as plain grey. The last two differ by 160 and keep their own
    // colour with the colour blend.
    const SCase cases[] = {{0xFF808080, 0xFFD0D0D0, CLayerMix::eMultiply},
                           {0xFF0A0A40, 0xFFD0D0D0, CLayerMix::eMultiply},
                           {0xFF2060C0, 0xFF2060C0, CLayerMix::eColour},
                           {0xFFC04020, 0xFFC04020, CLayerMix::eColour}};
    OpenDocuments({"A", "B"});
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
    for (const SCase& c : cases) {
        // The same rows are restyled for each case, so going from grey to a strong colour also
        // checks that the blend mode is set back.
        ASSERT_EQ(m_Pane.LocalUpdatePanelStyle(CPixel(c.panel)), kErrNone);
        for (CWidget* row : m_Pane.Rows()) {
            auto* highlight = dynamic_cast<CWidgetEffectGradient*>(row->EffectBetween(1));
            ASSERT_NE(highlight, nullptr);
            // Both ends of the gradient are read, because the highlight must be one flat colour.
            EXPECT_EQ(highlight->Gradient().GetColourAtPoint(0.0f).m_nValue, c.colour) << std::hex << c.panel;
            EXPECT_EQ(highlight->Gradient().GetColourAtPoint(1.0f).m_nValue, c.colour) << std::hex << c.panel;
            EXPECT_EQ(highlight->BlendMode(), c.mode) << std::hex << c.panel;
        }
    }
}

TEST_F(DocumentsPaneTest, RowsFollowTheLightingMode) {
    OpenDocuments({"A", "B"});
    ASSERT_EQ(m_Pane.UpdateDocumentList(0), kErrNone);
    // Dark comes first and light second, so the test also covers the way back from dark.
    for (int mode : {1, 0}) {
        ASSERT_EQ(m_Pane.LocalUpdatePanelForUILightingModeChange(mode), kErrNone);
        for (CWidget* row : m_Pane.Rows()) {
            EXPECT_EQ(dynamic_cast<CCoWidget*>(row)->GetClientColour().m_nValue, mode ? 0xFF303030u : 0xFFFFFFFFu);
            auto* label = dynamic_cast<CTxWidget*>(row->FindByID(CPV5DocumentsPane::kRowName));
            EXPECT_EQ(label->GetClientColour().m_nValue, mode ? 0xFFFFFFFFu : 0xFF000000u);
            // The close button's picture is a mask widget, its first child, and has to be
            // recoloured apart from the label.
            auto* glyph = dynamic_cast<CMaskWidget*>(row->FindByID(CPV5DocumentsPane::kRowClose)->Child(0));
            EXPECT_EQ(glyph->GetClientColour().m_nValue, mode ? 0xFFFFFFFFu : 0xFF000000u);
            // Effect 0 is a separate effect from the highlight at index 1; its opacity changes
            // with the mode.
            EXPECT_EQ(row->EffectBetween(0)->Opacity(), mode ? 40 : 128);
        }
    }
}
