// The toolbox in the running program. Saved with a painting and read back
// when the painting opens, its entries come back in order, and the layer
// and stencil entries find the reopened painting's layer and stencil
// although the stencil's block comes after the toolbox's in the file. In
// the panel, layer and stencil entries show previews, an entry's menu
// removes it or acts on its layer or stencil,
// a swatch's menu renames it in a field over its row, and a swatch dragged
// by a row moves one place.
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "canvas/CLayerBase.h"
#include "documents/CDocument.h"
#include "documents/CPV3ProjectIO.h"
#include "gradients/CPV3SwatchManager.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "support/HeadlessClicks.h"
#include "support/TestStrings.h"
#include "text/CTxEdWidget.h"
#include "toolbox/CPV4ToolboxPanel.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3TextEdit.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxPreset.h"
#include "ui/UiAppTest.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every preset made in this file carries this one tool command, and presets with the same tool,
// category and item count as equal, so entries added together must differ in category or item
// name.
constexpr uint32_t kOilBrush = 3001000054u;

// Shared fixture for both suites below. Each test starts with one open painting and the program's
// toolbox, and the helpers drive that pair the way a user would: through the layer and stencil
// managers, a saved file, or clicks in the panel.
class ToolboxApp : public UiAppTest {
protected:
    void SetUp() override
    {
        // The layers go in ahead of the base SetUp, and the toolbox is looked up only after the
        // base SetUp and the new painting.
        CPV4Toolbox::InstallLayer();
        CPV3SwatchManager::InstallLayer();
        CPV3FrisketManager::InstallLayer();
        UiAppTest::SetUp();
        CProjectInfo info;
        // The 4 to 3 proportion matters later: the panel test expects a layer preview of 36 by 27,
        // which is 200 by 150 scaled by 0.18.
        info.m_nWidth = 200;
        info.m_nHeight = 150;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
        m_pToolbox = CPV4Toolbox::Current();
        ASSERT_NE(m_pToolbox, nullptr);
    }

    // Asks the manager anew on each call, so after OpenPaintingFile it gives the reopened
    // painting. A reference kept from before still means the first one.
    CDocument& Document() { return *m_pManager->ActiveDocument(); }
    std::string PathOf(const char* name) const { return m_Folders.Path() + "/" + name; }
    // Saves through a copy of the document's info in which only the file reference is replaced.
    // The caller chooses the path and checks the returned code.
    int Save(const std::string& path)
    {
        CProjectInfo info = Document().Info();
        info.m_FileRef = gCFRef(Text(path));
        return CPV3ProjectIO::SaveProject(&info);
    }
    // A layer named name on top of the painting: its index.
    int32_t AddLayer(const char* name)
    {
        CLayerManager& layers = Document().Canvas().LayerManager();
        // The count before adding is the new layer's index. A new painting already has one layer,
        // so the first layer added here gets 1 and the second gets 2.
        const int32_t top = layers.LayerCount();
        // EXPECT rather than ASSERT, because ASSERT leaves with a plain return and does not
        // compile in a function that returns a value. AddRuler and RightClick do the same.
        EXPECT_EQ(layers.AddLayerNoUndo(top, CLayerBase::kPaint), kErrNone);
        layers.Layer(top)->m_sName = Text(name);
        return top;
    }
    CFrisketWidget* AddRuler()
    {
        auto* ruler = new CFrisketWidget;
        ruler->SetCanvas(&Document().Canvas());
        EXPECT_EQ(ruler->SetType(CFrisketWidget::kKindRuler), kErrNone);
        // The point is the middle of the 200 by 150 painting. The fixture does not delete the
        // ruler; the tests keep using the pointer after it was handed to the manager.
        EXPECT_EQ(CPV3FrisketManager::Current()->AddFrisketToUI(ruler, 1, 0, gCRPoint{100, 75}), kErrNone);
        return ruler;
    }
    // Each entry's type and shown name, holder by holder.
    std::vector<std::string> Entries() const
    {
        std::vector<CPV4ToolboxObject*> objects;
        (void)m_pToolbox->GetCompositeObjectArray(&objects);
        // The type number comes first in the text, so a layer named Sky gives "2 Sky" and a preset
        // named Bristle gives "0 Bristle". One comparison then covers kind, name and order.
        std::vector<std::string> entries;
        for (const CPV4ToolboxObject* object : objects)
            entries.push_back(std::to_string(object->m_nType) + " " + object->ShownName().Utf8());
        return entries;
    }

