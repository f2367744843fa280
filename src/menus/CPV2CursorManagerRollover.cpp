// The rollover: the cursor for the widget under the pointer put into effect,
// and the custom cursors of the palette windows.
#include "menus/CPV2CursorManager.h"
#include "canvas/CCanvas.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"

namespace {

// Clears the flag on every way out.
class CRunning {
public:
    explicit CRunning(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~CRunning() { m_Flag = false; }
    CRunning(const CRunning&) = delete;
    CRunning& operator=(const CRunning&) = delete;

private:
    bool& m_Flag;
};

// The result is null both when no application exists and when it is of another class, so it must
// be tested before use.
CAppMac* App()
{
    return dynamic_cast<CAppMac*>(CAppBase::m_pApp);
}

// Each call is made only when the visibility differs from what is wanted, so repeated rollovers do
// not hide or show the same cursor again.
void ShowSystemCursor(CAppBase& app)
{
    if (app.IsTrevikCursorVisible())
        app.HideTrevikCursor();
    if (!app.IsSystemCursorVisible())
        app.ShowSystemCursor();
}

} // namespace

void CPV2CursorManager::Rollover(CWidget* widget, const CTabletPoint* point, int redraw)
{
    // A call that arrives while another is still running returns here, before the guard is built,
    // so it neither raises nor clears the flag of the outer call.
    if (m_fRolloverRunning)
        return;
    const CRunning running(m_fRolloverRunning);
    // RolloverNoWidget seeds its question with this value, so without a palette widget the id that
    // reaches DoCustomCursor is 0.
    m_nCustomCursorID = 0;
    CBackdrop* backdrop = MainBackdrop();
    if (!CAppBase::m_pApp || !backdrop)
        return;
    if (!widget) {
        RolloverNoWidget(*backdrop, point);
        return;
    }
    if (!point && m_pCanvas && m_pCanvas->StrokeInProgress())
        return;
    // The answer comes back in nCursor and the result code is dropped: a question that nobody
    // fills in leaves kCursorNone, which ends in the system cursor.
    SCursorQuestion question{widget, kCursorNone};
    (void)GetUIData(kDataCursorQuestion, &question, sizeof question);
    int32_t wanted = question.nCursor == kCursorDefer ? kCursorNone : question.nCursor;
    // The erase comes before m_nKind is overwritten, because RemoveOutline reads the old kind
    // through ProxyShown to decide whether a proxy has to stay.
    if (m_nCurrentCursor == kCursorOutline && wanted != kCursorOutline) {
        RemoveOutline(point, redraw);
        m_Location.m_nKind = wanted;
    }
    switch (wanted) {
    case kCursorOutline:
        // False means the outline is up and nothing is left to do. True means it could not be
        // shown, and wanted, passed by reference, now holds the precise cursor's id.
        if (!ShowOutline(wanted, point, redraw))
            return;
        break;
    case kCursorNone:
        if (m_nCurrentCursor != kCursorNone)
            backdrop->SetCursor(nullptr, gCPoint{0, 0});
        if (!CAppBase::m_pApp->IsSystemCursorVisible())
            CAppBase::m_pApp->ShowSystemCursor();
        m_nCurrentCursor = kCursorNone;
        m_fLastButtonDown = 0;
        return;
    case kCursorHidden:
        backdrop->HideCursor();
        m_nCurrentCursor = kCursorHidden;
        break;
    case kCursorPlatform:
        ShowPlatformCursor(point);
        break;
    default:
        // False means this picture was current already. Otherwise MakeCurrent has run inside
        // ShowPicture, and only an outline still drawn remains to be dealt with below.
        if (!ShowPicture(*backdrop, wanted))
            return;
        break;
    }
    if (wanted != kCursorOutline && m_fOutlineDrawn)
        RemoveOutline(point, 1);
    // The hidden, platform and picture cases have recorded their cursor themselves; this catches
    // the precise cursor that ShowOutline put in place of the outline.
    if (wanted != m_nCurrentCursor)
        MakeCurrent(*backdrop, wanted);
}

int CPV2CursorManager::RemoveOutline(const CTabletPoint* point, int redraw)
{
    // A proxy stays until the straight line or selection that shows it ends.
    if (ProxyShown())
        return 2;
    // The same invalidate call serves drawing and erasing: the request is 1 here, while
    // ShowOutline sets it to 0 before calling.
    m_Location.m_fEraseRequest = 1;
    return InvalidateOutlineCursorLocation(point, redraw);
}

// A pending erase request makes the answer false even while the proxy's points remain, so a second
// RemoveOutline is not held back.
bool CPV2CursorManager::ProxyShown() const
{
    const int32_t kind = m_Location.m_nKind;
    return (kind == kKindLineProxy || kind == kKindEllipseProxy) && !m_Location.m_fEraseRequest &&
           m_aLineProxy.GetSize() > 0;
}

void CPV2CursorManager::RolloverNoWidget(CBackdrop& backdrop, const CTabletPoint* point)
{
    if (m_nCurrentCursor == kCursorOutline && RemoveOutline(point, 1) == 2)
        m_fLastButtonDown = 0;
    m_nCurrentCursor = kCursorNone;
    ShowSystemCursor(*CAppBase::m_pApp);
    // A palette widget may name its own picture. DoCustomCursor runs in either case, so leaving
    // the palette also registers as a change of id.
    if (CWidget* palette = backdrop.PaletteWidgetRollover()) {
        SCursorQuestion question{palette, m_nCustomCursorID};
        (void)GetUIData(kDataCursorQuestion, &question, sizeof question);
        m_nCustomCursorID = question.nCursor;
    }
    DoCustomCursor();
}

bool CPV2CursorManager::ShowOutline(int32_t& wanted, const CTabletPoint* point, int redraw)
{
    CAppBase& app = *CAppBase::m_pApp;
    m_Location.m_fEraseRequest = 0;
    // A result of 2 means the outline cannot serve at this place, and the code falls through to
    // the precise cursor.
    if (InvalidateOutlineCursorLocation(point, redraw) != 2) {
        if (wanted != m_nCurrentCursor) {
            app.HideTrevikCursor();
            app.HideSystemCursor();
        }
        if (app.IsTrevikCursorVisible() || app.IsSystemCursorVisible())
            if (CBackdrop* backdrop = MainBackdrop())
                backdrop->HideCursor();
        m_nCurrentCursor = kCursorOutline;
        return false;
    }
    if (m_nCurrentCursor == kCursorOutline)
        RemoveOutline(point, 0);
    m_fLastButtonDown = 0;
    wanted = PreciseCursor();
    return true;
}

// The type stays 0 when no layer writes an answer, and it is set only if it differs from the
// application's present type.
void CPV2CursorManager::ShowPlatformCursor(const CTabletPoint* point)
{
    if (m_nCurrentCursor == kCursorOutline && RemoveOutline(point, 1) == 2)
        m_fLastButtonDown = 0;
    m_nCurrentCursor = kCursorPlatform;
    // The active layer answers with the canvas widget as data and the
    // address of the cursor type as the value.
    int32_t type = 0;
    (void)GetBackboneData(kDataPlatformCursor, CanvasWidget(), int64_t(reinterpret_cast<intptr_t>(&type)));
    ShowSystemCursor(*CAppBase::m_pApp);
    CAppMac* app = App();
    if (app && app->GetSystemCursorType() != uint32_t(type))
        app->SetSystemCursorType(uint32_t(type));
}

bool CPV2CursorManager::ShowPicture(CBackdrop& backdrop, int32_t wanted)
{
    CAppBase& app = *CAppBase::m_pApp;
    if (!app.IsTrevikCursorVisible())
        app.ShowTrevikCursor();
    if (app.IsSystemCursorVisible())
        app.HideSystemCursor();
    if (wanted == m_nCurrentCursor)
        return false;
    MakeCurrent(backdrop, wanted);
    // With the erase request set, ProxyShown is false, so the RemoveOutline that Rollover may call
    // next goes through.
    m_Location.m_nKind = -1;
    m_Location.m_fEraseRequest = 1;
    return true;
}

void CPV2CursorManager::MakeCurrent(CBackdrop& backdrop, int32_t wanted)
{
    m_nCurrentCursor = wanted;
    (void)backdrop.SetCursorByID(uint32_t(wanted));
    backdrop.ShowCursor();
}

// --- Custom cursors ---

void CPV2CursorManager::DoCustomCursor()
{
    if (m_nCustomCursorID == m_nLastCustomID)
        return;
    // The id is recorded before the image is read, so a picture that fails to load is not tried
    // again on every move, only after the id has changed.
    m_nLastCustomID = m_nCustomCursorID;
    platform::PlatformBackend& backend = platform::PlatformBackend::Get();
    const int32_t image = CustomCursorImage(m_nCustomCursorID);
    if (image < 0) {
        backend.SetCursorPicture(nullptr);
        return;
    }
    // The picture is copied out of the image, which then goes; a picture that
    // cannot be read leaves the cursor as it was.
    std::unique_ptr<CImage> source(CImage::CreateFromRes(image, nullptr, nullptr, 1.0f));
    CImNav nav(source.get());
    if (!nav.m_pData || nav.m_nWidth <= 0 || nav.m_nHeight <= 0)
        return;
    auto picture = std::make_shared<platform::CursorPicture>();
    picture->width = nav.m_nWidth;
    picture->height = nav.m_nHeight;
    // The hot spot is the middle, rounded down: a picture 15 wide gets hotX 7.
    picture->hotX = nav.m_nWidth / 2;
    picture->hotY = nav.m_nHeight / 2;
    picture->pixels.reserve(size_t(nav.m_nWidth) * size_t(nav.m_nHeight));
    // Copying through Row packs the pixels without gaps between rows, so a 16 by 16 picture gives
    // exactly 256 values.
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        const CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            picture->pixels.push_back(row[x].m_nValue);
    }
    backend.SetCursorPicture(picture);
    // The cursor made before is released with the last reference to it.
    m_pCustomCursor = std::move(picture);
}
