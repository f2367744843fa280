// The resource browser pane's base: its groups (fixed ones, then the
// categories by name), the page of tiles two a row with a filler closing
// the last row, the folded form (kept when the user asks for it always),
// the pick a modal pane reports, the keys handed back to the painting on
// hiding, group titles fitted to their buttons, and going back to the
// default group on a rescan.
#include "app/CHFMApp.h"
#include "base/gCFileIO.h"
#include "app/CCollabContact.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include "support/ScratchFolder.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/UiAppTest.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// The expected places follow from these with one pixel between tiles: the second column starts at
// 121, the second row at 91.
constexpr int kTileWidth = 120, kTileHeight = 90;

// Turns no file away, so when the shared view leaves out the previews, that is the pane's doing
// and not this check's.
int AcceptAll(gCFile*, gCFRef*)
{
    return 1;
}

// Takes the bytes as UTF-8; file paths and category names both go through here.
gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// A pane over a collection whose tiles are plain boxes.
class TilePane : public CPV3ResourcePane {
public:
    // Keeps the pointer without owning it; the collection has to live longer than the pane.
    explicit TilePane(CPV3ResourceCollection* collection) : m_pCollection(collection) {}
    CPV3ResourceCollection* Collection() override { return m_pCollection; }
    int SetupFixedGroups() override { return AddFixedGroup(kGroupFavourites, CPV3ResourceCollection::kStrFavourites); }
    CWidget* GetWidgetForObject(int, int index, CWidget*, int) override
    {
        auto* tile = new CCoWidget;
        tile->SetVisibility(1, 0);
        // With one width in the list, tile 0 takes it and tile 1 and later fall back to 120. An
        // empty list gives a regular grid.
        tile->SetSize(index < int(m_aWidths.size()) ? m_aWidths[size_t(index)] : kTileWidth, kTileHeight, 0);
        return tile;
    }
    // Counts the calls and returns whatever the test has set, so that the test can see the answer
    // come back through the pane.
    int DerivedPanelContentsResize() override
    {
        ++m_nResizes;
        return m_nResizeAnswer;
    }
    void MakeModal() { m_fModal = 1; }
    // Sets the stored state only and does not fold the pane, so a test can see which later step
    // does the folding.
    void SetAlwaysCollapsed(int on) { m_nPanelStateValue = on; }
    void SetTilesPerRow(int count) { m_nTilesPerRow = count; }

    std::vector<int> m_aWidths; // of the first tiles; the others kTileWidth
    int m_nResizes = 0;
    int m_nResizeAnswer = kErrNone;

    CPV3ResourceCollection* m_pCollection;
};

// Hears the pick.
class PickTarget : public gCCmdTarget {
public:
    // The picked file arrives as a pointer packed into the value. Its path is copied at once, so
    // nothing here depends on how long the reference lives.
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id == CPV3ResourcePane::kDataItemPicked)
            m_aPicked.push_back(reinterpret_cast<gCFRef*>(intptr_t(value))->FileReference().Utf8());
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<std::string> m_aPicked;
};

// The collaboration module as the pane asks it: contacts in order, each with
// the folder of the files received from it, and the paint session.
class Collaboration : public gCCmdTarget {
public:
    // The pane asks by passing a structure to be filled in: the data pointer is const in the
    // signature but is written through here. The id decides what it points to, so each branch
    // casts it to its own type.
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        if (id == CPV3ResourcePane::kDataContactCount)
            *static_cast<int32_t*>(const_cast<void*>(data)) = int32_t(m_aContacts.size());
        if (id == CPV3ResourcePane::kDataSessionStatus)
            *static_cast<CResourcePaneSessionStatus*>(const_cast<void*>(data)) = m_Session;
        auto* query = static_cast<CCollabContactQuery*>(const_cast<void*>(data));
        // Here the key is a position in the list; past the end the contact pointer is left as the
        // pane set it. In the next query the key is a contact's own id.
        if (id == CPV3ResourcePane::kDataContactAt && query->nKey < int32_t(m_aContacts.size()))
            query->pContact = &m_aContacts[size_t(query->nKey)];
        if (id == CPV3ResourcePane::kDataContactByID)
            for (CCollabContact& contact : m_aContacts)
                if (contact.m_nID == query->nKey)
                    query->pContact = &contact;
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    // A friend of the id and name, with the folder of the files received.
    void Add(int32_t id, const char* name, const std::string& received = std::string())
    {
        // The pane is handed pointers to the contacts. A deque keeps its elements in place when it
        // grows at the end, so adding another contact leaves those pointers valid.
        CCollabContact& contact = m_aContacts.emplace_back();
        contact.m_nID = id;
        contact.m_sName = Text(name);
        if (!received.empty())
            contact.m_cReceivedFiles.SetFolderReference(Text(received));
    }
    std::deque<CCollabContact> m_aContacts;
    CResourcePaneSessionStatus m_Session;
};