    // The panel shown on its own, and its entries.
    void Show(CPV4ToolboxPanel& panel)
    {
        // The root is set up before the panel is shown. A failed ASSERT leaves only this helper,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(panel.Show(0, 0, 0, nullptr), kErrNone);
    }
    // Both values are needed: the resource ID tells object rows from swatch rows, and user data 0
    // holds the UID that tells rows of one kind apart. Null means the row is not in the list,
    // which the removal checks rely on.
    static CWidget* EntryOf(CPV4ToolboxPanel& panel, uint32_t id, uint32_t uid)
    {
        CWidget* list = panel.Root()->FindByID(CPV4ToolboxPanel::kListContent);
        for (int i = 0; list && i < list->ChildCount(); ++i)
            if (list->Child(i)->ResourceID() == id && uint32_t(list->Child(i)->GetUserData(0)) == uid)
                return list->Child(i);
        return nullptr;
    }
    // A right click on the entry, the menu's item chosen: the menu offered.
    platform::PopupMenuRequest RightClick(CPV4ToolboxPanel& panel, CWidget* entry, uint32_t item)
    {
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return {};
        // The choice is queued before the click because the menu is answered while the click is
        // being handled; afterwards it would come too late.
        Desktop().QueuePopupChoice(item);
        // Counting first keeps a menu from an earlier right click from passing as this one's. If
        // none came, the caller gets an empty request and its own checks fail.
        const size_t before = Desktop().PopupMenus().size();
        ClickInWindow(Desktop(), panel.PaletteWindow(), MiddleOfWidget(entry, panel.PaletteWindow()),
                      platform::kButtonRight);
        EXPECT_EQ(Desktop().PopupMenus().size(), before + 1) << "no menu came";
        return Desktop().PopupMenus().size() > before ? Desktop().PopupMenus().back() : platform::PopupMenuRequest{};
    }

    // A press on the entry, moved down by dy in steps of 2, and released.
    void DragDown(CPV4ToolboxPanel& panel, CWidget* entry, int32_t dy)
    {
        ASSERT_NE(entry, nullptr);
        auto* shown = static_cast<platform::HeadlessWindow*>(panel.PaletteWindow()->PlatformWindow());
        const gCPoint at = MiddleOfWidget(entry, panel.PaletteWindow());
        // Follows the motions, so the release lands where the last one ended. A dy of 32 gives 16
        // motions, a dy of 4 gives two, and an odd dy ends one pixel short.
        gCPoint to = at;
        for (int32_t y = 2; y <= dy; y += 2)
            Desktop().QueueMotion(shown, 0, MotionAt(to = gCPoint{at.x, at.y + y}, 1));
        // Motions and release are queued before the press is injected, so code that tracks the
        // mouse from inside the press finds them waiting. The loop at the end pumps whatever is
        // left.
        Desktop().QueueButton(shown, 0, ButtonAt(platform::kButtonLeft, false, to));
        shown->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
    }

    // Borrowed from CPV4Toolbox::Current() in SetUp. The tests go on using it after another
    // painting was opened, so one toolbox serves both paintings.
    CPV4Toolbox* m_pToolbox = nullptr;
};

// The two empty classes add nothing to the fixture. GoogleTest names a suite after its fixture
// class, and this gives painting tests and panel tests their own suite names.
class ToolboxPainting : public ToolboxApp {};
class ToolboxPanelEntries : public ToolboxApp {};

// Keeps the menu's order, because the stencil test checks items by position.
std::vector<uint32_t> Items(const platform::PopupMenuRequest& menu)
{
    std::vector<uint32_t> ids;
    for (const auto& item : menu.items)
        ids.push_back(item.id);
    return ids;
}

