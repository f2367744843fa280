// What the importer's widgets do when pressed: the window follows a drag
// of its frame, a path box shows its slot, and a shiny button looks
// pressed while the pointer stays over it and acts when released there.
#include "ui/CStickerImportDlg.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "stickers/CStickerSheet.h"
#include "text/CTxEdWidget.h"
#include "ui/CModalScope.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>

namespace {

// The shadow of the window while it is dragged, and at rest.
constexpr float kDragShadowRadius = 8, kRestShadowRadius = 5;
constexpr int32_t kDragShadowOffset = 5, kRestShadowOffset = 3;

// Null when the first effect underneath is missing or of another kind. It finds the shadows of the
// window and the shiny buttons because AddShadow puts theirs there first.
CWidgetEffectShadow* ShadowOf(CWidget& widget) { return dynamic_cast<CWidgetEffectShadow*>(widget.EffectUnder(0)); }

void SetShadow(CWidget& widget, float radius, gCPoint offset)
{
    if (CWidgetEffectShadow* shadow = ShadowOf(widget)) {
        shadow->ShadowRadius(radius, 0);
        (void)shadow->ShadowOffset(offset, 0);
    }
    widget.InvalidateTotal(1);
}

// Left and top belong to the widget, right and bottom do not: in a widget 72 pixels wide, column
// 71 is inside and column 72 is outside.
bool Contains(CWidget& widget, gCPoint desktop)
{
    gCRect rect{0, 0, widget.Width(), widget.Height()};
    widget.LocalToDesktop(rect);
    return desktop.x >= rect.left && desktop.x < rect.right && desktop.y >= rect.top && desktop.y < rect.bottom;
}

} // namespace

int CStickerImportDlg::DragProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    static_cast<CStickerImportDlg*>(user)->DragWindow();
    return kErrNone;
}

// Runs until the button is released, moving the window by the pointer's steps. Without a parent
// there are no bounds to keep it in, so nothing is done.
void CStickerImportDlg::DragWindow()
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* root = Root();
    CWidget* parent = root ? root->Parent() : nullptr;
    if (!app || !parent)
        return;
    const CHideCursor hidden;
    root->SetMeHighestPriority(1);
    SetShadow(*root, kDragShadowRadius, gCPoint{kDragShadowOffset, kDragShadowOffset});
    const float scale = root->UIScale() > 0 ? root->UIScale() : 1.0f;
    gCPoint last = app->EventCursorLoc();
    const bool alive = TrackLeftButton(root, ETrackPump::kHeartbeat, [&] {
        const gCPoint at = app->EventCursorLoc();
        // A heartbeat without movement changes nothing, which saves placing the window again.
        if (at.x == last.x && at.y == last.y)
            return;
        CWidget::SPositioner& place = root->Positioner();
        // The pointer moves in pixels and the window in interface units, so 10 pixels at scale 2
        // are 5 units. On a parent 1024 wide the 660 wide window stops at 364. The inner max keeps
        // the upper bound from falling below 0, which std::clamp does not allow.
        place.m_rX = std::clamp(place.m_rX + float(at.x - last.x) / scale, 0.0f,
                                float(std::max(parent->UIWidth() - root->UIWidth(), 0)));
        place.m_rY = std::clamp(place.m_rY + float(at.y - last.y) / scale, 0.0f,
                                float(std::max(parent->UIHeight() - root->UIHeight(), 0)));
        (void)root->RecalcSizePosition(1);
        // Taken even when the window was stopped at an edge, so the overshoot is forgotten and the
        // window moves again as soon as the pointer turns back.
        last = at;
    });
    // The window may go away while the button is tracked; its shadow is put back only if it is
    // still there.
    if (alive)
        SetShadow(*root, kRestShadowRadius, gCPoint{kRestShadowOffset, kRestShadowOffset});
}

int CStickerImportDlg::PathClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    auto* dialog = static_cast<CStickerImportDlg*>(user);
    // The ids are unsigned, so one below kPathBox wraps round and turns negative as an int, which
    // the range check then refuses.
    const int slot = int(widget->ResourceID() - kPathBox);
    if (slot >= 0 && slot < kSlots) {
        dialog->Highlight(slot);
        (void)dialog->UpdatePreview(slot);
    }
    return kErrNone;
}

int CStickerImportDlg::FieldMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value)
{
    // Only the field's own loss of the keyboard counts. The count is taken first, and then every
    // message, this one included, still goes to the widget's own handling.
    if (id == CTxEdWidget::kFocusLostID && data == widget)
        (void)static_cast<CStickerImportDlg*>(user)->ProcessData(int(id), widget, 0, 1);
    return widget->Message(id, data, value);
}

int CStickerImportDlg::ShinyButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    auto* button = dynamic_cast<CShinyWidget*>(widget);
    auto* dialog = static_cast<CStickerImportDlg*>(user);
    CAppBase* app = CAppBase::m_pApp;
    if (!button || !app)
        return kErrNone;
    // The id and the Ctrl key are read at the press. Tracking may outlast the button, and letting
    // go of Ctrl before the release does not change what is done.
    const uint32_t id = button->ResourceID();
    const bool ctrl = app->IsCtrlKeyDown() != 0;
    if (!dialog->TrackPress(*button))
        return kErrNone;
    // The window reports any answer but 0 from a widget's handler as an
    // error: failures are shown to the user instead.
    (void)dialog->ButtonAction(id, ctrl);
    return kErrNone;
}