// Two categories of different size and origin: Zeta has five files and a folder among the
// installed content, Alpha has four files and exists for the user only. Five leaves the last row
// of two uneven, four fills it.
class ResourcePaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        // Zeta is installed content; Alpha is the user's own.
        for (int i = 0; i < 5; ++i)
            Write("user/Lib/Zeta/z" + std::to_string(i) + ".txt");
        // The folder stays empty: its presence is enough to make Zeta an installed category, while
        // its items come from the user's side.
        fs::create_directories(m_Scratch / "app/Lib/Zeta");
        for (int i = 0; i < 4; ++i)
            Write("user/Lib/Alpha/a" + std::to_string(i) + ".txt");
        // Set before SetupCollection, which builds the categories from the folders.
        m_Collection.SetRootIsCategory(0);
        m_Collection.SetValidityProc(&AcceptAll);
        gCFolderRef app(Text(m_Scratch / "app/Lib"));
        gCFolderRef user(Text(m_Scratch / "user/Lib"));
        ASSERT_EQ(m_Collection.SetupCollection(0, &m_Owner, &app, &user, 1, -1), kErrNone);
        // The pane is built but not yet shown, since several tests check what the first Show does
        // or prepare something before it.
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    }
    void TearDown() override
    {
        // The pane is taken down while the UI and the collection are still there.
        m_Pane.DestroyPane();
        UiAppTest::TearDown();
    }
    void Write(const std::string& relative)
    {
        const fs::path path = m_Scratch / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    // Goes from the category UID in the button's user data to the collection, so it is independent
    // of the text drawn on the button. It works for category buttons; the UID has to exist, as the
    // result is followed unchecked.
    std::string GroupTitle(const CPV5BorderlessButton& button) const
    {
        return m_Collection.CategoryByUID(int32_t(button.Widget()->GetUserData(1)))->CategoryName().Utf8();
    }
    // The tiles' places on the page, and whether the filler is there.
    std::vector<std::pair<int, int>> TilePlaces() const
    {
        std::vector<std::pair<int, int>> places;
        for (const auto& button : m_Pane.TileButtons())
            places.emplace_back(button->Widget()->Rect().left, button->Widget()->Rect().top);
        return places;
    }
    // Null when the page has no filler, which the tests use as the sign that it is absent.
    CWidget* Filler() const { return m_Pane.PageContent()->FindByID(CPV3ResourcePane::kFiller); }
    int32_t UID(const char* name) { return m_Collection.CategoryUIDByName(Text(name)); }
    std::vector<std::string> ItemNames() const
    {
        std::vector<std::string> names;
        for (const auto& item : m_Pane.Items())
            names.push_back(item->FullName().Utf8());
        return names;
    }

    // The pane is declared after the collection it points to and is therefore destroyed before it.
    ScratchFolder m_Scratch;
    gCCmdTarget m_Owner;
    CPV3ResourceCollection m_Collection;
    TilePane m_Pane{&m_Collection};
};

} // namespace

