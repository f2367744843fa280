// The resource browser pane's base: its groups (fixed ones, then the
// categories by name), the page of tiles two a row with a filler closing
// the last row, the folded form, the pick a modal pane reports, and going
// back to the default group on a rescan.
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include "support/ScratchFolder.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UiAppTest.h"
#include "widgets/CCoWidget.h"
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int kTileWidth = 120, kTileHeight = 90;

int AcceptAll(gCFile*, gCFRef*)
{
    return 1;
}

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// A pane over a collection whose tiles are plain boxes.
class TilePane : public CPV3ResourcePane {
public:
    explicit TilePane(CPV3ResourceCollection* collection) : m_pCollection(collection) {}
    CPV3ResourceCollection* Collection() override { return m_pCollection; }
    int SetupFixedGroups() override { return AddFixedGroup(kGroupFavourites, CPV3ResourceCollection::kStrFavourites); }
    CWidget* GetWidgetForObject(int, int, CWidget*, int) override
    {
        auto* tile = new CCoWidget;
        tile->SetVisibility(1, 0);
        tile->SetSize(kTileWidth, kTileHeight, 0);
        return tile;
    }
    void MakeModal() { m_fModal = 1; }

    CPV3ResourceCollection* m_pCollection;
};

// Hears the pick.
class PickTarget : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id == CPV3ResourcePane::kDataItemPicked)
            m_aPicked.push_back(reinterpret_cast<gCFRef*>(intptr_t(value))->FileReference().Utf8());
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<std::string> m_aPicked;
};

class ResourcePaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        // Zeta is installed content; Alpha is the user's own.
        for (int i = 0; i < 5; ++i)
            Write("user/Lib/Zeta/z" + std::to_string(i) + ".txt");
        fs::create_directories(m_Scratch / "app/Lib/Zeta");
        for (int i = 0; i < 4; ++i)
            Write("user/Lib/Alpha/a" + std::to_string(i) + ".txt");
        m_Collection.SetRootIsCategory(0);
        m_Collection.SetValidityProc(&AcceptAll);
        gCFolderRef app(Text(m_Scratch / "app/Lib"));
        gCFolderRef user(Text(m_Scratch / "user/Lib"));
        ASSERT_EQ(m_Collection.SetupCollection(0, &m_Owner, &app, &user, 1, -1), kErrNone);
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    }
    void TearDown() override
    {
        m_Pane.DestroyPane();
        UiAppTest::TearDown();
    }
    void Write(const std::string& relative)
    {
        const fs::path path = m_Scratch / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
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
    CWidget* Filler() const { return m_Pane.PageContent()->FindByID(CPV3ResourcePane::kFiller); }
    int32_t UID(const char* name) { return m_Collection.CategoryUIDByName(Text(name)); }

    ScratchFolder m_Scratch;
    gCCmdTarget m_Owner;
    CPV3ResourceCollection m_Collection;
    TilePane m_Pane{&m_Collection};
};

} // namespace

TEST_F(ResourcePaneTest, CategoriesAreListedByNameAfterTheFixedGroups)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(m_Pane.GroupButtons().size(), 2u);
    EXPECT_EQ(GroupTitle(*m_Pane.GroupButtons()[0]), "Alpha");
    EXPECT_EQ(GroupTitle(*m_Pane.GroupButtons()[1]), "Zeta");
    ASSERT_EQ(m_Pane.FixedGroupButtons().size(), 1u);
    EXPECT_EQ(m_Pane.FixedGroupButtons()[0]->Widget()->GetUserData(1), uint64_t(CPV3ResourcePane::kGroupFavourites));
    // Without favourites the default group is the collection's first
    // category, the installed one, not the first button.
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Zeta"));
    EXPECT_EQ(m_Pane.Items().size(), 5u);
    EXPECT_EQ(m_Collection.LastCategory().Utf8(), "Zeta");

    // The current group stands for itself; a click on a group's button shows it.
    ASSERT_EQ(m_Pane.SelectGroup(UID("Alpha"), 0), kErrNone);
    EXPECT_EQ(m_Pane.SelectGroup(CPV3ResourcePane::kGroupCurrent, 0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), UID("Alpha"));
    EXPECT_EQ(m_Pane.Items().size(), 4u);

    // With a favourite, the default group is the favourites, also after a rescan.
    const gCFRef favourite(Text(m_Scratch / "user/Lib/Alpha/a2.txt"));
    m_Collection.AddFavourite(&favourite, 0);
    ASSERT_EQ(m_Pane.ForceRescan(0), kErrNone);
    EXPECT_EQ(m_Pane.DisplayedGroup(), CPV3ResourcePane::kGroupFavourites);
    ASSERT_EQ(m_Pane.Items().size(), 1u);
    EXPECT_EQ(m_Pane.Items()[0]->FileReference(), favourite.FileReference());

    // A category announced while the pane is hidden changes nothing.
    m_Pane.Hide(0, 0, 0);
    const int shown = m_Pane.DisplayedGroup();
    m_Pane.ProcessData(CPV3ResourcePane::kDataShowCategory, &m_Collection, UID("Zeta"), 1);
    EXPECT_EQ(m_Pane.DisplayedGroup(), shown);
}

