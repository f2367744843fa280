// The toolbox saved with a painting and read back when the painting opens:
// its entries come back in order, and the layer and stencil entries find
// the reopened painting's layer and stencil although the stencil's block
// comes after the toolbox's in the file.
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
#include "support/TestStrings.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxPreset.h"
#include "ui/UiAppTest.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOilBrush = 3001000054u;

// Runs each test on one open 200 by 150 painting with the program's toolbox. The helpers build
// layers, stencils and files around that painting, and the tests compare what the toolbox holds
// before saving and after opening.
class ToolboxPainting : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV4Toolbox::InstallLayer();
        CPV3SwatchManager::InstallLayer();
        CPV3FrisketManager::InstallLayer();
        UiAppTest::SetUp();
        CProjectInfo info;
        info.m_nWidth = 200;
        info.m_nHeight = 150;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
        m_pToolbox = CPV4Toolbox::Current();
        ASSERT_NE(m_pToolbox, nullptr);
    }

    // Resolved on each call, so the same expression means the first painting before
    // OpenPaintingFile and the reopened one after it.
    CDocument& Document() { return *m_pManager->ActiveDocument(); }
    std::string PathOf(const char* name) const { return m_Folders.Path() + "/" + name; }
    int Save(const std::string& path)
    {
        // Only the copy's file reference is changed, so the painting is saved under the given path
        // with its other settings as they stand.
        CProjectInfo info = Document().Info();
        info.m_FileRef = gCFRef(Text(path));
        return CPV3ProjectIO::SaveProject(&info);
    }
    // A layer named name on top of the painting: its index.
    int32_t AddLayer(const char* name)
    {
        CLayerManager& layers = Document().Canvas().LayerManager();
        // Taken before adding, the count equals the index the new layer will get: 1 for the first
        // layer added, since a new painting starts with one.
        const int32_t top = layers.LayerCount();
        EXPECT_EQ(layers.AddLayerNoUndo(top, CLayerBase::kPaint), kErrNone);
        layers.Layer(top)->m_sName = Text(name);
        return top;
    }
    CFrisketWidget* AddRuler()
    {
        // Given to the manager and not deleted here. The returned pointer lets the tests compare
        // this ruler's UniqueID with the one found after reopening.
        auto* ruler = new CFrisketWidget;
        ruler->SetCanvas(&Document().Canvas());
        EXPECT_EQ(ruler->SetType(CFrisketWidget::kKindRuler), kErrNone);
        EXPECT_EQ(CPV3FrisketManager::Current()->AddFrisketToUI(ruler, 1, 0, gCRPoint{100, 75}), kErrNone);
        return ruler;
    }
    // Each entry's type and shown name, holder by holder.
    std::vector<std::string> Entries() const
    {
        std::vector<CPV4ToolboxObject*> objects;
        (void)m_pToolbox->GetCompositeObjectArray(&objects);
        // One string per object, such as "3 Edge" for a stencil entry, so a single vector
        // comparison checks type, name and order.
        std::vector<std::string> entries;
        for (const CPV4ToolboxObject* object : objects)
            entries.push_back(std::to_string(object->m_nType) + " " + object->ShownName().Utf8());
        return entries;
    }

    // Borrowed, not owned. It stays in use across the opening of a second painting.
    CPV4Toolbox* m_pToolbox = nullptr;
};

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<CPV4ToolboxPreset> Preset(const char* category, const char* item)
{
    // Ownership stays with the unique_ptr until the caller releases it into AddUserObject.
    auto preset = std::make_unique<CPV4ToolboxPreset>();
    preset->m_nToolCommand = kOilBrush;
    (void)preset->SetSourceData(Text(category), Text(item));
    return preset;
}

} // namespace