TEST_F(ResourcePaneTest, CategoriesAreListedByNameAfterTheFixedGroups)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    // The favourites are kept in a list of their own and do not count among these two.
    ASSERT_EQ(m_Pane.GroupButtons().size(), 2u);
    EXPECT_EQ(GroupTitle(*m_Pane.GroupButtons()[0]), "Alpha");
    EXPECT_EQ(GroupTitle(*m_Pane.GroupButtons()[1]), "Zeta");
    ASSERT_EQ(m_Pane.FixedGroupButtons().size(), 1u);
    EXPECT_EQ(m_Pane.FixedGroupButtons()[0]->Widget()->GetUserData(1), uint64_t(CPV3ResourcePane::kGroupFavourites));
    // Without favourites the default group is the collection's first
    // category, the installed one, not the first button.
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Zeta"));
    EXPECT_EQ(m_Pane.Items().size(), 5u);
    // Showing the default group also records it as the collection's last category.
    EXPECT_EQ(m_Collection.LastCategory().Utf8(), "Zeta");

    // The current group stands for itself; a click on a group's button shows it.
    ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
    // kGroupCurrent resolves to the group on show, so the page stays on Alpha with its four items.
    EXPECT_EQ(m_Pane.SelectGroup(CPV3ResourcePane::kGroupCurrent, 0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Alpha"));
    EXPECT_EQ(m_Pane.Items().size(), 4u);

    // With a favourite, the default group is the favourites, also after a rescan.
    const gCFRef favourite(Text(m_Scratch / "user/Lib/Alpha/a2.txt"));
    // Until now the favourites were empty and the default fell to a category. One entry is enough
    // to change that, but the page follows only with the rescan.
    m_Collection.AddFavourite(&favourite, 0);
    ASSERT_EQ(m_Pane.ForceRescan(0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), CPV3ResourcePane::kGroupFavourites);
    ASSERT_EQ(m_Pane.Items().size(), 1u);
    EXPECT_EQ(m_Pane.Items()[0]->FileReference(), favourite.FileReference());

    // A category announced while the pane is hidden changes nothing.
    m_Pane.Hide(0, 0, 0);
    // Read after hiding and compared with the value after the announcement, so the check holds
    // whichever group was on show.
    const int shown = m_Pane.DisplayedGroup();
    m_Pane.ProcessData(CPV3ResourcePane::kDataShowCategory, &m_Collection, UID("Zeta"), 1);
    EXPECT_EQ(m_Pane.DisplayedGroup(), shown);
    // Shown, it takes up a category of its collection, and only such a one.
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
    // No category has this UID, so the announcement is ignored and Alpha stays.
    m_Pane.ProcessData(CPV3ResourcePane::kDataShowCategory, &m_Collection, 999999, 1);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Alpha"));
    m_Pane.ProcessData(CPV3ResourcePane::kDataShowCategory, &m_Collection, UID("Zeta"), 1);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Zeta"));
}

TEST_F(ResourcePaneTest, WithoutAnyCategoryTheDefaultGroupSelectsNothing)
{
    // The folders named here do not exist. Setting up still succeeds and leaves a collection with
    // no categories, a state the pane has to cope with.
    CPV3ResourceCollection empty;
    empty.SetRootIsCategory(0);
    gCFolderRef app(Text(m_Scratch / "none/app"));
    gCFolderRef user(Text(m_Scratch / "none/user"));
    ASSERT_EQ(empty.SetupCollection(0, &m_Owner, &app, &user, 1, -1), kErrNone);
    ASSERT_EQ(empty.CategoryCount(), 0);
    TilePane pane{&empty};
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    // -1 means that no group is on show.
    EXPECT_EQ(pane.DisplayedGroup(), -1);
    EXPECT_TRUE(pane.GroupButtons().empty());
    EXPECT_TRUE(pane.TileButtons().empty());
    // TearDown looks after m_Pane only, so a pane made in a test is taken down by the test.
    pane.DestroyPane();
}

TEST_F(ResourcePaneTest, TilesGoTwoARowWithAFillerClosingAnUnevenLastRow)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    // Unfolded explicitly, so the grid does not depend on the form in which the pane came up.
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    EXPECT_EQ(m_Pane.Content()->UIWidth(), CPV3ResourcePane::kExpandedWidth);
    // That is 121, 91 and 182: tile size plus the one-pixel gap, once or twice.
    const int x1 = kTileWidth + 1, y1 = kTileHeight + 1, y2 = 2 * (kTileHeight + 1);
    struct Case {
        const char* category;
        std::vector<std::pair<int, int>> places;
        bool filler;
    };
    // Zeta's fifth tile stands alone at (0, 182), so the filler closes the row; Alpha's four end a
    // row exactly and need none.
    const std::vector<Case> cases = {
        {"Zeta", {{0, 0}, {x1, 0}, {0, y1}, {x1, y1}, {0, y2}}, true},
        {"Alpha", {{0, 0}, {x1, 0}, {0, y1}, {x1, y1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ASSERT_EQ(m_Pane.SelectGroup(UID(c.category), 0), kErrNone);
        EXPECT_EQ(TilePlaces(), c.places);
        ASSERT_EQ(Filler() != nullptr, c.filler);
        if (c.filler) {
            const gCRect filler = Filler()->Rect();
            // The filler reaches the page's lower right corner except for the last pixel each way.
            EXPECT_EQ(filler.right, m_Pane.PageContent()->Width() - 1);
            EXPECT_EQ(filler.bottom, m_Pane.PageContent()->Height() - 1);
        }
    }

    // Folded: one tile a row as wide as the page, no filler, the groups in the popup list.
    ASSERT_EQ(m_Pane.SelectGroup(UID("Zeta"), 0), kErrNone);
    // Folding lays out the page already on show again; no group has to be selected anew.
    ASSERT_EQ(m_Pane.SetCollapsed(1, 0), kErrNone);
    EXPECT_EQ(m_Pane.Content()->UIWidth(), CPV3ResourcePane::kCollapsedWidth);
    ASSERT_EQ(m_Pane.TileButtons().size(), 5u);
    for (size_t i = 0; i < m_Pane.TileButtons().size(); ++i) {
        const gCRect tile = m_Pane.TileButtons()[i]->Widget()->Rect();
        EXPECT_EQ(tile.left, 0);
        EXPECT_EQ(tile.top, int(i) * (kTileHeight + 1));
        // The tiles were made 120 wide, so this shows that folding stretches them to the page.
        EXPECT_EQ(tile.right - tile.left, m_Pane.PageContent()->Width());
    }
    EXPECT_EQ(Filler(), nullptr);
    ASSERT_NE(m_Pane.GroupPopup(), nullptr);
    EXPECT_EQ(m_Pane.GroupPopup()->CurrentValueString().Utf8(), "Zeta");
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    EXPECT_EQ(m_Pane.Content()->UIWidth(), CPV3ResourcePane::kExpandedWidth);
    EXPECT_NE(Filler(), nullptr);

    // A tile reaching past the page's width ends its row early.
    const int wide = m_Pane.PageContent()->Width() - kTileWidth / 2;
    m_Pane.m_aWidths = {wide};
    // Three a row are allowed, so when the third tile drops to the next row it is the width that
    // ended the row and not the count.
    m_Pane.SetTilesPerRow(3);
    ASSERT_EQ(m_Pane.SelectGroup(UID("Zeta"), 0), kErrNone);
    const std::vector<std::pair<int, int>> places = TilePlaces();
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[1], std::make_pair(wide + 1, 0));
    EXPECT_EQ(places[2], std::make_pair(0, y1));
}

TEST_F(ResourcePaneTest, AModalPaneReportsAPickOnlyOnOKWithAFileThatIsThere)
{
    m_Pane.MakeModal();
    // A file that exists, used with both results, so the first two cases differ in the button
    // alone.
    const std::string there = m_Scratch / "user/Lib/Alpha/a1.txt";
    struct Case {
        int result;
        std::string file;
        bool reported;
    };
    const std::vector<Case> cases = {
        {CPV5Pane::kResultOK, there, true},
        {CPV5Pane::kResultCancel, there, false},
        {CPV5Pane::kResultOK, m_Scratch / "user/Lib/Alpha/gone.txt", false},
    };
    // The pane tells its last target when it goes.
    std::vector<PickTarget> targets(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        PickTarget& target = targets[i];
        SCOPED_TRACE(c.result);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, &target), kErrNone);
        ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
        m_Pane.SetModalObjectRef(Text(c.file));
        // Closing succeeds in all three cases; whether a pick was reported shows only in the
        // target.
        ASSERT_EQ(m_Pane.CloseModalPane(c.result), kErrNone);
        EXPECT_EQ(target.m_aPicked, c.reported ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    }
    // Done here and not left to TearDown, which runs after the targets of this test are gone.
    m_Pane.DestroyPane();
}

TEST_F(ResourcePaneTest, GroupButtonsTakeTheTintOrGrey)
{
    // The two columns say whether grey replaces the tint. The first tint is kept for category
    // buttons only, the second for fixed groups only and white for neither, so each kind of button
    // is seen with both outcomes.
    struct Case {
        uint32_t tint;
        bool categoryGrey, fixedGrey;
    };
    // Lightness 0.6 saturation 0.25; lightness 0.4 saturation 0.5; white.
    const std::vector<Case> cases = {
        {0xFFB38C8C, false, true},
        {0xFF994D4D, true, false},
        {0xFFFFFFFF, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tint);
        const CPixel grey(CPV3ResourcePane::kGreyButton);
        // The second argument is 0 for a category's button and 1 for a fixed group's. The function
        // is static and needs no pane on show.
        EXPECT_EQ(CPV3ResourcePane::GroupButtonColour(CPixel(c.tint), 0).m_nValue,
                  c.categoryGrey ? grey.m_nValue : c.tint);
        EXPECT_EQ(CPV3ResourcePane::GroupButtonColour(CPixel(c.tint), 1).m_nValue, c.fixedGrey ? grey.m_nValue : c.tint);
    }
}

TEST_F(ResourcePaneTest, TheLightingModeRestylesGroupsTilesAndFiller)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.SelectGroup(UID("Zeta"), 0), kErrNone);
    struct Case {
        int mode;
        uint32_t back, tile;
        int32_t shade;
    };
    // A change of mode shades dark buttons less than a rebuilt list does.
    const std::vector<Case> cases = {
        {1, CPV3ResourcePane::kDarkBack, CPV3ResourcePane::kFillerDark, CPV3ResourcePane::kShadeDarkChanged},
        {0, CPV3ResourcePane::kLightBack, CPV3ResourcePane::kLightBack, CPV3ResourcePane::kShadeLight},
    };
    // Checks the category buttons and the fixed ones alike, as a change of mode has to reach both
    // lists.
    auto expectGroups = [&](uint32_t back, int32_t shade) {
        for (const auto* buttons : {&m_Pane.GroupButtons(), &m_Pane.FixedGroupButtons()})
            for (const auto& button : *buttons) {
                // The colour and the shading belong to the widget around the button, not to the
                // button itself.
                auto* resource = dynamic_cast<CCoWidget*>(button->Widget()->Parent());
                ASSERT_NE(resource, nullptr);
                EXPECT_EQ(resource->GetClientColour().m_nValue, back);
                ASSERT_NE(resource->EffectBetween(0), nullptr);
                EXPECT_EQ(resource->EffectBetween(0)->Opacity(), shade);
            }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The manager holds the mode and the pane is told of the change separately; both steps are
        // needed, in this order.
        UI().SetLightingMode(c.mode, 0);
        ASSERT_EQ(m_Pane.UpdatePanelForUILightingModeChange(c.mode, 0), kErrNone);
        expectGroups(c.back, c.shade);
        ASSERT_EQ(m_Pane.TileButtons().size(), 5u);
        for (const auto& tile : m_Pane.TileButtons())
            EXPECT_EQ(dynamic_cast<CCoWidget*>(tile->Widget())->GetClientColour().m_nValue, c.tile);
        ASSERT_NE(Filler(), nullptr);
        EXPECT_EQ(dynamic_cast<CCoWidget*>(Filler())->GetClientColour().m_nValue, c.tile);
    }
    // Rebuilt in the dark mode, the list's shading is the rebuilt one and
    // new tiles are dark at once.
    UI().SetLightingMode(1, 0);
    // Same mode and colour as in the first case, but the buttons are made afresh, which gives
    // kShadeDark in place of kShadeDarkChanged.
    ASSERT_EQ(m_Pane.UpdateGroupList(0), kErrNone);
    expectGroups(CPV3ResourcePane::kDarkBack, CPV3ResourcePane::kShadeDark);
    // Selecting a group makes new tiles; they have to come up dark without another notice of the
    // mode.
    ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
    EXPECT_EQ(dynamic_cast<CCoWidget*>(m_Pane.TileButtons()[0]->Widget())->GetClientColour().m_nValue,
              CPV3ResourcePane::kFillerDark);
    // The mode belongs to the UI and not to the pane, so it is put back to light.
    UI().SetLightingMode(0, 0);
}

