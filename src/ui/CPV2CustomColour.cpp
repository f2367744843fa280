/*
 * Lets the user place a square frame over the window and saves what lies under it as a PNG picker.
 * PrepareForShow creates and centres the frame; presses outside the pane then go through
 * LocalRootMessage to SetCanvasSamplePoint, which clamps the frame, stores its centre in window
 * pixels and moves the pane out of the way. OK first asks for a file, and the answer comes back
 * through ProcessLocalData and hides the pane. Capture starts from HideAnimationComplete, and the
 * frame must be gone by then or it would be in the picture.
 */
#include "ui/CPV2CustomColour.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <new>

namespace {

using Positioner = CPV5PanePositioner;

// The pane's gap from the window's top or bottom edge, in interface units.
constexpr int32_t kEdgeGap = 10;
constexpr int32_t kTextWidth = 600, kTextMargin = 44, kTextHeight = 40;
constexpr uint32_t kTextID = 128303;
// Dark, so that the frame shows on paper and on light paint alike.
constexpr uint32_t kFrameColour = 0xFF202020u;
constexpr uint32_t kStrCaptureFailed = 3000000264u, kStrWriteFailed = 3000000239u;

// One axis of the frame's centre kept so that the frame lies inside 0..size.
int32_t ClampCentre(int32_t centre, int32_t frame, int32_t size)
{
    // With a frame of 216 in a size of 1000, a centre of 50 gives a left of -58 and becomes 108,
    // and a centre of 950 ends at 1058 and becomes 892. The frame must not be larger than the
    // size, which SetCanvasSamplePoint checks first.
    const int32_t half = frame >> 1;
    int32_t left = centre - half;
    if (left < 0) {
        centre = half;
        left = 0;
    }
    if (left + frame > size)
        centre -= left + frame - size;
    return centre;
}

} // namespace

CPV2CustomColour::CPV2CustomColour()
{
    m_nPanelID = kPanelID;
    m_fShadow = 1;
    m_fHasTitlebar = 0;
    m_fCloseButton = 0;
    m_fDestroyOnHide = 1;
    m_fModal = 1;
    m_fDefaultPosition = 1;
    m_fPanelSolo = 1;
    m_fOKCancel = 1;
}

CPV2CustomColour::~CPV2CustomColour()
{
    // A pane destroyed while its frame is still up takes the frame out of the backdrop here; after
    // DoPostHideOperations the pointer is null and nothing is left to remove.
    if (m_pSampleFrame && m_pSampleFrame->Parent())
        m_pSampleFrame->Parent()->RemoveChild(m_pSampleFrame, 0);
}

CBackdrop* CPV2CustomColour::MainBackdrop() const
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->Backdrop() : nullptr;
}

float CPV2CustomColour::Scale() const
{
    const float scale = m_pRoot ? m_pRoot->UIScale() : 1.0f;
    // KeepPaneClear divides by this value, so a zero or negative scale becomes 1.
    return scale > 0.0f ? scale : 1.0f;
}

int CPV2CustomColour::LocalSetup(int64_t)
{
    if (!Content())
        return kErrNone;
    const gCString text = TextOf(u"Drag the square over the colours for the new picker, then choose OK.");
    CTxWidget* label = PlaceTextLabel(Content(), kTextID, text, kTextMargin / 2.0f, 14, kTextWidth, kTextHeight, 13, 1);
    // The text is measured so that the pane fits it: 420 units of text give a content 508 wide and
    // 56 high. Longer text counts as 600 at most.
    const int width = label ? std::min(dialogs::TextWidth(label, text), kTextWidth) : kTextWidth;
    return SetContentSize(width + 2 * kTextMargin, kTextHeight + 16, 0, 0);
}

int CPV2CustomColour::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    CWidget* parent = m_pRoot ? m_pRoot->Parent() : nullptr;
    if (positioner && parent) {
        const gCRect* area = parent->UIClientArea();
        positioner->m_fCentre = 0;
        positioner->m_nX = (area->left + area->right) / 2 - m_pRoot->UIWidth() / 2;
        positioner->m_nY = kEdgeGap;
        positioner->m_nAlign = 0;
        positioner->m_nArea = Positioner::kAreaWindow;
    }
    return kErrHandled;
}