// Binary mode keeps the byte offsets as they are in the file. A file that cannot be opened gives
// an empty string, so callers assert that the save succeeded first.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returned in a unique_ptr; the tests release() it into AddUserObject, from where the toolbox has
// charge of it.
std::unique_ptr<CPV4ToolboxPreset> Preset(const char* category, const char* item)
{
    auto preset = std::make_unique<CPV4ToolboxPreset>();
    preset->m_nToolCommand = kOilBrush;
    (void)preset->SetSourceData(Text(category), Text(item));
    return preset;
}

} // namespace

TEST_F(ToolboxPainting, AReopenedPaintingBringsBackItsToolboxWithItsLayerAndStencil)
{
    // AddRuler dereferences the current manager, so a missing one has to end the test here.
    ASSERT_NE(CPV3FrisketManager::Current(), nullptr);
    // Trees goes on top of Sky, so Sky at index 1 is neither the bottom nor the top layer. An
    // entry that fell back to either of those would be noticed.
    const int32_t sky = AddLayer("Sky");
    (void)AddLayer("Trees");
    CFrisketWidget* ruler = AddRuler();
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thick", "Bristle").release(), 0, 1), kErrNone);
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thin", "Round").release(), 0, 1), kErrNone);
    ASSERT_EQ(m_pToolbox->AddUserObject(new CPV4ToolboxLayer(CPV4ToolboxLayer::LayerUIDAt(sky)), 0, 1), kErrNone);
    auto* stencil = new CPV4ToolboxStencil(ruler->UniqueID());
    // The entry shows this name, and "3 Edge" can come back after reopening only if the file
    // carried it.
    stencil->m_csName = Text("Edge");
    ASSERT_EQ(m_pToolbox->AddUserObject(stencil, 0, 1), kErrNone);
    const std::vector<std::string> saved = Entries();
    // Checked against literal text first, so the later comparison with saved cannot pass on two
    // empty or equally wrong lists.
    ASSERT_EQ(saved, (std::vector<std::string>{"0 Bristle", "0 Round", "2 Sky", "3 Edge"}));
    const std::string path = PathOf("Toolbox.ptg");
    ASSERT_EQ(Save(path), kErrNone);

    // With the toolbox emptied, whatever is found after opening the copy must have come out of the
    // file.
    ASSERT_EQ(m_pToolbox->ClearToolbox(1), kErrNone);
    // (A copy: the file itself is the first painting's, which is open.)
    const std::string copy = PathOf("Copy.ptg");
    std::filesystem::copy_file(path, copy);
    ASSERT_EQ(CHFMApp::OpenPaintingFile(gCFRef(Text(copy))), kErrNone);
    EXPECT_EQ(Entries(), saved);
    const std::string third = PathOf("Third.ptg");
    ASSERT_EQ(Save(third), kErrNone);
    // The tag is searched for as the four bytes it has in memory. Finding them in a painting saved
    // after reopening shows that entries read from a file are written out again.
    const uint32_t tag = CPV4Toolbox::kTagBlock;
    EXPECT_NE(FileBytes(third).find(std::string(reinterpret_cast<const char*>(&tag), sizeof tag)), std::string::npos)
        << "saved again, the reopened painting lost the toolbox";

    // The entries stand for the reopened painting's own layer and stencil.
    std::vector<CPV4ToolboxObject*> objects;
    (void)m_pToolbox->GetCompositeObjectArray(&objects);
    ASSERT_EQ(objects.size(), 4u);
    // The casts lean on the order compared above: 0 and 1 are presets, 2 is the layer, 3 is the
    // stencil.
    const auto* layer = static_cast<const CPV4ToolboxLayer*>(objects[2]);
    // LayerUIDAt now answers for the reopened painting, so the UID in the entry has to be that
    // painting's Sky, and LayerIndex has to lead back to the same index.
    EXPECT_EQ(layer->m_nSourceUID, CPV4ToolboxLayer::LayerUIDAt(sky));
    EXPECT_EQ(layer->LayerIndex(), sky);
    const auto* reopened = static_cast<const CPV4ToolboxStencil*>(objects[3]);
    ASSERT_NE(reopened->m_nSourceUID, 0u);
    // The first painting is still open, so its ruler can still be asked. The reopened stencil has
    // a new UniqueID and keeps the one from the file as LoadedUniqueID, which ties the two
    // together.
    EXPECT_NE(reopened->m_nSourceUID, ruler->UniqueID()) << "the first painting's ruler, not the reopened one";
    EXPECT_EQ(CPV3FrisketManager::Current()->GetFrisketByUniqueIDForActiveDocument(reopened->m_nSourceUID)
                  ->LoadedUniqueID(),
              int64_t(ruler->UniqueID()));
}