TEST_F(ResourcePaneTest, TilesGoTwoARowWithAFillerClosingAnUnevenLastRow)
{
    ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    EXPECT_EQ(m_Pane.Content()->UIWidth(), CPV3ResourcePane::kExpandedWidth);
    const int x1 = kTileWidth + 1, y1 = kTileHeight + 1, y2 = 2 * (kTileHeight + 1);
    struct Case {
        const char* category;
        std::vector<std::pair<int, int>> places;
        bool filler;
    };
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
            EXPECT_EQ(filler.right, m_Pane.PageContent()->Width() - 1);
            EXPECT_EQ(filler.bottom, m_Pane.PageContent()->Height() - 1);
        }
    }

    // Folded: one tile a row as wide as the page, no filler, the groups in the popup list.
    ASSERT_EQ(m_Pane.SelectGroup(UID("Zeta"), 0), kErrNone);
    ASSERT_EQ(m_Pane.SetCollapsed(1, 0), kErrNone);
    EXPECT_EQ(m_Pane.Content()->UIWidth(), CPV3ResourcePane::kCollapsedWidth);
    ASSERT_EQ(m_Pane.TileButtons().size(), 5u);
    for (size_t i = 0; i < m_Pane.TileButtons().size(); ++i) {
        const gCRect tile = m_Pane.TileButtons()[i]->Widget()->Rect();
        EXPECT_EQ(tile.left, 0);
        EXPECT_EQ(tile.top, int(i) * (kTileHeight + 1));
        EXPECT_EQ(tile.right - tile.left, m_Pane.PageContent()->Width());
    }
    EXPECT_EQ(Filler(), nullptr);
    ASSERT_NE(m_Pane.GroupPopup(), nullptr);
    EXPECT_EQ(m_Pane.GroupPopup()->CurrentValueString().Utf8(), "Zeta");
    ASSERT_EQ(m_Pane.SetCollapsed(0, 0), kErrNone);
    EXPECT_EQ(m_Pane.Content()->UIWidth(), CPV3ResourcePane::kExpandedWidth);
    EXPECT_NE(Filler(), nullptr);
}

TEST_F(ResourcePaneTest, AModalPaneReportsAPickOnlyOnOKWithAFileThatIsThere)
{
    m_Pane.MakeModal();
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
        ASSERT_EQ(m_Pane.CloseModalPane(c.result), kErrNone);
        EXPECT_EQ(target.m_aPicked, c.reported ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    }
    m_Pane.DestroyPane();
}

TEST_F(ResourcePaneTest, GroupButtonsTakeTheTintOrGrey)
{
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
        EXPECT_EQ(CPV3ResourcePane::GroupButtonColour(CPixel(c.tint), 0).m_nValue,
                  c.categoryGrey ? grey.m_nValue : c.tint);
        EXPECT_EQ(CPV3ResourcePane::GroupButtonColour(CPixel(c.tint), 1).m_nValue, c.fixedGrey ? grey.m_nValue : c.tint);
    }
}
