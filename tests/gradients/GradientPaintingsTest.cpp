// The local gradient set and the fill texture follow the active painting:
// a painting made or opened without them never gets another painting's.
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "collections/CTextureFillManager.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "documents/CPV3ProjectIO.h"
#include "base/gCFRef.h"
#include "gradients/CGradientParts.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"

using namespace gradient_test;

namespace {

// The program's parts started headless, with its first painting open.
class GradientPaintings : public testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CGradientParts::InstallLayer();
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        m_pManager = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
        ASSERT_EQ(NewPainting(int(0xFF000002)), kErrNone);
        ASSERT_EQ(m_pManager->DocumentCount(), 1);
    }
    void TearDown() override
    {
        for (int32_t i = 0; m_pManager && i < m_pManager->DocumentCount(); ++i)
            *m_pManager->DocumentAt(i)->ModifiedFlag() = 0;
        m_App.DoSystemQuit();
        CHFMApp::SetPartsMaker(nullptr);
    }

    std::string PathOf(const char* name) const { return m_Folders.Path() + "/" + name; }

    // The first painting, as the program starts with it (0xFF000002), or a
    // new one in a new document, as File > New makes it (0xFF00120F).
    static int NewPainting(int id)
    {
        CProjectInfo info;
        info.m_nWidth = 120;
        info.m_nHeight = 90;
        return gCCmdTarget::SetBackboneData(id, &info, sizeof info);
    }
    int Save(const std::string& path)
    {
        CProjectInfo info = m_pManager->ActiveDocument()->Info();
        info.m_FileRef = gCFRef(Text(path));
        return CPV3ProjectIO::SaveProject(&info);
    }
    // Opens the file as File > Open does.
    static int Open(const std::string& path) { return CHFMApp::OpenPaintingFile(gCFRef(Text(path))); }
    // The local set's names, and the current texture's name after a bar.
    static std::string Held()
    {
        std::string held;
        const gCArray<CPVGradient>& set = CGradientParts::Gradients()->LocalGradients();
        for (int i = 0; i < set.GetSize(); ++i)
            held += set[i].m_Name.Utf8() + " ";
        return held + "| " + CGradientParts::Textures()->Current().m_Name.Utf8();
    }

    ScratchUserFolders m_Folders;
    CHFMApp m_App;
    CDocumentManager* m_pManager = nullptr;
};

} // namespace

TEST_F(GradientPaintings, TheLocalSetAndTextureFollowTheActivePainting)
{
    // The first painting takes a set and a texture, as reading a file would.
    CDocument* first = m_pManager->ActiveDocument();
    gCArray<CPVGradient> set;
    CPVGradient g;
    g.m_Name = u"Dusk";
    AddColour(g, 0.5f, 0.25f, 0.5f, 0.75f);
    set.Add(g);
    ASSERT_EQ(CGradientParts::Gradients()->SetLocalGradient(set, 0), kErrNone);
    CTextureFillManager::CTexture texture;
    texture.m_Name = u"Paper";
    ASSERT_EQ(CGradientParts::Textures()->MakeCurrent(texture), kErrNone);
    const std::string withSet = PathOf("Dusk.ptg"), without = PathOf("Plain.ptg");
    ASSERT_EQ(Save(withSet), kErrNone);

    // A new painting has neither, and saved, holds neither.
    ASSERT_EQ(NewPainting(int(0xFF00120F)), kErrNone);
    ASSERT_EQ(m_pManager->DocumentCount(), 2);
    EXPECT_EQ(Held(), "| ");
    ASSERT_EQ(Save(without), kErrNone);

    // The first painting gets its own back when it is active again.
    ASSERT_EQ(m_pManager->SetActiveDocument(int64_t(first->ID()), 1), kErrNone);
    EXPECT_EQ(Held(), "Dusk | Paper");

    // A file without a set opens without one; a file with one, with it.
    ASSERT_EQ(Open(without), kErrNone);
    EXPECT_EQ(Held(), "| ");
    // (A copy: the file itself is the first painting's, which is open.)
    const std::string copy = PathOf("Copy.ptg");
    std::filesystem::copy_file(withSet, copy);
    ASSERT_EQ(Open(copy), kErrNone);
    EXPECT_EQ(Held(), "Dusk | Paper");
    ASSERT_EQ(m_pManager->SetActiveDocument(1, 0), kErrNone);
    EXPECT_EQ(Held(), "| ") << "the painting opened without a set";
}