int CPV2CustomColour::PrepareForShow(int, int, int64_t value)
{
    // The value is the address of the caller's folder reference, or 0 for no category. The pane
    // keeps its own copy, so the caller's need not outlive the call.
    if (const auto* folder = reinterpret_cast<const gCFolderRef*>(intptr_t(value)))
        m_pCategory.reset(new (std::nothrow) gCFolderRef(*folder));
    else
        m_pCategory.reset();
    // A file left from an earlier show would make OK skip the question for a name, so it is
    // cleared together with the hide code.
    m_pTarget.reset();
    m_nHideCode = 0;
    CBackdrop* backdrop = MainBackdrop();
    if (!backdrop)
        return kErrNone;
    if (!m_pSampleFrame) {
        m_pSampleFrame = PlaceRoundedBox(backdrop, kFrameID, 0, 0, float(kFrameSide), float(kFrameSide), 6,
                                         CPixel(0x00000000u), kFrameColour);
        if (m_pSampleFrame)
            m_pSampleFrame->SetBorderWidth(2.0f, 1, 0);
    }
    // The flag and the pane's place are set before the frame is placed, because KeepPaneClear
    // relies on both and may move the pane at once in a low window.
    m_fPaneAtTop = 1;
    if (m_pRoot) {
        const gCRect* area = backdrop->UIClientArea();
        SetPanelPosition((area->right - area->left) / 2 - m_pRoot->UIWidth() / 2, kEdgeGap, 0, 0, 0);
    }
    const gCRect* area = backdrop->UIClientArea();
    gCPoint middle{(area->left + area->right) / 2, (area->top + area->bottom) / 2};
    SetCanvasSamplePoint(middle, 0);
    return kErrNone;
}

int CPV2CustomColour::DoPostShowOperations()
{
    if (m_pSampleFrame)
        m_pSampleFrame->InvalidateTotal(1);
    return kErrNone;
}

void CPV2CustomColour::SetCanvasSamplePoint(gCPoint& point, int redraw)
{
    CBackdrop* backdrop = MainBackdrop();
    if (!m_pSampleFrame || !backdrop)
        return;
    const int32_t wb = backdrop->UIWidth(), hb = backdrop->UIHeight();
    const int32_t wf = m_pSampleFrame->UIWidth(), hf = m_pSampleFrame->UIHeight();
    if (wf > wb || hf > hb)
        return;
    point.x = ClampCentre(point.x, wf, wb);
    point.y = ClampCentre(point.y, hf, hb);
    const float s = Scale();
    // The centre is stored in window pixels for Capture, while the frame and the pane are placed
    // in interface units: x 400 at a scale of 1.5 is kept as 600.
    m_ptSample = gCPoint{RoundHalfAway(double(point.x) * s), RoundHalfAway(double(point.y) * s)};
    KeepPaneClear(point.y, wb, hb, hf);
    m_pSampleFrame->SetPosition(point.x - wf / 2, point.y - hf / 2, redraw);
    if (redraw)
        m_pSampleFrame->InvalidateTotal(1);
}

// The pane goes to the bottom when the frame comes up under it, and back
// to the top when the frame goes down to where it now sits.
void CPV2CustomColour::KeepPaneClear(int32_t y, int32_t wb, int32_t hb, int32_t hf)
{
    if (!m_pRoot)
        return;
    const int32_t x = wb / 2 - m_pRoot->UIWidth() / 2;
    const int32_t top = RoundHalfAway(double(m_pRoot->Rect().top) / double(Scale()));
    const int32_t bottom = top + m_pRoot->UIHeight();
    // The frame reaches the pane when its centre is nearer than half its height: with the pane's
    // bottom at 110 and a frame 216 high, a y below 218 sends the pane down. The flag chooses
    // which edge is tested, so it must change with each move.
    if (m_fPaneAtTop && y < bottom + hf / 2) {
        SetPanelPosition(x, hb - kEdgeGap, 1, Positioner::kAlignBottom, 0);
        m_fPaneAtTop = 0;
    } else if (!m_fPaneAtTop && y > top - hf / 2) {
        SetPanelPosition(x, kEdgeGap, 1, 0, 0);
        m_fPaneAtTop = 1;
    }
}

// A press outside the pane moves the frame there, and on while the button
// stays down.
int CPV2CustomColour::LocalRootMessage(void*, CWidget*, uint32_t id, void*, uint64_t)
{
    if (id < kMsgPressOutsideLeft || id > kMsgPressOutsideRight)
        return kErrNone;
    CBackdrop* backdrop = MainBackdrop();
    if (!backdrop)
        return kErrNone;
    dialogs::FollowPress(m_pRoot, [this, backdrop](gCPoint desktop) {
        backdrop->DesktopToUILocal(desktop);
        SetCanvasSamplePoint(desktop, 1);
    });
    return kErrHandled;
}

int CPV2CustomColour::SetTargetRefForPicker(const gCFRef* file)
{
    // The file must be stored before Hide, as HideAnimationComplete captures only when a target is
    // held.
    if (file) {
        m_pTarget.reset(new (std::nothrow) gCFRef(*file));
        return m_pTarget ? Hide(0, 1, kResultOK) : int(kErrCreateObject);
    }
    CPV4AddToCategorySetup request;
    request.m_nLocationID = kCustomPickerLocation;
    request.m_nRequestID = kRequestID;
    request.m_csPrompt = AppString(kRequestID);
    request.m_csExtension = TextOf(u".png");
    if (m_pCategory)
        request.m_csCategory = m_pCategory->Name();
    if (m_pUIManager)
        m_pUIManager->ExecuteCommand(kCmdShowAddToCategory, int64_t(intptr_t(&request)), this,
                                     ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV2CustomColour::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id != CPV4AddToCategorySetup::kDataAnswer || !size)
        return kErrNone;
    // The value carries the address of the chosen file, and the request id keeps out answers to
    // other requests.
    const auto* sender = static_cast<const CPV4AddToCategorySetup*>(data);
    if (!sender || sender->m_nRequestID != kRequestID)
        return kErrNone;
    return SetTargetRefForPicker(reinterpret_cast<const gCFRef*>(intptr_t(size)));
}