TEST_F(ToolboxPainting, AReopenedPaintingBringsBackItsToolboxWithItsLayerAndStencil)
{
    ASSERT_NE(CPV3FrisketManager::Current(), nullptr);
    // Sky ends up between the painting's first layer and Trees, so finding it again needs the
    // right UID and not merely the top or bottom layer.
    const int32_t sky = AddLayer("Sky");
    (void)AddLayer("Trees");
    CFrisketWidget* ruler = AddRuler();
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thick", "Bristle").release(), 0, 1), kErrNone);
    ASSERT_EQ(m_pToolbox->AddUserObject(Preset("Thin", "Round").release(), 0, 1), kErrNone);
    ASSERT_EQ(m_pToolbox->AddUserObject(new CPV4ToolboxLayer(CPV4ToolboxLayer::LayerUIDAt(sky)), 0, 1), kErrNone);
    auto* stencil = new CPV4ToolboxStencil(ruler->UniqueID());
    stencil->m_csName = Text("Edge");
    ASSERT_EQ(m_pToolbox->AddUserObject(stencil, 0, 1), kErrNone);
    const std::vector<std::string> saved = Entries();
    // Fixes the starting list in plain text. Without it, a toolbox that took no entries would also
    // equal itself after reopening.
    ASSERT_EQ(saved, (std::vector<std::string>{"0 Bristle", "0 Round", "2 Sky", "3 Edge"}));
    const std::string path = PathOf("Toolbox.ptg");
    ASSERT_EQ(Save(path), kErrNone);

    // Emptied so that the entries seen after opening can only have been read from the copy.
    ASSERT_EQ(m_pToolbox->ClearToolbox(1), kErrNone);
    // (A copy: the file itself is the first painting's, which is open.)
    const std::string copy = PathOf("Copy.ptg");
    std::filesystem::copy_file(path, copy);
    ASSERT_EQ(CHFMApp::OpenPaintingFile(gCFRef(Text(copy))), kErrNone);
    EXPECT_EQ(Entries(), saved);

    // The entries stand for the reopened painting's own layer and stencil.
    std::vector<CPV4ToolboxObject*> objects;
    (void)m_pToolbox->GetCompositeObjectArray(&objects);
    ASSERT_EQ(objects.size(), 4u);
    const auto* layer = static_cast<const CPV4ToolboxLayer*>(objects[2]);
    // The UID is asked from the painting now active, so this fails if the entry still held a UID
    // that means nothing there.
    EXPECT_EQ(layer->m_nSourceUID, CPV4ToolboxLayer::LayerUIDAt(sky));
    EXPECT_EQ(layer->LayerIndex(), sky);
    const auto* reopened = static_cast<const CPV4ToolboxStencil*>(objects[3]);
    ASSERT_NE(reopened->m_nSourceUID, 0u);
    // The two stencils differ in UniqueID, and the reopened one remembers the saved ID as
    // LoadedUniqueID. Comparing that with the first ruler proves that the entry was led to the
    // matching stencil.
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
    // The negative result gives the later search its meaning: a painting without entries does not
    // contain these four bytes.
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
    // Past the tag's 4 bytes lies the block's 8-byte length, and 12 bytes in begins the first
    // inner record with the same layout. Copying the outer length into the inner one makes that
    // record reach 12 bytes beyond its block.
    std::memcpy(&length, damaged.data() + block + 4, sizeof length);
    std::memcpy(damaged.data() + block + 12 + 4, &length, sizeof length);
    const std::string copy = PathOf("Damaged copy.ptg");
    // The temporary stream closes at the semicolon, so the bytes are on disk before the next step
    // opens the file.
    std::ofstream(copy, std::ios::binary).write(damaged.data(), std::streamsize(damaged.size()));

    ASSERT_EQ(CHFMApp::OpenPaintingFile(gCFRef(Text(copy))), kErrNone);
    EXPECT_EQ(Document().Info().m_sName.Utf8(), "Damaged copy");
    const CLayerManager& layers = Document().Canvas().LayerManager();
    // The first layer and Sky. The count is asserted because Layer(1) is dereferenced next.
    ASSERT_EQ(layers.LayerCount(), 2);
    EXPECT_EQ(layers.Layer(1)->m_sName.Utf8(), "Sky");
    // Opening a painting empties the toolbox; the damaged block adds nothing.
    EXPECT_TRUE(Entries().empty());
}