TEST_F(ToolboxPainting, AnEmptyToolboxAddsNoBlockAndADamagedBlockNeverStopsThePainting)
{
    const uint32_t tag = CPV4Toolbox::kTagBlock;
    const std::string tagBytes(reinterpret_cast<const char*>(&tag), sizeof tag);
    const std::string plain = PathOf("Plain.ptg");
    ASSERT_EQ(Save(plain), kErrNone);
    // This also shows that the tag's bytes do not turn up elsewhere in such a painting, so the
    // search further down can be taken to hit the block.
    EXPECT_EQ(FileBytes(plain).find(tagBytes), std::string::npos);

    // The version record inside the block claims the whole block: the
    // block does not read whole, and the painting opens all the same.
    (void)AddLayer("Sky");
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thick", "Bristle").release(), 0, 1), kErrNone);
    const std::string path = PathOf("Damaged.ptg");
    ASSERT_EQ(Save(path), kErrNone);
    std::string damaged = FileBytes(path);
    const size_t block = damaged.find(tagBytes);
    ASSERT_NE(block, std::string::npos);
    int64_t length = 0;
    // A record is a 4-byte tag, an 8-byte length and then its payload. The block's length lies at
    // +4, its payload starts at +12, and the first inner record's length lies at +16. Given the
    // block's full length, that inner record would end 12 bytes past the block.
    std::memcpy(&length, damaged.data() + block + 4, sizeof length);
    std::memcpy(damaged.data() + block + 12 + 4, &length, sizeof length);
    const std::string copy = PathOf("Damaged copy.ptg");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the painting is opened.
    std::ofstream(copy, std::ios::binary).write(damaged.data(), std::streamsize(damaged.size()));

    ASSERT_EQ(CHFMApp::OpenPaintingFile(gCFRef(Text(copy))), kErrNone);
    // The name shows that the copy became the active painting; the layer checks below would hold
    // for the first painting too.
    EXPECT_EQ(Document().Info().m_sName.Utf8(), "Damaged copy");
    const CLayerManager& layers = Document().Canvas().LayerManager();
    ASSERT_EQ(layers.LayerCount(), 2);
    EXPECT_EQ(layers.Layer(1)->m_sName.Utf8(), "Sky");
    // Opening a painting empties the toolbox; the damaged block adds nothing.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ToolboxPanelEntries, AnEntrysMenuRemovesItOrActsOnItsLayerOrStencil)
{
    const int32_t sky = AddLayer("Sky");
    (void)AddLayer("Trees");
    CFrisketWidget* ruler = AddRuler();
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thick", "Bristle").release(), 0, 1), kErrNone);
    auto* layer = new CPV4ToolboxLayer(CPV4ToolboxLayer::LayerUIDAt(sky));
    ASSERT_EQ(m_pToolbox->AddUserObject(layer, 0, 1), kErrNone);
    // The layer entry is pinned as well, so its removal further down works on an object that both
    // its holder and the pinboard know.
    ASSERT_EQ(m_pToolbox->PinToBoard(layer, -1), kErrNone);
    auto* stencil = new CPV4ToolboxStencil(ruler->UniqueID());
    ASSERT_EQ(m_pToolbox->AddUserObject(stencil, 0, 1), kErrNone);
    // UIDs are kept because two of these objects are removed below. A UID can still be looked up
    // afterwards, a pointer to a removed object cannot be used.
    const uint32_t presetUID = m_pToolbox->GetUserObjectByIndex(0)->m_nUID, layerUID = layer->m_nUID,
                   stencilUID = stencil->m_nUID;
    CPV4ToolboxPanel panel;
    ASSERT_NO_FATAL_FAILURE(Show(panel));
    // The layer's preview has the painting's proportions; the stencil shows one too.
    const auto previewSize = [&](uint32_t uid) {
        // A missing entry, preview or image gives 0 by 0, so the comparison fails with readable
        // numbers instead of a null access.
        CWidget* entry = EntryOf(panel, CPV4ToolboxPanel::kEntry, uid);
        auto* preview = entry ? dynamic_cast<CImWidget*>(entry->FindByID(CPV4ToolboxPanel::kPreview)) : nullptr;
        CImage* image = preview ? preview->Image() : nullptr;
        return image ? std::make_pair(image->Width(), image->Height()) : std::make_pair(0, 0);
    };
    EXPECT_EQ(previewSize(layerUID), std::make_pair(36, 27));
    EXPECT_GT(previewSize(stencilUID).first, 0);

    // The stencil's own items follow Remove from Toolbox; Hide hides it.
    platform::PopupMenuRequest menu =
        RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kEntry, stencilUID), CFrisketWidget::kItemHide);
    EXPECT_EQ(menu.menuID, uint32_t(CPV4ToolboxPanel::kStencilMenu));
    std::vector<uint32_t> ids = Items(menu);
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], CPV4ToolboxPanel::kItemRemoveEntry);
    EXPECT_EQ(ids[2], CFrisketWidget::kItemMask);
    EXPECT_EQ(ruler->Shown(), 0) << "Hide did not reach the stencil";

    // A layer's commands act on the entry's layer, not the active one: the
    // menu carries the layer's index while its command runs.
    struct Heard : CUICommandHost {
        int ExecuteCommand(uint32_t command, void*, void*) override
        {
            const CPV3MenuCustomData* layer = CPV3MenuManager::GetCustomData(CPV3MenuManager::kKeyMenuLayer);
            // The layer is read inside the call because it is set only while the command runs. The
            // -1 for a missing value cannot be taken for a layer index.
            commands.push_back({command, layer ? layer->m_nValue : -1});
            return kErrNone;
        }
        std::vector<std::pair<uint32_t, int64_t>> commands;
    } heard;
    // The host is a local, so it is replaced again straight after the one right click. No ASSERT
    // stands between the two installs, since an early return would leave a dangling host.
    CUICommandHost::Install(&heard);
    menu = RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kEntry, layerUID), 3001000022u);
    CUICommandHost::Install(&m_Commands);
    EXPECT_EQ(menu.menuID, uint32_t(CPV4ToolboxPanel::kLayerMenu));
    ids = Items(menu);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 3001000038u), ids.end()) << "the layer row's Rename… is missing";
    EXPECT_EQ(heard.commands, (std::vector<std::pair<uint32_t, int64_t>>{{3001000022u, sky}}));
    // Remove from Toolbox takes the entry away, and the layer stays.
    (void)RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kEntry, layerUID), CPV4ToolboxPanel::kItemRemoveEntry);
    // The toolbox and the panel are checked separately: the object must be gone from the one and
    // its row from the other.
    EXPECT_EQ(m_pToolbox->GetUserObjectWithID(layerUID), nullptr);
    EXPECT_EQ(EntryOf(panel, CPV4ToolboxPanel::kEntry, layerUID), nullptr);
    EXPECT_EQ(Document().Canvas().LayerManager().Layer(sky)->m_sName.Utf8(), "Sky");

    // A preset's menu holds Remove from Toolbox alone.
    menu = RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kEntry, presetUID), CPV4ToolboxPanel::kItemRemoveEntry);
    EXPECT_EQ(Items(menu), std::vector<uint32_t>{CPV4ToolboxPanel::kItemRemoveEntry});
    EXPECT_EQ(m_pToolbox->GetUserObjectWithID(presetUID), nullptr);
    EXPECT_EQ(EntryOf(panel, CPV4ToolboxPanel::kEntry, presetUID), nullptr);
    EXPECT_NE(EntryOf(panel, CPV4ToolboxPanel::kEntry, stencilUID), nullptr);
}

