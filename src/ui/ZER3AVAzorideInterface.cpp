// Services of the manager around the canvas: the quick flip, the help file
// and the web pages, the light interface colour, the switch between the
// interface modes and the menus that modal panes turn off.
#include "ui/ZER3AVAzoride.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFRelative.h"
#include "base/gCFileIO.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "canvas/CCanvas.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformWindow.h"
#include "ui/DocumentBus.h"
#include "widgets/CBackdrop.h"
#include <memory>

namespace {

// The folder of the program's own content, where the help file is when the language has none.
constexpr uint32_t kStrContentFolder = 230u;

// The page of the string in the browser; a failure shows the message with its code.
int OpenPage(uint32_t address, uint32_t failure)
{
    if (const int rc = gCFileIO::URLExecute(AppString(address)))
        ShowAppError(rc, failure);
    return kErrNone;
}

} // namespace

// --- The quick flip ---

int ZER3AVAzoride::DoQuickCanvasFlip(uint32_t command)
{
    if (m_nQuickFlipState)
        return kErrNone;
    m_nQuickFlipState = 1;
    SShortcutQuery query{command, 0};
    if (gCCmdTarget* shortcuts = SubManager(kShortcutManager))
        (void)shortcuts->ProcessData(kDataShortcutForCommand, &query, sizeof query, 0);
    CAppBase* app = CAppBase::m_pApp;
    if (!query.nKey || !app) {
        m_nQuickFlipState = 0;
        return kErrNone;
    }
    (void)SetUIData(kDataTransformOverlay, nullptr, 0);
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    const int flip = command == kCmdQuickFlipH ? kDataViewFlipH : kDataViewFlipV;
    int32_t mirrored = 1;
    (void)SetBackboneData(flip, &mirrored, sizeof mirrored);
    (void)SetBackboneData(kDataSelectionOutline, nullptr, 0);
    // Nothing is painted while the key is down.
    CWidget* widget = canvas ? canvas->CanvasWidget() : nullptr;
    const int wasActive = widget ? widget->Active() : 1;
    if (widget)
        widget->SetActive(0);
    while (app->IsKeyDown(query.nKey) && !app->IsAppClosing())
        app->PumpMessage();
    app->FlushKeyboard();
    CBackdrop* backdrop = Backdrop();
    if (widget)
        widget->SetActive(wasActive);
    if (backdrop)
        backdrop->SetRedrawPrevented(1);
    mirrored = 0;
    (void)SetBackboneData(flip, &mirrored, sizeof mirrored);
    (void)SetBackboneData(kDataSelectionOutline, nullptr, 1);
    if (canvas)
        canvas->CanvasGeometryChanged();
    app->PumpMessage();
    if (backdrop) {
        backdrop->SetRedrawPrevented(0);
        backdrop->PassRedraw();
    }
    m_nQuickFlipState = 0;
    return kErrNone;
}

// --- Help and the web pages ---

// The language's help file, else the one in the content folder. A file
// found nowhere is reported with the path looked at and error 9: the file
// is missing, which success or a folder look-up's code would not say.
int ZER3AVAzoride::ShowHelp()
{
    const gCString name = AppString(kStrHelpFile);
    gCFolderRef language;
    if (CHFMApp::GetCurrentPictovaLanguageFolder(&language) == kErrNone) {
        std::unique_ptr<gCFRef> file(language.GetFileRef(name));
        if (file && file->Exists()) {
            if (const int rc = gCFileIO::OSExecute(*file, gCString()))
                ShowAppError(rc, kStrNoHelp);
            return kErrNone;
        }
    }
    gCFRelative relative(AppString(kStrContentFolder) + TextOf(u":") + name, 0);
    if (!relative.Exists()) {
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->ShowErrorMessage(kErrFileNotFound,
                                               relative.Reference() + TextOf(u"\n\n") + AppString(kStrNoHelp));
        return kErrNone;
    }
    if (const int rc = gCFileIO::OSExecute(relative, gCString()))
        ShowAppError(rc, kStrNoHelp);
    return kErrNone;
}

int ZER3AVAzoride::ShowSupport()
{
    return OpenPage(kStrSupportURL, kStrNoSupport);
}

int ZER3AVAzoride::ShowForums()
{
    return OpenPage(kStrForumsURL, kStrNoForums);
}

int ZER3AVAzoride::ShowMemberArea()
{
    return OpenPage(kStrMemberURL, kStrNoForums);
}

// --- The interface's colour, mode and menus ---

CPixel ZER3AVAzoride::GlobalColourLight() const
{
    const auto lighter = [](uint32_t c) { return c + (256u - c) * 204u / 256u; };
    const uint32_t v = m_nStyleColour.m_nValue;
    return CPixel((v & 0xFF000000u) | (lighter((v >> 16) & 0xFFu) << 16) | (lighter((v >> 8) & 0xFFu) << 8) |
                  lighter(v & 0xFFu));
}

int ZER3AVAzoride::ToggleUIMode()
{
    return SetUIMode(m_nUIMode == kModePods ? kModeTray : kModePods, 1);
}

void ZER3AVAzoride::EnableAllMenus(int enable)
{
    auto* window = dynamic_cast<CMacWindow*>(CWindowBase::AppWindow());
    if (window && window->PlatformWindow())
        window->PlatformWindow()->SetMenuBarEnabled(enable != 0);
}
