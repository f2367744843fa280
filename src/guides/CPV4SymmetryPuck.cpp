// The symmetry puck over the canvas.
#include "guides/CPV4SymmetryPuck.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/CAppBase.h"
#include "guides/CSymmetryPuckDrag.h"
#include "panels/FriendsMenu.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kIconPoints = 20;
constexpr CPixel kLightFill{0xFEFFFFFFu}, kDarkFill{0xFE303030u};

// The active painting while it is on the screen.
CDocument* ShownDocument()
{
    // A document without a canvas widget counts as not shown, so callers need only one null test
    // for both cases.
    CDocument* document = CDocumentManager::RegisteredActive();
    return document && document->Canvas().CanvasWidget() ? document : nullptr;
}

// The canvas pixel under a desktop point.
gCRPoint CanvasAt(CCanvas& canvas, gCPoint desktop)
{
    // Both conversions work in place: desktop is this function's own copy, turned into widget
    // coordinates, and Translate then turns those into canvas pixels. CentreInBackdrop goes the
    // opposite way through UnTranslate.
    canvas.CanvasWidget()->DesktopToLocal(desktop);
    CTabletPoint at;
    at.x = float(desktop.x);
    at.y = float(desktop.y);
    canvas.Translate(at);
    return {at.x, at.y};
}

// A widget's centre on the desktop.
gCPoint DesktopCentre(CWidget& widget)
{
    gCPoint centre{widget.Width() / 2, widget.Height() / 2};
    widget.LocalToDesktop(centre);
    return centre;
}

// Holds the button modal from the drag's first move to the release.
class CModalHold {
public:
    ~CModalHold()
    {
        // The life token is tested before the pointer is used, since the widget may have been
        // destroyed while the drag loop ran. The top-modal test keeps this from ending a modal
        // state that another widget began later.
        if (m_pWidget && !m_Life.expired() && CBackdrop::TopModal() == m_pWidget)
            if (CBackdrop* backdrop = m_pWidget->Backdrop())
                (void)backdrop->EndModal();
    }
    void Hold(CWidget* widget)
    {
        CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
        // The pointer is stored only when DoModal succeeds, so a refused hold leaves nothing for
        // the destructor to end, and a second call while holding does nothing.
        if (!m_pWidget && backdrop && backdrop->DoModal(widget) == kErrNone) {
            m_pWidget = widget;
            m_Life = widget->LifeToken();
        }
    }

private:
    CWidget* m_pWidget = nullptr;
    std::weak_ptr<int> m_Life;
};

} // namespace

const char16_t* CPV4SymmetryPuck::IconGlyph(int32_t image)
{
    // Every value but 0 gives the mirror glyph, -1 included, so UpdateTypeIcon drops negative
    // images before asking.
    return image == 0 ? u"\u21BB" : u"\u21D4";
}

int32_t CPV4SymmetryPuck::IconForType(int32_t type)
{
    if (type < CPaintSymmetryManager::kMirrorH || type >= CPaintSymmetryManager::kTypeCount)
        return -1;
    return type == CPaintSymmetryManager::kRotate ? 0 : 1;
}

CPV4SymmetryPuck::CPV4SymmetryPuck()
{
    m_nPanelID = kPanelID;
    m_fFramed = 0;
    m_fHasTitlebar = 0;
    m_fCloseButton = 0;
    m_fTitlebarDrag = 0;
    m_fShadow = 0;
    m_fModal = 0;
    m_fCanDock = 0;
    m_fDefaultPosition = 1;
    m_fDestroyOnHide = 0;
}

CPV4SymmetryPuck::~CPV4SymmetryPuck() = default;

int CPV4SymmetryPuck::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content || SetContentSize(int(kSide), int(kSide), 0, 0) != kErrNone)
        return kErrCreateObject;
    // A corner radius of half the side turns the square into a circle: side 40, radius 20.
    CRoRectWidget* ground = PlaceRoundedBox(content, kBackground, 0, 0, kSide, kSide, kSide / 2, kLightFill, 0xFF808080);
    // Centres the icon in the ground: (40 - 30) / 2 leaves 5 units on each side.
    const float inset = (kSide - kIconSide) / 2;
    // The label is made without its glyph, which UpdateTypeIcon fills in when the pane is prepared
    // for showing.
    CTxWidget* icon = ground ? PlaceTextLabel(ground, kTypeIcon, gCString(), inset, inset, kIconSide, kIconSide,
                                              kIconPoints) : nullptr;
    if (!icon)
        return kErrCreateObject;
    icon->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    icon->SetActive(0);
    m_aStyledWidgets.Add(icon);
    // The whole ground becomes the button, and its id is the one that the press and click handlers
    // test for.
    if (!AddBorderlessButton(Pressable(ground), int32_t(kButton), 0, 0, -1))
        return kErrCreateObject;
    return kErrNone;
}

int CPV4SymmetryPuck::PrepareForShow(int, int, int64_t)
{
    (void)UpdateTypeIcon(0, nullptr);
    // Icon and position are both refreshed without animation, because changes that arrived while
    // the puck was hidden may have been skipped by ProcessLocalData.
    return UpdatePuckPosition(0);
}

