// The custom picker capture: a frame kept inside the window, the pane out
// of its way, the square under it saved as a PNG in the chosen category.
#include "ColourPickerKit.h"
#include "app/CPV3FileLocationManager.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV2CustomColour.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"

namespace {

using Pane = CPV2CustomColour;
using Dialog = CPV4AddToCategoryDialog;

constexpr uint32_t kRed = 0xFFE02010u;

uint32_t At(CImage& image, int32_t x, int32_t y)
{
    CImNav nav(&image);
    return nav.m_fLocked ? nav.Row(y)[x].m_nValue : 0;
}

gCString Text(const char* utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

class CustomColourTest : public ColourPickerFixture {
protected:
    void SetUp() override
    {
        ColourPickerFixture::SetUp();
        m_pUI->SetBackdrop(m_pMainBackdrop);
        // A red square in the middle of the window for the frame to take.
        ASSERT_NE(PlaceRoundedBox(m_pMainBackdrop, 9001, 200, 120, 240, 240, 0, CPixel(kRed)), nullptr);
        m_pMainBackdrop->RecalcSizePosition(0);
        m_pMainBackdrop->InvalidateTotal(1);
    }
    Pane* Open()
    {
        EXPECT_EQ(m_pUI->ExecuteCommand(3001000163u), kErrNone);
        return dynamic_cast<Pane*>(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
    }
    Dialog* NameDialog() { return dynamic_cast<Dialog*>(m_pUI->GetPanel(Dialog::kPanelID, nullptr, 0, nullptr)); }
    static gCFRef Saved(const char* name)
    {
        gCFolderRef user;
        EXPECT_EQ(CPV3FileLocationManager::GetUserFolderForID(Pane::kCustomPickerLocation, &user, 1), kErrNone);
        gCFolderRef category;
        user.GetChildFolder(Text("Custom"), category);
        return gCFRef(category.Reference() + Text("/") + Text(name));
    }
};

} // namespace

// Wherever the frame is asked to go, it ends wholly inside the window and
// the point comes back where it went.
TEST_F(CustomColourTest, TheFrameStaysInsideTheWindow)
{
    Pane* pane = Open();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->SampleFrame(), nullptr);
    const int32_t w = m_pMainBackdrop->UIWidth(), h = m_pMainBackdrop->UIHeight(), half = Pane::kFrameSide / 2;
    EXPECT_EQ(pane->SamplePoint().x, w / 2);
    struct SCase {
        gCPoint asked, kept;
    };
    const SCase cases[] = {
        {{320, 240}, {320, 240}},          {{-50, -50}, {half, half}},
        {{5000, 5000}, {w - half, h - half}}, {{half - 1, h - half + 1}, {half, h - half}},
    };
    for (const SCase& c : cases) {
        gCPoint at = c.asked;
        pane->SetCanvasSamplePoint(at, 0);
        EXPECT_EQ(at.x, c.kept.x) << c.asked.x;
        EXPECT_EQ(at.y, c.kept.y) << c.asked.y;
        EXPECT_EQ(pane->SamplePoint().x, c.kept.x);
        const gCRect& frame = pane->SampleFrame()->Rect();
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.right, m_pMainBackdrop->Width());
        EXPECT_LE(frame.bottom, m_pMainBackdrop->Height());
    }
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// The frame brought up under the pane sends it to the bottom of the
// window; brought down to it there, back to the top.
TEST_F(CustomColourTest, ThePaneHopsOutOfTheFramesWay)
{
    Pane* pane = Open();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->Root(), nullptr);
    EXPECT_EQ(pane->PaneAtTop(), 1);
    const int32_t h = m_pMainBackdrop->Height();
    gCPoint up{320, 0};
    pane->SetCanvasSamplePoint(up, 0);
    EXPECT_EQ(pane->PaneAtTop(), 0);
    EXPECT_EQ(pane->Root()->Rect().bottom, h - 10);
    gCPoint down{320, 5000};
    pane->SetCanvasSamplePoint(down, 0);
    EXPECT_EQ(pane->PaneAtTop(), 1);
    EXPECT_EQ(pane->Root()->Rect().top, 10);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// A pane inside the window is placed in interface units: at twice the
// scale it lands twice as far in pixels, and its stored place is the same.
TEST_F(CustomColourTest, AnInWindowPaneIsPlacedInInterfaceUnitsAtEveryScale)
{
    Pane* pane = Open();
    ASSERT_NE(pane, nullptr);
    for (float scale : {1.0f, 2.0f}) {
        pane->Root()->SetUIScale(scale);
        ASSERT_EQ(pane->SetPanelPosition(10, 20, 0, 0, CPV5PanePositioner::kAreaDesktop), kErrNone);
        const gCRect& parent = pane->Root()->Parent()->Rect();
        EXPECT_EQ(pane->Root()->Rect().left - parent.left, int(10 * scale)) << scale;
        EXPECT_EQ(pane->Root()->Rect().top - parent.top, int(20 * scale)) << scale;
    }
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// OK asks for a name; the named square is written as a PNG of the frame's
// size holding what was under it, and the pane goes.
TEST_F(CustomColourTest, ANamedCaptureIsSavedInItsCategory)
{
    Pane* pane = Open();
    ASSERT_NE(pane, nullptr);
    gCPoint middle{320, 240};
    pane->SetCanvasSamplePoint(middle, 1);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    ASSERT_NE(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr), nullptr) << "the pane waits for the name";
    Dialog* dialog = NameDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->NameEdit(), nullptr);
    dialog->NameEdit()->SetText(Text("Reds"), 0, 0);
    dialog->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr), nullptr);

    gCFRef saved = Saved("Reds.png");
    ASSERT_EQ(saved.Exists(), 1);
    gCMemFile file;
    ASSERT_EQ(gCFileIO::LoadMemFile(file, &saved), kErrNone);
    CImage picture;
    gCImageIO::CParamsForReadImage params;
    ASSERT_EQ(gCImageIO::ReadImage(file, picture, &params), kErrNone);
    EXPECT_EQ(picture.Width(), Pane::kFrameSide);
    EXPECT_EQ(picture.Height(), Pane::kFrameSide);
    for (const gCPoint p : {gCPoint{1, 1}, gCPoint{108, 108}, gCPoint{214, 214}})
        EXPECT_EQ(At(picture, p.x, p.y) & 0xFFFFFFu, kRed & 0xFFFFFFu) << p.x;
}

