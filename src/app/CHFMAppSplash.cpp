/*
 * Shows the start-up picture in a window of its own, with a version line and a progress line, and
 * takes it down again. DoSplash builds the picture from resources, hands it to the window, fills
 * in the texts and only then shows the window. SetSplashString changes the progress line while
 * start-up runs, and EndSplash closes the window and brings the main one forward. They share the
 * window pointer and the progress label pointer, which CloseSplash clears together.
 */
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "framework/CMacWindow.h"
#include "framework/DesktopRects.h"
#include "framework/gCResourceIndex.h"
#include "text/CTxWidget.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"

namespace {

constexpr uint32_t kSplashPicture = 128700;
constexpr uint32_t kVersionLabel = 128702;
constexpr uint32_t kProgressLabel = 128703;
constexpr uint32_t kShownChild = 128707;
constexpr uint32_t kBuildVariantString = 150172;
// Not a string ID: SetSplashString takes it as the request for a blank line.
constexpr int32_t kClearLine = -1;

// " 3.0.1 - 64-bit": the version, and the build's variant when the table has one.
gCString VersionLine(const gCString& version)
{
    gCString line;
    if (version.Length() <= 1 || IsMissingText(version))
        return line;
    line = TextOf(u" ") + version;
    const gCString variant = AppString(kBuildVariantString, sizeof(void*) == 8 ? 1 : 0);
    // A variant text of three characters or fewer counts as none, and the line ends after the
    // version.
    if (variant.Length() > 3)
        line = line + TextOf(u" - ") + variant;
    return line;
}

} // namespace

int CHFMApp::DoSplash()
{
    gCRect desktop;
    gDesktopRect(desktop, nullptr);
    // The scale is taken at the desktop's centre, where the window will appear: for a desktop from
    // 0 to 1920 across, x is 960.
    const float scale = ScaleFactorForWindowAtPoint(
        gCPoint{(desktop.left + desktop.right) / 2, (desktop.top + desktop.bottom) / 2});
    CImWidget* picture = CImWidget::CreateFromRes(int(kSplashPicture), nullptr, nullptr, scale);
    if (!picture)
        return kErrNone;
    if (CWidget* shown = picture->FindByID(kShownChild))
        shown->SetVisibility(1, 0);
    // On failure the picture is already deleted and must not be touched. The splash is optional,
    // so the caller still gets kErrNone.
    if (ShowSplashPicture(picture, scale) != kErrNone)
        return kErrNone;
    if (auto* version = dynamic_cast<CTxWidget*>(picture->FindByID(kVersionLabel)))
        version->SetText(VersionLine(AppVersionStringBuild()), 1, 0);
    // Null when the picture has no such child or it is not a text widget; SetSplashString checks
    // for that. It must be set before the first SetSplashString call below, or that call would
    // change no text.
    m_pSplashProgressLabel = dynamic_cast<CTxWidget*>(picture->FindByID(kProgressLabel));
    AddSplashLogo(picture);
    SetSplashString(kClearLine);
    auto* backdrop = static_cast<CBackdrop*>(m_pSplashWindow->Backdrop());
    backdrop->CreationComplete();
    backdrop->InvalidateClient(0);
    m_pSplashWindow->CentreWindow(1);
    m_pSplashWindow->ShowWindow(1);
    backdrop->InvalidateClient(1);
    PumpMessage();
    return kErrNone;
}

// The palette window around the picture, which it then holds; on failure
// the picture and the window are gone.
int CHFMApp::ShowSplashPicture(CWidget* picture, float scale)
{
    m_pSplashWindow = new CPaletteWindow;
    m_pSplashWindow->SetUIScale(scale, 0);
    auto* backdrop = m_pSplashWindow->MakeWindow(gCRect{0, 0, picture->UIWidth(), picture->UIHeight()}, 0, 1)
                         ? dynamic_cast<CBackdrop*>(m_pSplashWindow->Backdrop())
                         : nullptr;
    const int rc = backdrop ? backdrop->AddChild(picture, 0) : int(kErrCreateObject);
    if (rc != kErrNone) {
        // The backdrop has not taken the picture, so it is still ours to delete. Clearing the
        // window pointer makes a later CloseSplash do nothing.
        delete picture;
        m_pSplashWindow->DestroyWindow();
        m_pSplashWindow = nullptr;
        return rc;
    }
    backdrop->SetBackgroundColour(CPixel(0u));
    backdrop->InvalidateClient(0);
    m_pSplashWindow->SetSysKeyOverride(1);
    return kErrNone;
}

// A distributor's logo over the picture, when the program ships one.
void CHFMApp::AddSplashLogo(CWidget* picture)
{
    gCFile file;
    if (gCFileIO::InitLoadFile(file, ResourceFolderName() + TextOf(u":provider.trf"), kOpenReadOnly, 0) != kErrNone ||
        !file.IsOpen())
        return;
    gCResourceIndex index;
    if (index.SetupIndex(&file) != kErrNone)
        return;
    CImWidget* logo = CImWidget::CreateFromRes(TextOf(u"OEM_SplashLogo"), &file, &index, 1.0f);
    // Once added, the logo belongs to the picture; a refused one is deleted here.
    if (logo && picture->AddChild(logo, 0) != kErrNone)
        delete logo;
}

int CHFMApp::SetSplashString(int32_t id)
{
    // A single blank stands for no text, and also replaces a string that the table lacks.
    gCString line = TextOf(u" ");
    if (id != kClearLine) {
        line = AppString(uint32_t(id));
        if (line.Length() > 1 && IsMissingText(line))
            line = TextOf(u" ");
    }
    // There may be no label, before DoSplash or after CloseSplash; messages are pumped all the
    // same.
    if (m_pSplashProgressLabel)
        m_pSplashProgressLabel->SetText(line, 1, 1);
    PumpMessage();
    return kErrNone;
}

int CHFMApp::EndSplash()
{
    CloseSplash();
    if (m_pMainWnd)
        m_pMainWnd->BringToFront();
    return kErrNone;
}

void CHFMApp::CloseSplash()
{
    if (!m_pSplashWindow)
        return;
    PumpMessage();
    m_pSplashWindow->ShowWindow(0);
    m_pSplashWindow->DestroyWindow();
    m_pSplashWindow = nullptr;
    // The label lived in the destroyed window, so a later SetSplashString must not reach it.
    m_pSplashProgressLabel = nullptr;
}