bool CStickerImportDlg::TrackPress(CShinyWidget& button)
{
    CAppBase* app = CAppBase::m_pApp;
    CWidgetEffectShadow* shadow = ShadowOf(button);
    if (!app || !shadow)
        return false;
    // The look at rest is remembered, so that the pressed look is worked out from it each time and
    // never adds up. A slot button goes from radius 2.5, offset 3 and bevel 2.5 to 1.25, 1 and 2.
    const float radius = shadow->ShadowRadius(), depth = button.BevelRadius();
    const gCPoint offset = shadow->ShadowOffset();
    bool pressed = false;
    const auto look = [&](bool down) {
        // The tracking calls this at each heartbeat; only a change of state redraws the button.
        if (down == pressed)
            return;
        pressed = down;
        shadow->ShadowRadius(down ? radius / 2 : radius, 0);
        (void)shadow->ShadowOffset(down ? gCPoint{offset.x / 2, offset.y / 2} : offset, 0);
        button.SetBevelRadius(down ? depth * 0.8f : depth, 0);
        button.InvalidateTotal(1);
    };
    look(true);
    // The button can be destroyed while it is tracked, and its shadow with it. Neither may be
    // touched once the token has expired, and the press then counts as not released over it.
    const std::weak_ptr<int> life = button.LifeToken();
    (void)TrackLeftButton(&button, ETrackPump::kHeartbeat, [&] { look(Contains(button, app->EventCursorLoc())); });
    if (life.expired())
        return false;
    // Asked again after the tracking, as the pointer may have moved since the last heartbeat. The
    // look at rest returns whatever the answer.
    const bool released = Contains(button, app->EventCursorLoc());
    look(false);
    return released;
}

int CStickerImportDlg::ButtonAction(uint32_t id, bool ctrl)
{
    switch (id) {
    case kCancel:
        Close();
        return kErrNone;
    case kOK:
        return ChooseAndSave();
    case kLoadSheet:
        return ChooseAndLoadSheet();
    default:
        break;
    }
    // As with the path boxes, an id below the first load button turns negative. Ids outside the
    // slots are ignored with 0.
    const int slot = int(id - kLoadButton);
    if (slot < 0 || slot >= kSlots)
        return kErrNone;
    return ctrl ? DeleteImage(slot) : ChooseAndLoadImage(slot);
}

int CStickerImportDlg::ChooseAndSave()
{
    CStickerSheet check;
    // A trial cut into a sheet that is thrown away, so pictures too small for the grid are
    // reported before the user is asked for a file. The report gets kErrBadParam in place of
    // kErrHandled, while the caller still gets the code itself.
    if (const int rc = m_Maker.Convert(check)) {
        ReportError(rc == kErrHandled ? kErrBadParam : rc, AppString(kStrTooSmall));
        return rc;
    }
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    // The chooser works on a copy, so backing out leaves the remembered file alone.
    gCFRef target = m_SheetFile;
    int rc = locations->GetFileReferenceForID(kSheetLocation, 0, &target, m_SheetFile.FullName(), 0);
    if (rc == kErrHandled)
        return kErrNone;
    if (rc == kErrNone)
        rc = WriteSheet(target);
    if (rc != kErrNone) {
        ReportError(rc, AppString(kStrNotSaved));
        return rc;
    }
    // Reached only after a successful write; a failure leaves the window open with its pictures
    // and counts for another try.
    Close();
    return kErrNone;
}

int CStickerImportDlg::ChooseAndLoadImage(int slot)
{
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    gCFRef chosen;
    int rc = locations->GetFileReferenceForID(kImageLocation, 1, &chosen, gCString(), 0);
    if (rc == kErrHandled)
        return kErrNone;
    gCFile file;
    // The file is opened only if the chooser answered 0, and rc carries whichever of the two
    // failed into the report.
    if (rc != kErrNone || (rc = file.Open(&chosen, kOpenReadOnly)) != kErrNone) {
        ReportError(rc, AppString(kStrNotOpened));
        return rc;
    }
    if ((rc = LoadImage(file, slot, chosen.FullName())) != kErrNone)
        ReportError(rc, AppString(kStrNotAnImage));
    return rc;
}

int CStickerImportDlg::ChooseAndLoadSheet()
{
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    gCFRef chosen = m_SheetFile;
    int rc = locations->GetFileReferenceForID(kSheetLocation, 1, &chosen, gCString(), 0);
    if (rc == kErrHandled)
        return kErrNone;
    gCFile file;
    CStickerSheet sheet;
    if (rc == kErrNone)
        rc = file.Open(&chosen, kOpenReadOnly);
    if (rc == kErrNone)
        rc = sheet.LoadData(file);
    if (rc == kErrNone) {
        // Set once the sheet has been read, before the import, so the next chooser starts from
        // this file even if ImportSticker fails. A sheet that could not be read leaves the former
        // file in place.
        m_SheetFile = chosen;
        rc = ImportSticker(sheet, chosen);
    }
    if (rc != kErrNone)
        ReportError(rc, AppString(kStrNotOpened));
    return rc;
}