// Cancel, or OK and then no name, writes nothing.
TEST_F(CustomColourTest, CancellingWritesNothing)
{
    Pane* pane = Open();
    ASSERT_NE(pane, nullptr);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    Dialog* dialog = NameDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->NameEdit()->SetText(Text("Never"), 0, 0);
    dialog->CloseModalPane(CPV5Pane::kResultCancel);
    pane = dynamic_cast<Pane*>(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(pane, nullptr) << "without a name the pane stays";
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(Saved("Never.png").Exists(), 0);
}

// Names that could leave the category folder or hide the file are refused
// and keep the dialog up.
TEST_F(CustomColourTest, UnsafeNamesAreRefused)
{
    CPV4AddToCategorySetup request;
    request.m_nLocationID = Pane::kCustomPickerLocation;
    request.m_csExtension = Text(".png");
    for (const char* bad : {"", ".hidden", "..", "a/b", "a\\b", "a:b", "tab\there", "bell\x7f"}) {
        gCFRef file;
        EXPECT_EQ(Dialog::FileForName(request, Text(bad), file), kErrBadParam) << bad;
    }
    request.m_csCategory = Text("../elsewhere");
    gCFRef file;
    EXPECT_EQ(Dialog::FileForName(request, Text("fine"), file), kErrBadParam);
    request.m_csCategory = Text("Mine");
    ASSERT_EQ(Dialog::FileForName(request, Text("fine. name"), file), kErrNone);
    EXPECT_TRUE(file.Reference().Utf8().ends_with("/Mine/fine. name.png")) << file.Reference().Utf8();

    Pane* pane = Open();
    ASSERT_NE(pane, nullptr);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    Dialog* dialog = NameDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->NameEdit()->SetText(Text("../up"), 0, 0);
    dialog->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(NameDialog(), dialog);
    EXPECT_TRUE(dialog->Visible());
    dialog->CloseModalPane(CPV5Pane::kResultCancel);
    ASSERT_NE(pane = dynamic_cast<Pane*>(m_pUI->GetPanel(Pane::kPanelID, nullptr, 0, nullptr)), nullptr);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// A square that runs past the window's edge takes what is inside and
// stretches it over the whole square.
TEST_F(CustomColourTest, AnEdgeCaptureIsStretched)
{
    CImage* buffer = m_pMainBackdrop->BackBufferImage();
    ASSERT_NE(buffer, nullptr);
    {
        CImNav nav(buffer);
        ASSERT_TRUE(nav.m_fLocked);
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 30; ++x)
                nav.Row(y)[x] = CPixel(x < 15 ? 0xFFFF0000u : 0xFF0000FFu);
    }
    std::unique_ptr<CImage> square = Pane::CaptureSquare(*m_pMainBackdrop, gCPoint{10, 10}, 40, 20);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Width(), 40);
    EXPECT_EQ(square->Height(), 40);
    EXPECT_EQ(At(*square, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(At(*square, 17, 38), 0xFFFF0000u);
    EXPECT_EQ(At(*square, 23, 2), 0xFF0000FFu);
    EXPECT_EQ(At(*square, 38, 38), 0xFF0000FFu);
    EXPECT_EQ(Pane::CaptureSquare(*m_pMainBackdrop, gCPoint{-100, -100}, 40, 20), nullptr);
}
