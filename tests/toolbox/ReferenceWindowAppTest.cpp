// A reference window in the program started headless: a trackpad pinch,
// fed to the window as the desktop passes it on, scales the frame with the
// fingers within 120..1000 a side, turns the window with them and moves it
// where they move; its menu's Make Tracing Image hands the picture over.
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CScrapCanvas.h"
#include "documents/CScrapDocumentSupport.h"
#include "documents/CDocumentManager.h"
#include "formats/gCImageIO.h"
#include "panels/CAllPanesFactory.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "stencils/CTracingManager.h"
#include "stickers/CStickerParts.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CToolboxPanesFactory.h"
#include "ui/CPV3MenuManager.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CXFormWidget.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

// The program started headless with its first painting, and one reference
// window of a 200 x 100 picture on it.
class ReferenceWindowApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCImageCodec::Install(&gCImageIO::Codec());
        CHFMApp::SetPartsMaker(&CStickerParts::Make);
        CStickerParts::InstallLayer();
        CPV3ReferenceManager::InstallLayer();
        CTracingManager::InstallLayer();
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        m_pDocuments = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
        CProjectInfo info;
        info.m_nWidth = 120;
        info.m_nHeight = 90;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
        CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->CreateFromImage(new CImage(200, 100), m_pDocuments->ActiveDocument()), kErrNone);
        ASSERT_EQ(manager->References().size(), 1u);
        m_pWindow = manager->References().front();
        ASSERT_NE(m_pWindow->PaletteWindow(), nullptr);
    }
    void TearDown() override
    {
        for (int32_t i = 0; m_pDocuments && i < m_pDocuments->DocumentCount(); ++i)
            *m_pDocuments->DocumentAt(i)->ModifiedFlag() = 0;
        if (m_pDocuments)
            m_App.DoSystemQuit();
        CHFMApp::SetUIMaker(nullptr);
        CHFMApp::SetPartsMaker(nullptr);
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }

    // The frame's size: the image area and its border.
    gCPoint Frame() const
    {
        const CImage* display = m_pWindow->DisplayImage();
        return {display->Width() + 2 * CRefGeometry::kBorder, display->Height() + 2 * CRefGeometry::kBorder};
    }
    // The gesture as the desktop hands it to the window, over the picture's centre.
    void Feed(const CGestureData& gesture, CWidget::EGestureState state) const
    {
        const gCPoint frame = Frame();
        m_pWindow->PaletteWindow()->OnGesture(gCPoint{frame.x / 2, frame.y / 2}, gesture, unsigned(state));
    }
    static CGestureData Pinched(float scale, float turns = 0, gCRPoint offset = {})
    {
        CGestureData gesture;
        gesture.m_rScale = scale;
        gesture.m_rRotation = turns;
        gesture.m_ptOffset = offset;
        return gesture;
    }

    CAllPanesFactory m_Others;
    CToolboxPanesFactory m_Factory{m_Others};
    ScratchUserFolders m_Folders;
    CHFMApp m_App;
    CDocumentManager* m_pDocuments = nullptr;
    CPV2Reference* m_pWindow = nullptr;
};

using ReferencePinch = ReferenceWindowApp;
using ReferenceMenu = ReferenceWindowApp;

} // namespace

TEST_F(ReferencePinch, TheFrameScalesWithTheFingersWithinItsLimits)
{
    ASSERT_EQ(Frame().x, 220);
    ASSERT_EQ(Frame().y, 120);
    struct {
        float scale;
        gCPoint frame;
    } const kCases[] = {
        {1.5f, {330, 180}},
        {0.5f, {220, 120}},  // no side below 120, the shape kept
        {6.0f, {1000, 545}}, // none above 1000
        {NAN, {220, 120}},
    };
    for (const auto& c : kCases) {
        Feed(Pinched(1), CWidget::kGestureBegan);
        Feed(Pinched(c.scale), CWidget::kGestureChanged);
        Feed(Pinched(c.scale), CWidget::kGestureEnded);
        EXPECT_EQ(Frame().x, c.frame.x) << "scale " << c.scale;
        EXPECT_EQ(Frame().y, c.frame.y) << "scale " << c.scale;
        // The next pinch starts from the start size again.
        Feed(Pinched(1), CWidget::kGestureBegan);
        Feed(Pinched(220.0f / float(Frame().x)), CWidget::kGestureEnded);
    }
}

TEST_F(ReferencePinch, TheWindowTurnsAgainstTheFingersAndMovesWithThem)
{
    const float start = m_pWindow->View().rRotation;
    auto* root = dynamic_cast<CXFormWidget*>(m_pWindow->Root());
    ASSERT_NE(root, nullptr);
    const gCRect before = m_pWindow->PaletteWindow()->ClientArea();
    Feed(Pinched(1), CWidget::kGestureBegan);
    // A quarter turn anticlockwise, the fingers 30 right and 20 down.
    Feed(Pinched(1, 0.25f, {30, 20}), CWidget::kGestureChanged);
    constexpr float kTurn = 6.28318530718f;
    const float expected = std::fmod(start - 0.25f * kTurn + kTurn, kTurn);
    EXPECT_NEAR(m_pWindow->View().rRotation, expected, 1e-4);
    EXPECT_NEAR(root->Rotation(), expected / kTurn, 1e-4) << "the content is drawn turned";
    // Turned a quarter, the window holds the frame on its side, its centre moved with the fingers.
    const gCRect after = m_pWindow->PaletteWindow()->ClientArea();
    EXPECT_GT(after.bottom - after.top, after.right - after.left);
    EXPECT_NEAR((after.left + after.right) / 2 - (before.left + before.right) / 2, 30, 2);
    EXPECT_NEAR((after.top + after.bottom) / 2 - (before.top + before.bottom) / 2, 20, 2);
    Feed(Pinched(1, 0.25f, {30, 20}), CWidget::kGestureEnded);
}