int CPV4SymmetryPuck::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id == kDataSymmetryType) {
        // A payload too short for an int32_t is not read; the null type makes UpdateTypeIcon use
        // the active painting's type instead.
        const auto* type = size >= int64_t(sizeof(int32_t)) ? static_cast<const int32_t*>(data) : nullptr;
        return UpdateTypeIcon(1, type);
    }
    const bool viewMoved =
        id == kDataViewChange || id == kDataZoom || id == kDataWindowSize || id == kDataDocumentChanged;
    // A hidden puck ignores these messages, as PrepareForShow works out the icon and the place
    // afresh.
    if ((id == kDataCentreMoved || viewMoved) && Visible()) {
        (void)UpdateTypeIcon(1, nullptr);
        return UpdatePuckPosition(0);
    }
    return kErrNone;
}

int CPV4SymmetryPuck::UpdateTypeIcon(int animate, const int32_t* type)
{
    CTxWidget* icon = Content() ? dynamic_cast<CTxWidget*>(Content()->FindByID(kTypeIcon)) : nullptr;
    CDocument* document = CDocumentManager::RegisteredActive();
    // A type passed in needs no document; only the null case has to read it from the active
    // painting.
    if (!icon || (!type && !document))
        return kErrNone;
    const int32_t image = IconForType(type ? *type : document->Symmetry().Type());
    // Going from one mirror kind to another keeps image 1, so the text is not set again and no
    // animation runs.
    if (image < 0 || image == m_nIcon)
        return kErrNone;
    m_nIcon = image;
    return icon->SetText(TextOf(IconGlyph(image)), 0, animate ? 1 : 0);
}

bool CPV4SymmetryPuck::CentreInBackdrop(CDocument& document, CWidget& root, gCPoint& out)
{
    CCanvas& canvas = document.Canvas();
    CWidget* view = canvas.CanvasWidget();
    CBackdrop* backdrop = root.Backdrop();
    if (!view || !backdrop)
        return false;
    // The centre is stored as a fraction of the canvas, so it does not depend on the canvas size:
    // 0.5 on a canvas 2000 pixels wide is pixel 1000. From there it goes to the view, the desktop
    // and last the backdrop.
    const gCRPoint centre = document.Symmetry().Centre();
    CTabletPoint at;
    at.x = centre.x * float(canvas.Width());
    at.y = centre.y * float(canvas.Height());
    canvas.UnTranslate(at);
    // Tested before the rounding to whole pixels, as NaN or infinity has no integer value; out is
    // left untouched.
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    out = CSymmetryPuckDrag::RoundedCentre({at.x, at.y});
    view->LocalToDesktop(out);
    backdrop->DesktopToLocal(out);
    return true;
}

int CPV4SymmetryPuck::UpdatePuckPosition(int animate)
{
    CWidget* root = Root();
    CDocument* document = ShownDocument();
    gCPoint target;
    // Having nothing to centre on is no error, so the pane simply stays where it is.
    if (!root || !document || !CentreInBackdrop(*document, *root, target))
        return kErrNone;
    // The pane's middle is compared with the target in backdrop pixels, so a message that moves
    // nothing sets no new position.
    gCPoint now{root->Width() / 2, root->Height() / 2};
    root->LocalToBackdrop(now);
    if (now.x == target.x && now.y == target.y)
        return kErrNone;
    // The pane sits in the backdrop in interface units.
    const float scale = std::max(root->UIScale(), 0.01f);
    // Dividing by the scale turns pixels into interface units: pixel 300 at scale 1.5 is unit 200.
    // The lower bound of 0.01 prevents a division by zero. The two alignment flags make the point
    // the pane's middle, not its corner.
    return SetPanelPosition(int(float(target.x) / scale), int(float(target.y) / scale), animate,
                            CPV5PanePositioner::kAlignHCentre | CPV5PanePositioner::kAlignVCentre, 0);
}

int CPV4SymmetryPuck::LocalUpdatePanelForUILightingModeChange(int dark)
{
    if (auto* ground = Content() ? dynamic_cast<CRoRectWidget*>(Content()->FindByID(kBackground)) : nullptr)
        (void)ground->SetClientColour(dark ? kDarkFill : kLightFill, 1, 0);
    return kErrNone;
}

int CPV4SymmetryPuck::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    // The puck places itself on the centre as it shows.
    positioner->m_fValid = 0;
    return kErrHandled;
}

int CPV4SymmetryPuck::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kButton))
        return kErrNone;
    (void)FriendsMenu::PopTitlebarMenu(*this, control, kMenuID);
    return kErrHandled;
}

// A friend chosen: the live collaboration sends the painting's symmetry.
int CPV4SymmetryPuck::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != int(FriendsMenu::kFriendsMenu))
        return kErrNone;
    (void)FriendsMenu::SendToFriend(itemID, CCollabAsset::kSymmetry);
    return kErrHandled;
}