TEST_F(ToolboxPanelEntries, AStencilsMenuPutsItIntoTheToolboxOnceAndItsEntryCannotAddItAgain)
{
    CFrisketWidget* ruler = AddRuler();
    // Both rounds answer kErrHandled, although the second adds nothing. Only the count below tells
    // whether the stencil went in twice.
    for (int twice = 0; twice < 2; ++twice)
        ASSERT_EQ(ruler->HandlePopupSelection(ruler->MenuID(), CFrisketWidget::kItemAddToToolbox), kErrHandled);
    std::vector<CPV4ToolboxObject*> objects;
    (void)m_pToolbox->GetCompositeObjectArray(&objects);
    ASSERT_EQ(objects.size(), 1u) << "the stencil went in twice";
    ASSERT_EQ(objects[0]->m_nType, int32_t(CPV4ToolboxObject::kStencil));
    EXPECT_EQ(static_cast<const CPV4ToolboxStencil*>(objects[0])->m_nSourceUID, ruler->UniqueID());

    CPV4ToolboxPanel panel;
    ASSERT_NO_FATAL_FAILURE(Show(panel));
    const platform::PopupMenuRequest menu =
        RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kEntry, objects[0]->m_nUID), 0);
    // Searches the items themselves rather than their IDs, because the enabled flag is needed. The
    // item must be present but disabled.
    const auto item = std::find_if(menu.items.begin(), menu.items.end(), [](const platform::PopupMenuItem& each) {
        return each.id == CFrisketWidget::kItemAddToToolbox;
    });
    ASSERT_NE(item, menu.items.end());
    EXPECT_FALSE(item->enabled) << "the toolbox's own entry offers Add to Toolbox";
}