TEST_F(ReferenceMenu, ThePictureBecomesTheShownTracingImageWithoutTheEarlierFilesName)
{
    // A tracing image read from a file names it; the painting would read that file again.
    gCString earlier = Text("/pictures/earlier.png");
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CTracingManager::kDataName, &earlier, sizeof earlier), kErrNone);
    ASSERT_EQ(m_pWindow->MakeTracingImage(), kErrNone);
    const CImage* image = nullptr;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(CTracingManager::kDataImagePointer, &image, sizeof image), kErrNone);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, m_pWindow->SourceImage()) << "the tracing image is a copy";
    EXPECT_EQ(image->Width(), 200);
    EXPECT_EQ(image->Height(), 100);
    CTracingImageDef settings;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(CTracingManager::kDataDefinition, &settings, sizeof settings), kErrNone);
    EXPECT_TRUE(settings.m_csName.IsEmpty()) << settings.m_csName.Utf8();
    EXPECT_EQ(settings.m_fVisible, 1);
}

namespace {

// Scrap windows need their scratch canvases' history and painting streams.
class ScrapAndViewWindows : public ReferenceWindowApp {
protected:
    void SetUp() override
    {
        CScrapCanvas::SetSupport(&m_Scrap);
        ReferenceWindowApp::SetUp();
    }
    void TearDown() override
    {
        ReferenceWindowApp::TearDown();
        CScrapCanvas::SetSupport(nullptr);
    }
    CDocument* Painting() const { return m_pDocuments->ActiveDocument(); }
    static int32_t ActiveCount()
    {
        int32_t count = -1;
        (void)gCCmdTarget::GetUIData(CPV3ReferenceManager::kDataActiveCount, &count, sizeof count);
        return count;
    }

    CScrapDocumentSupport m_Scrap;
};

} // namespace

// Made from the pane's commands, a scrap window shows its own 400 by 400
// canvas and a view the painting's own image; saved, each comes back as
// its kind, the scrap with its canvas and the view on the painting.
TEST_F(ScrapAndViewWindows, EachShowsItsCanvasAndComesBackAsItsKind)
{
    CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    ASSERT_EQ(ui->ExecuteCommand(CPV3ReferenceManager::kCmdAddScrap, 0, nullptr, ECommandOrigin::kUser), kErrNone);
    ASSERT_EQ(ui->ExecuteCommand(CPV3ReferenceManager::kCmdAddView, 0, nullptr, ECommandOrigin::kUser), kErrNone);
    ASSERT_EQ(manager->References().size(), 3u);
    CPV2Reference* scrap = manager->References()[1];
    CPV2Reference* view = manager->References()[2];
    EXPECT_EQ(ActiveCount(), 3);

    struct Case {
        CPV2Reference* window;
        int32_t kind;
        gCPoint picture;
    };
    for (const Case c : {Case{scrap, CPV2Reference::kKindScrap, {400, 400}}, Case{view, CPV2Reference::kKindView, {120, 90}}}) {
        ASSERT_EQ(c.window->Kind(), c.kind);
        ASSERT_NE(c.window->Panel(), nullptr);
        ASSERT_NE(c.window->SourceImage(), nullptr);
        EXPECT_EQ(c.window->SourceImage()->Width(), c.picture.x) << "kind " << c.kind;
        EXPECT_EQ(c.window->SourceImage()->Height(), c.picture.y) << "kind " << c.kind;
        gCMemFile saved;
        ASSERT_EQ(c.window->SaveData(saved), kErrNone);
        CRefBlock block;
        ASSERT_EQ(saved.SetFilePos(0), 0);
        ASSERT_EQ(block.Read(saved, uint64_t(saved.Length())), kErrNone);
        ASSERT_EQ(block.nKind, c.kind);
        ASSERT_EQ(manager->CreateFromBlock(block, Painting()), kErrNone) << "kind " << c.kind;
        CPV2Reference* again = manager->References().back();
        EXPECT_EQ(again->Kind(), c.kind);
        ASSERT_NE(again->SourceImage(), nullptr);
        EXPECT_EQ(again->SourceImage()->Width(), c.picture.x) << "kind " << c.kind;
        EXPECT_EQ(again->SourceImage()->Height(), c.picture.y) << "kind " << c.kind;
    }
    EXPECT_EQ(view->SourceImage(), Painting()->Canvas().CanvasImage()) << "a view shows the painting itself";
    EXPECT_NE(manager->References().back()->SourceImage(), nullptr);
    EXPECT_NE(scrap->SourceImage(), manager->References()[3]->SourceImage()) << "a scrap read back has a canvas of its own";
    EXPECT_EQ(ActiveCount(), 5);
}

// Show All and Hide All References stand greyed while the active painting
// has no window.
TEST_F(ReferenceMenu, ShowAndHideAllAreGreyedForAPaintingWithoutWindows)
{
    constexpr int32_t kWindowMenu = 100002;
    constexpr uint32_t kHideAll = CPV3ReferenceManager::kCmdHideAll, kShowAll = CPV3ReferenceManager::kCmdShowAll;
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kWindowMenu, kHideAll), 0);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kWindowMenu, kShowAll), 0);
    ASSERT_EQ(CPV3ReferenceManager::Current()->RemoveReferenceImage(m_pWindow), kErrNone);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kWindowMenu, kHideAll), 1) << "the painting has no window left";
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kWindowMenu, kShowAll), 1);
}