// Follows the whole drag inside this one call, polling the pointer until the button is released,
// then redraws and scripts the result once if anything changed.
int CPV4SymmetryPuck::LocalButtonMouseLDown(CPV3Control* control, gCPoint* pressed)
{
    CAppBase* app = CAppBase::m_pApp;
    CDocument* document = ShownDocument();
    CWidget* button = control ? control->Widget() : nullptr;
    if (!app || !document || !button || control->ControlID() != int32_t(kButton))
        return kErrNone;
    // The drag follows the pointer as the input events carry it, from where
    // the button went down (which a quick hand has left by the time the
    // press is handled) to where it went up, the drag's last step.
    m_ptStart = pressed ? *pressed : app->EventCursorLoc();
    // The pressed point is in the button's coordinates, while the loop compares desktop points.
    if (pressed)
        button->LocalToDesktop(m_ptStart);
    gCPoint previous = m_ptStart;
    int32_t mode = -1;
    bool changed = false;
    CModalHold hold;
    for (bool down = true; down;) {
        // The button state is read before the position, so the pass that sees the release still
        // handles the final position before the loop ends.
        down = app->LButtonStillDown();
        if (down)
            (void)app->LoopHeart(1);
        const gCPoint at = app->EventCursorLoc();
        // Here continue still tests down, so a pointer at rest when the button is released ends
        // the loop.
        if (at.x == previous.x && at.y == previous.y)
            continue;
        if (mode < 0) {
            // Until the drag begins, previous stays at the press point and the distance is
            // measured from there, so slow movement adds up.
            if (!CSymmetryPuckDrag::Begun(m_ptStart, at))
                continue;
            // The mode is fixed when the drag begins; pressing or releasing Ctrl or the segment
            // key later does not switch it. Shift, by contrast, is read at each step.
            mode = CSymmetryPuckDrag::ModeFor(app->IsCtrlKeyDown(), app->IsKeyDown(m_nSegmentKey));
            m_ptPivot = DesktopCentre(*button);
            // Keeps the distance from pointer to puck centre so that the puck does not jump under
            // the pointer: centre 100 and press 108 give -8, which MoveCentre adds back.
            m_ptGrab = {m_ptPivot.x - m_ptStart.x, m_ptPivot.y - m_ptStart.y};
            m_rStartRotation = document->Symmetry().Rotation();
            // The angle is taken where the drag begins, not at the press point, so the first
            // rotation step starts from a turn of zero.
            m_rStartAngle = CSymmetryPuckDrag::PointerAngle(m_ptPivot, at);
            previous = at;
            // The whole drag is one step of the undo history.
            if (document->ProtectSymmetryChange())
                break;
            hold.Hold(button);
        }
        // DragStep has to stand first: with changed on the left, the short circuit would skip
        // every step after the first change.
        changed = DragStep(*document, mode, at, previous) || changed;
    }
    if (changed) {
        document->RedrawAids();
        (void)document->ScriptSymmetryChange();
    }
    // A press that never became a drag answers kErrNone, which leaves it to count as a click. Once
    // a mode is chosen the press is handled, even if nothing changed.
    return mode >= 0 ? int(kErrHandled) : int(kErrNone);
}

bool CPV4SymmetryPuck::DragStep(CDocument& document, int32_t mode, gCPoint at, gCPoint& previous)
{
    CPaintSymmetryManager& symmetry = document.Symmetry();
    const CAppBase* app = CAppBase::m_pApp;
    bool changed = false;
    if (mode == CSymmetryPuckDrag::kSegments) {
        int32_t count = 0;
        // Returning here leaves previous where it was, so small movements add up until they are
        // enough for a step.
        if (!CSymmetryPuckDrag::SegmentStep(symmetry.Type(), symmetry.Segments(), previous.x, at.x, count))
            return false;
        changed = count != symmetry.Segments();
        symmetry.SetSegmentCount(count);
    } else if (mode == CSymmetryPuckDrag::kRotate) {
        // Rotation is computed from the values at the drag's start, not added step by step, so
        // rounding errors do not build up.
        const double angle = CSymmetryPuckDrag::PointerAngle(m_ptPivot, at);
        symmetry.SetSymmetryRotation(
            CSymmetryPuckDrag::Rotation(m_rStartRotation, m_rStartAngle, angle, app->IsShiftKeyDown()));
        changed = true;
    } else {
        changed = MoveCentre(document, CSymmetryPuckDrag::MoveTarget(m_ptStart, at, app->IsShiftKeyDown()));
    }
    previous = at;
    document.RedrawAids();
    return changed;
}

bool CPV4SymmetryPuck::MoveCentre(CDocument& document, gCPoint at)
{
    CCanvas& canvas = document.Canvas();
    const gCRPoint pixel = CanvasAt(canvas, {at.x + m_ptGrab.x, at.y + m_ptGrab.y});
    if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y))
        return false;
    // Turns the pixel back into the stored fraction: pixel 500 of 2000 is 0.25. The minimum of 1
    // avoids dividing by zero on an empty canvas.
    const float w = float(std::max(canvas.Width(), 1)), h = float(std::max(canvas.Height(), 1));
    document.Symmetry().SetSymmetryCentre({pixel.x / w, pixel.y / h});
    (void)UpdatePuckPosition(1);
    return true;
}