TEST_F(ToolboxPanelEntries, ASwatchIsRenamedFromItsMenuAndAnEmptyNameLeavesItUnnamed)
{
    CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    ASSERT_NE(swatches, nullptr);
    // AddSwatch writes the new UID here. The starting -1 is also what EditedSwatch gives when no
    // swatch is being renamed.
    int uid = -1;
    ASSERT_EQ(swatches->AddSwatch(CPV3SwatchManager::kDocument, CPixel(0xFF2040A0u), Text("Sea"), 0, &uid), kErrNone);
    CPV4ToolboxPanel panel;
    ASSERT_NO_FATAL_FAILURE(Show(panel));
    auto* field = dynamic_cast<CPV3TextEdit*>(panel.GetControl(int32_t(CSwatchNameField::kField)));
    ASSERT_NE(field, nullptr);
    const auto key = [&](uint32_t code) {
        CWidget* taker = nullptr;
        (void)CPV3TextEdit::Key(field, field->TextEdit(), taker, code);
    };
    struct Case {
        const char* typed;
        uint32_t key;
        const char* name;
    };
    // The cases build on one another. Return (13) stores "Deep sea"; Escape (27) drops "Lagoon",
    // so the previous name must still stand; the last one ends as "%%", the name the drag test
    // gives its swatches.
    const Case cases[] = {{"Deep sea", 13, "Deep sea"}, {"Lagoon", 27, "Deep sea"}, {"", 13, "%%"}};
    for (const Case& c : cases) {
        (void)RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kSwatchEntry, uint32_t(uid)),
                         CPV4ToolboxPanel::kItemRenameSwatch);
        // If the menu did not open the field for this swatch, the text and key below would prove
        // nothing, so the test stops.
        ASSERT_EQ(panel.EditedSwatch(), uid) << c.name;
        ASSERT_EQ(field->TextEdit()->SetText(Text(c.typed), 1, 0), kErrNone);
        key(c.key);
        EXPECT_EQ(panel.EditedSwatch(), -1) << c.name;
        EXPECT_EQ(swatches->SwatchByUID(uid)->m_Name.Utf8(), c.name);
    }
    // Delete from the same menu takes the swatch away.
    (void)RightClick(panel, EntryOf(panel, CPV4ToolboxPanel::kSwatchEntry, uint32_t(uid)),
                     CPV4ToolboxPanel::kItemDeleteSwatch);
    EXPECT_EQ(swatches->SwatchByUID(uid), nullptr);
    EXPECT_EQ(EntryOf(panel, CPV4ToolboxPanel::kSwatchEntry, uint32_t(uid)), nullptr);
}