int CPV2CustomColour::LocalCloseModalPane(int result)
{
    // OK without a file asks for one and answers kErrHandled; once the target is set, the same
    // check passes with 0.
    if (result == kResultOK && !m_pTarget)
        return SetTargetRefForPicker(nullptr);
    return kErrNone;
}

int CPV2CustomColour::PrepareForHide(int, int, int64_t value)
{
    m_nHideCode = int32_t(value);
    return kErrNone;
}

int CPV2CustomColour::DoPostHideOperations(int64_t value)
{
    m_nHideCode = int32_t(value);
    if (m_pSampleFrame) {
        // A frame in a tree is removed through its parent, a loose one is deleted directly.
        // Clearing the pointer afterwards keeps the destructor from touching it again.
        if (CWidget* parent = m_pSampleFrame->Parent())
            parent->RemoveChild(m_pSampleFrame, 1);
        else
            delete m_pSampleFrame;
        m_pSampleFrame = nullptr;
    }
    return kErrNone;
}

int CPV2CustomColour::HideAnimationComplete()
{
    return m_nHideCode == kResultOK && m_pTarget ? Capture() : int(kErrNone);
}

std::unique_ptr<CImage> CPV2CustomColour::CaptureSquare(CBackdrop& backdrop, gCPoint centre, int32_t side, int32_t c)
{
    CImage* buffer = backdrop.BackBufferImage();
    if (!buffer || side <= 0)
        return nullptr;
    gCRect square{centre.x - c, centre.y - c, centre.x - c + side, centre.y - c + side};
    // Only the part inside the buffer is read: a centre x of 50 with a side of 216 and c of 108
    // covers -58 to 158, which is clipped to 158 pixels and later stretched to 216.
    square.left = std::max(square.left, 0);
    square.top = std::max(square.top, 0);
    square.right = std::min(square.right, buffer->Width());
    square.bottom = std::min(square.bottom, buffer->Height());
    if (square.right <= square.left || square.bottom <= square.top)
        return nullptr;
    CImage part(square.right - square.left, square.bottom - square.top);
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage(side, side));
    if (!image || !image->IsValid() || !part.IsValid())
        return nullptr;
    {
        CImNav from(buffer), to(&part);
        if (!from.m_fLocked || !to.m_fLocked)
            return nullptr;
        for (int32_t y = 0; y < to.m_nHeight; ++y)
            std::copy_n(from.Row(square.top + y) + square.left, to.m_nWidth, to.Row(y));
    }
    if (CStretcher::StretchBlit(image.get(), &part, 1) != kErrNone)
        return nullptr;
    return image;
}

int CPV2CustomColour::Capture()
{
    CBackdrop* backdrop = MainBackdrop();
    if (!backdrop)
        return kErrNone;
    // What the frame and the pane covered is drawn again first, so the
    // square holds only what the window shows.
    backdrop->RedrawNoShow();
    const double s = Scale();
    // At a scale of 1.25 the side is 270 and the half 135, so a centre at x 500 reads from 365 up
    // to 635.
    const int32_t side = RoundHalfAway(kFrameSide * s), half = RoundHalfAway(kFrameSide / 2 * s);
    std::unique_ptr<CImage> image = CaptureSquare(*backdrop, m_ptSample, side, half);
    if (!image) {
        CaptureFailed(kErrCreateObject, kStrCaptureFailed);
        return kErrNone;
    }
    gCMemFile png;
    gCFRef target = *m_pTarget;
    // The PNG is built in memory first, so a failed encoding stops before SaveMemFile is called.
    if (gCImageIO::WriteImage(png, image.get(), TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams) != kErrNone ||
        gCFileIO::SaveMemFile(&png, &target) != kErrNone) {
        CaptureFailed(kErrFileReadWrite, kStrWriteFailed);
        return kErrNone;
    }
    if (m_pUIManager) {
        m_pUIManager->SetUIData(kDataItemAdded, nullptr, -1);
        // The image is still owned here and destroyed on return, so its address is good only while
        // the command runs.
        m_pUIManager->ExecuteCommand(kCmdActivatePicker, int64_t(intptr_t(image.get())), nullptr,
                                     ECommandOrigin::kUser);
    }
    return kErrNone;
}

void CPV2CustomColour::CaptureFailed(int code, uint32_t stringID)
{
    if (m_pUIManager) {
        const int32_t one = 1;
        m_pUIManager->SetUIData(int(0xFF001060u), this, int64_t(intptr_t(&one)));
        m_pUIManager->ExecuteCommand(kCmdSetPanelSoloMode, 0, this, ECommandOrigin::kUser);
    }
    ShowAppError(code, stringID);
}