TEST_F(ResourcePaneTest, AnItemIsShownByItsNameInTheGroupOfItsTitle)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    // Both names are required; leaving out either one is refused before the selection changes.
    EXPECT_EQ(m_Pane.DisplayItem(gCString(), Text("Zeta"), 1, 0), kErrBadParam);
    EXPECT_EQ(m_Pane.DisplayItem(Text("z4"), gCString(), 1, 0), kErrBadParam);
    ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
    // A title that names no group selects nothing.
    EXPECT_EQ(m_Pane.DisplayItem(Text("z4"), Text("Omega"), 1, 0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Alpha"));
    // "z4" is an item of Zeta and so not on Alpha's page; the request still counts as handled.
    EXPECT_EQ(m_Pane.EnsureItemOfNameVisible(Text("z4"), 0), kErrHandled);

    // The group's title and the item's name in any case; the last row is
    // scrolled into the page.
    ASSERT_EQ(m_Pane.SetContentSize(CPV3ResourcePane::kExpandedWidth, CPV3ResourcePane::kMinHeight, 0, 0), kErrNone);
    ASSERT_EQ(m_Pane.DisplayItem(Text("Z4"), Text("zeta"), 1, 0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Zeta"));
    const CWidget* last = m_Pane.TileButtons()[4]->Widget();
    // A negative top means the page has been moved up inside its holder.
    EXPECT_LT(m_Pane.PageContent()->Rect().top, 0);
    // The tile's place counts from the page, so the page's own offset is added before comparing
    // with the height of the visible part.
    EXPECT_LE(last->Rect().bottom + m_Pane.PageContent()->Rect().top, m_Pane.PageContent()->Parent()->Height());

    // Shown with an item and its group, the pane opens there.
    m_Pane.Hide(0, 0, 0);
    CResourcePaneOpenParams params;
    params.m_sCategoryName = Text("ALPHA");
    params.m_sItemName = Text("a3");
    // The parameters travel as a pointer packed into the value and have to stay alive during the
    // call. The upper-case group name is matched here too.
    ASSERT_EQ(m_Pane.Show(0, 0, int64_t(intptr_t(&params)), nullptr), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Alpha"));
}

TEST_F(ResourcePaneTest, TheSharedViewListsTheFilesEachContactSent)
{
    // Files received from Robin, under the collection's own folder name;
    // previews beside them are no items.
    for (const char* name : {"b.txt", "a.thumb.jpg", "c.THUMB.Jpg", "d.txt", "e.txt"})
        Write(std::string("received/robin/Lib/") + name);
    Collaboration collaboration;
    // Robin alone has received files. The contact with id 0 gets no button, which is why three
    // contacts lead to two.
    collaboration.Add(7, "Robin", m_Scratch / "received/robin");
    collaboration.Add(0, "Nobody");
    collaboration.Add(9, "Sam");
    // Kept so that the last line can put it back; the module used here is a local and must not
    // stay installed.
    gCCmdTarget* backbone = gCCmdTarget::BackboneModule();
    gCCmdTarget::SetBackboneModule(&collaboration);

    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
    // Without a session, the first contact's files, newest listed first.
    ASSERT_EQ(m_Pane.SelectDisplayMode(CPV3ResourcePane::kSharedView), kErrNone);
    ASSERT_EQ(m_Pane.GroupButtons().size(), 2u);
    // The group number of a contact is 1000 plus its id: 1007 for Robin, 1009 for Sam.
    EXPECT_EQ(m_Pane.DisplayedGroup(), 1007);
    gCFolderRef folder;
    folder.SetFolderReference(Text(m_Scratch / "received/robin/Lib"));
    // The order in which a folder lists its files is not fixed, so the expectation is taken from
    // the same listing read from the end. The entries are the caller's to delete.
    gCArray<gCFRef*> listed;
    ASSERT_EQ(gCFileIO::GetDirectoryContents(folder, &listed, nullptr), kErrNone);
    std::vector<std::string> expected;
    for (int i = listed.GetSize() - 1; i >= 0; --i) {
        // Keeps the three text files and drops both previews, one of which spells its ending in
        // mixed case.
        if (listed[i]->FullName().Utf8().find(".txt") != std::string::npos)
            expected.push_back(listed[i]->FullName().Utf8());
        delete listed[i];
    }
    EXPECT_EQ(ItemNames(), expected);

    // A running session shows its contact; the collection view its last group.
    collaboration.m_Session = {9, CPV3ResourcePane::kSessionRunning};
    // The view is already the shared one; selecting it again makes the pane ask for the session
    // anew.
    ASSERT_EQ(m_Pane.SelectDisplayMode(CPV3ResourcePane::kSharedView), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), 1009);
    // Sam has no folder of received files, which gives an empty page and not an error.
    EXPECT_TRUE(m_Pane.Items().empty());
    ASSERT_EQ(m_Pane.SelectDisplayMode(CPV3ResourcePane::kCollectionView), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Alpha"));
    EXPECT_EQ(m_Pane.GroupButtons().size(), 2u);

    // A received file shown by name switches to the shared view.
    ASSERT_EQ(m_Pane.DisplayItem(Text("d"), Text("robin"), CPV3ResourcePane::kSharedView, 0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayMode(), CPV3ResourcePane::kSharedView);
    EXPECT_EQ(m_Pane.DisplayedGroup(), 1007);
    gCCmdTarget::SetBackboneModule(backbone);
}

TEST_F(ResourcePaneTest, TheViewTabsAreThereOnlyWithCollaboration)
{
    // This pane got its root in SetUp, before the link is switched on below.
    EXPECT_EQ(m_Pane.ShowsViewTabs(), 0);
    // The setting counts while the root is being built. It is switched off straight after, and the
    // pane keeps its tabs.
    CHFMApp::SetPaintLinkEnabled(1);
    TilePane tabbed{&m_Collection};
    ASSERT_EQ(tabbed.SetupRoot(nullptr, nullptr, 0), kErrNone);
    CHFMApp::SetPaintLinkEnabled(0);
    ASSERT_EQ(tabbed.ShowsViewTabs(), 1);
    ASSERT_EQ(tabbed.Show(0, 0, 0, nullptr), kErrNone);
    // The category list starts under the tabs.
    const CWidget* holder = tabbed.Content()->FindByID(CPV3ResourcePane::kGroupListHolder);
    const CWidget* plainHolder = m_Pane.Content()->FindByID(CPV3ResourcePane::kGroupListHolder);
    EXPECT_GT(holder->Rect().top, plainHolder->Rect().top);
    auto* tabs = tabbed.GetControl(int32_t(CPV3ResourcePane::kViewTabs));
    ASSERT_NE(tabs, nullptr);
    // The tabs report like a slider: 1.0 stands for the second tab, the shared view, and 0.0 for
    // the collection.
    ASSERT_EQ(tabbed.LocalSliderAdjusted(tabs, 1.0f, 1), kErrHandled);
    EXPECT_EQ(tabbed.DisplayMode(), CPV3ResourcePane::kSharedView);
    ASSERT_EQ(tabbed.LocalSliderAdjusted(tabs, 0.0f, 1), kErrHandled);
    EXPECT_EQ(tabbed.DisplayMode(), CPV3ResourcePane::kCollectionView);
    tabbed.DestroyPane();
}

TEST_F(ResourcePaneTest, AlwaysCollapsedKeepsThePaneFoldedWhenShownAndWhenItFloats)
{
    struct Case {
        int always;
        int docked;
        int collapsed;
    };
    // Docking folds the pane in any case. Floating unfolds it unless the user keeps it collapsed,
    // which is what the third row is for.
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "always " << c.always << " docked " << c.docked);
        // The setting acts when the pane is shown, so each round starts hidden.
        m_Pane.Hide(0, 0, 0);
        m_Pane.SetAlwaysCollapsed(c.always);
        // Unfolds the pane even with the setting on, so that the fold seen after Show is due to
        // Show.
        ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
        EXPECT_EQ(m_Pane.Collapsed(), c.always);
        ASSERT_EQ(m_Pane.LocalUpdateRootForDockStateChange(c.docked), kErrNone);
        EXPECT_EQ(m_Pane.Collapsed(), c.collapsed);
        EXPECT_EQ(m_Pane.Content()->UIWidth(),
                  c.collapsed ? CPV3ResourcePane::kCollapsedWidth : CPV3ResourcePane::kExpandedWidth);
    }
    // A temporary show keeps the pane as it was.
    m_Pane.Hide(0, 0, 0);
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    // The setting is still 1 from the last case, yet the pane stays unfolded: a temporary show
    // does not apply it.
    ASSERT_EQ(m_Pane.TemporaryShow(0, 0, 0, nullptr), kErrNone);
    EXPECT_EQ(m_Pane.Visible(), 1);
    EXPECT_EQ(m_Pane.Collapsed(), 0);
}

TEST_F(ResourcePaneTest, HidingHandsTheKeysBackToThePaintingUnlessTheHideIsTemporary)
{
    CBackdrop* backdrop = UI().MainBackdrop();
    ASSERT_NE(backdrop, nullptr);
    // Takes the focus as another widget of the backdrop would, to show whether hiding the pane
    // moves it.
    auto* field = new CCoWidget; // the backdrop's own from here
    field->SetVisibility(1, 0);
    ASSERT_EQ(backdrop->AddChild(field, 0), kErrNone);
    CResourcePaneOpenParams temporary;
    temporary.m_fTemporary = 1;
    struct Case {
        const char* name;
        int64_t value;
        bool handedBack;
    };
    // The value may be a result code or a pointer to the parameters. A cancelled close passes a
    // plain code, which must not be taken for a pointer.
    const Case cases[] = {
        {"closed", 0, true},
        {"cancelled", CPV5Pane::kResultCancel, true},
        {"temporary", int64_t(intptr_t(&temporary)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
        // Set again in each round, since the round before may have moved the focus to the
        // backdrop.
        field->SetFocus(0);
        ASSERT_EQ(backdrop->FocusWidget(), field);
        m_Pane.Hide(0, 0, c.value);
        // Handing back means that the backdrop itself has the focus; otherwise the field keeps it.
        EXPECT_EQ(backdrop->FocusWidget(), c.handedBack ? static_cast<CWidget*>(backdrop) : field);
    }
    // The framework's own temporary hide is one too.
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    field->SetFocus(0);
    ASSERT_EQ(m_Pane.TemporaryHide(0, 0, 0), kErrNone);
    EXPECT_EQ(m_Pane.Visible(), 0);
    EXPECT_EQ(backdrop->FocusWidget(), field);
}

TEST_F(ResourcePaneTest, ANewContentSizeReachesTheDerivedPaneAndItsAnswerIsThePanes)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    // Two different answers show that the pane passes the derived result on and does not return a
    // value of its own.
    for (int answer : {int(kErrNone), int(kErrHandled)}) {
        m_Pane.m_nResizeAnswer = answer;
        const int before = m_Pane.m_nResizes;
        EXPECT_EQ(m_Pane.ChangeContentSize(gCPoint{CPV3ResourcePane::kExpandedWidth, 320}), answer);
        // Exactly one call for each change of size.
        EXPECT_EQ(m_Pane.m_nResizes, before + 1);
    }
}

TEST_F(ResourcePaneTest, GroupTitlesShrinkFrom14PointsToFitTheirButtons)
{
    // Sixty of a wide letter, too long for the button at any size the pane tries.
    const std::string longName(60, 'W');
    Write("user/Lib/" + longName + "/w.txt");
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    // The folder was written after the collection was set up, so a rescan is needed before it
    // becomes a group.
    ASSERT_EQ(m_Pane.ForceRescan(0), kErrNone);
    // Keyed by title, so the checks do not depend on where the long name sorts among the buttons.
    std::map<std::string, float> sizes;
    for (const auto& button : m_Pane.GroupButtons()) {
        auto* label = dynamic_cast<CTxWidget*>(button->Widget()->Parent()->FindByID(CPV3ResourcePane::kGroupTitle));
        ASSERT_NE(label, nullptr);
        sizes[GroupTitle(*button)] = label->FontPointHeight();
    }
    EXPECT_EQ(sizes["Alpha"], CPV3ResourcePane::kTitlePointSize);
    EXPECT_EQ(sizes["Zeta"], CPV3ResourcePane::kTitlePointSize);
    // Text that fits nowhere stops just below the least size.
    EXPECT_EQ(sizes[longName], CPV5Label::kMinimumSize - 1.0f);
}

// The create-category button draws as a white button with its caption in
// dark ink, never as a block of the caption's colour.
TEST_F(ResourcePaneTest, TheCreateCategoryButtonDrawsWhiteWithItsCaption)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    CWidget* button = m_Pane.Content()->FindByID(CPV3ResourcePane::kCreateCategoryButton);
    ASSERT_NE(button, nullptr);
    CWidget* root = m_Pane.Root();
    // The image has the size of the pane's root and the root is drawn straight into it, with no
    // need for a screen.
    CImage image(root->Width(), root->Height());
    {
        CImNav fill(&image);
        // Mid grey counts as neither white nor dark below, so an area the button fails to paint
        // adds to neither total.
        for (int y = 0; y < image.Height(); ++y)
            std::fill(fill.Row(y), fill.Row(y) + image.Width(), CPixel(0xFF808080));
    }
    ASSERT_EQ(root->CompositeArea(gCRect{0, 0, root->Width(), root->Height()}, root, &image), kErrNone);
    // Both corners are taken to the backdrop's coordinates; their difference is the button's place
    // in the image, as the image begins at the root's corner.
    gCPoint origin{0, 0}, rootAt{0, 0};
    button->LocalToBackdrop(origin);
    root->LocalToBackdrop(rootAt);
    CImNav nav(&image);
    int white = 0, dark = 0, inside = 0;
    // Inside the border and the rounded corners.
    for (int y = 4; y < button->Height() - 4; ++y)
        for (int x = 8; x < button->Width() - 8; ++x, ++inside) {
            // One colour channel is enough, since white has it high and dark ink has it low.
            const uint32_t grey = nav.Row(origin.y - rootAt.y + y)[origin.x - rootAt.x + x].m_nValue & 0xFF;
            white += grey > 0xF0;
            dark += grey < 0x60;
        }
    // The caption may cover part of the button but less than a quarter: of 1000 pixels, more than
    // 750 have to be white.
    EXPECT_GT(white, inside * 3 / 4);
    EXPECT_GT(dark, 0) << "the caption shows";
}