TEST_F(ToolboxPanelEntries, ASwatchDraggedDownByARowMovesOnePlaceLaterAndASmallMoveIsAClick)
{
    CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    ASSERT_NE(swatches, nullptr);
    std::vector<int> uids;
    // The swatches share the name "%%" and are told apart by UID alone.
    for (const uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        int uid = -1;
        ASSERT_EQ(swatches->AddSwatch(CPV3SwatchManager::kDocument, CPixel(colour), Text("%%"), 0, &uid), kErrNone);
        uids.push_back(uid);
    }
    CPV4ToolboxPanel panel;
    ASSERT_NO_FATAL_FAILURE(Show(panel));
    // Reads the manager's array anew on each call, so it shows the order after the latest drag.
    const auto order = [&] {
        const CPV3SwatchManager::SwatchSet& set = *swatches->SwatchArray(CPV3SwatchManager::kDocument);
        std::vector<int> now;
        for (int i = 0; i < set.GetSize(); ++i)
            now.push_back(set[i].m_nUID);
        return now;
    };
    // Four pixels are still a click: nothing moves.
    ASSERT_NO_FATAL_FAILURE(DragDown(panel, EntryOf(panel, CPV4ToolboxPanel::kSwatchEntry, uint32_t(uids[0])), 4));
    EXPECT_EQ(order(), uids);
    // One row (30 high and a pixel apart) down: one place later.
    ASSERT_NO_FATAL_FAILURE(DragDown(panel, EntryOf(panel, CPV4ToolboxPanel::kSwatchEntry, uint32_t(uids[0])), 32));
    EXPECT_EQ(order(), (std::vector<int>{uids[1], uids[0], uids[2]}));
    // The manager's order and the rows on show are compared separately, because the panel could
    // keep stale rows after a correct move.
    EXPECT_EQ(panel.ShownSwatches(), (std::vector<uint32_t>{uint32_t(uids[1]), uint32_t(uids[0]), uint32_t(uids[2])}));
    // The floating chip and the marker went with the drag.
    for (int i = 0; i < panel.Content()->ChildCount(); ++i)
        EXPECT_NE(panel.Content()->Child(i)->ResourceID(), uint32_t(CPV4ToolboxPanel::kSwatchChip));
    EXPECT_EQ(panel.Root()->FindByID(CPV4ToolboxPanel::kInsertMarker), nullptr);
}

TEST_F(ToolboxPanelEntries, AClickOnABlocksTitleFoldsItAndTheMenuOpensEveryBlock)
{
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thick", "Bristle").release(), 0, 1), kErrNone);
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thin", "Round").release(), 0, 1), kErrNone);
    CPV4ToolboxPanel panel;
    ASSERT_NO_FATAL_FAILURE(Show(panel));
    ASSERT_EQ(panel.ShownObjects().size(), 2u);
    CWidget* title = nullptr;
    CWidget* list = panel.Root()->FindByID(CPV4ToolboxPanel::kListContent);
    // Stops at the first title. The toolbox holds presets only, and the IsFolded check below
    // confirms that this was their block.
    for (int i = 0; list && i < list->ChildCount() && !title; ++i)
        if (list->Child(i)->ResourceID() == CPV4ToolboxPanel::kBlockTitle)
            title = list->Child(i);
    ASSERT_NE(title, nullptr);
    ClickInWindow(Desktop(), panel.PaletteWindow(), MiddleOfWidget(title, panel.PaletteWindow()));
    EXPECT_TRUE(panel.ShownObjects().empty()) << "the folded block still shows its entries";
    EXPECT_TRUE(panel.IsFolded(CPV4ToolboxObject::kPreset));
    // Entries added to a folded block wait under its title.
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thin", "Flat").release(), 0, 1), kErrNone);
    EXPECT_TRUE(panel.ShownObjects().empty());
    ASSERT_EQ(panel.FoldAll(false, 0), kErrNone);
    // The two entries from the start and the one added while the block was folded.
    EXPECT_EQ(panel.ShownObjects().size(), 3u);
}
