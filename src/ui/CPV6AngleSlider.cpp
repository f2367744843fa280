/*
 * Keeps a linear slider and a round dial showing the same 0..1 position. BuildWidgets lays the
 * parts out in a row and LocalSetup later finds them by ID, fixes the range and hangs a button on
 * the dial. A press on that button comes back through ProcessLocalData into DialClick, which runs
 * its own loop until the mouse button is released. Each new angle goes through UpdateValue, where
 * the base class takes the position first and the marker is then placed to match.
 */
#include "ui/CPV6AngleSlider.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/WindowGeometry.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <cmath>
#include <memory>

namespace {

constexpr float kTurn = 6.2831855f;
constexpr int kSnapSteps = 12;

} // namespace

int CPV6AngleSlider::BuildWidgets(CWidget* row, float labelWidth)
{
    const float gap = 6;
    if (const int rc = CPV4Slider::BuildWidgets(row, labelWidth, kAnglePressArea, kDialSize + gap))
        return rc;
    const float x = float(row->UIWidth()) - kDialSize, y = (float(row->UIHeight()) - kDialSize) / 2;
    CRoRectWidget* dial =
        PlaceRoundedBox(row, kDial, x, y, kDialSize, kDialSize, kDialSize / 2, CPixel(0xFFFFFFFF), 0xFF999999);
    if (!dial)
        return kErrCreateObject;
    dial->SetOpaqueThreshold(1);
    dial->EnableEvent(CWidget::kEventLeftButton, 1);
    CRoRectWidget* marker = PlaceRoundedBox(dial, kDialMarker, (kDialSize - kMarkerSize) / 2, 2, kMarkerSize,
                                            kMarkerSize, kMarkerSize / 2, CPixel(0xFF303030));
    if (!marker)
        return kErrCreateObject;
    marker->SetActive(0);
    return kErrNone;
}

int CPV6AngleSlider::LocalSetup(int64_t data)
{
    TakeCreator(data);
    CPV4SliderCreator& made = *m_pCreator;
    // These replace what the creator asked for, so they must follow TakeCreator and come before
    // the parts are set up from them. The top is 359 because 360 would be the same direction as 0.
    made.m_fPercent = 0;
    made.m_fWholeNumbers = 1;
    made.m_rMin = 0.0f;
    made.m_rMax = 359.0f;
    m_sUnit = AppString(kStrDegrees, 2);
    FindTrack();
    m_fLiveUpdate = made.m_fLiveUpdate;
    InstallRootClick(kAnglePressArea);
    SetupParts();
    if ((m_pDial = FindPart(kDial))) {
        m_pDialMarker = m_pDial->FindByID(kDialMarker);
        auto button = std::make_unique<CPV5BorderlessButton>();
        // The button is released to the dial only after SetupRoot succeeds; on failure the
        // unique_ptr destroys it and the rest of the setup still goes on.
        if (button->SetupRoot(m_pDial, this, 0, -1) == kErrNone)
            m_pDial->SetUserObject(0, button.release());
    }
    RebuildContents(0);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    UpdateCustomColourItems(ui ? ui->StyleColour() : CPixel(0xFFD3FF4C), 0);
    return kErrNone;
}

int CPV6AngleSlider::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    const auto* sender = static_cast<const CPV2Control*>(data);
    // For a press, value carries a pointer to the clicked point, not a number.
    if (id == kDataPress && sender && sender->ControlID() == int32_t(kDial))
        DialClick(reinterpret_cast<const gCPoint*>(intptr_t(value)));
    else
        CPV4Slider::ProcessLocalData(id, data, value, set);
    return kErrNone;
}

// The marker's middle lies 6 units from the dial's, straight up at 0 and
// turning clockwise.
int CPV6AngleSlider::UpdateValue(float position, int redraw, CWidget* grip)
{
    // The base gets redraw 0 so that the slider and marker are both in place before the single
    // invalidation below.
    CPV4Slider::UpdateValue(position, 0, grip);
    if (m_pDial && m_pDialMarker) {
        const float scale = m_pDial->UIScale() > 0 ? m_pDial->UIScale() : 1.0f;
        const float d = float(m_pDial->Width()) / scale, m = float(m_pDialMarker->Width()) / scale;
        // Worked in unscaled units, then scaled back to pixels. With d = 22 and m = 4, position
        // 0.25 gives x = 6 + 11 - 2 = 15 and y = 11 - 0 - 2 = 9, the marker at three o'clock.
        const float a = kTurn * position;
        const int x = RoundHalfAway(std::sin(a) * kMarkerRadius + d * 0.5f - m * 0.5f);
        const int y = RoundHalfAway(d * 0.5f - std::cos(a) * kMarkerRadius - m * 0.5f);
        m_pDialMarker->SetPosition(RoundHalfAway(float(x) * scale), RoundHalfAway(float(y) * scale), 0);
    }
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV6AngleSlider::DialClick(const gCPoint* point)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!point || !m_pDial)
        return kErrBadParam;
    // LoopHeart and the reports can run code that destroys this slider, so the token is tested
    // before members are touched again.
    const std::weak_ptr<int> life = LifeToken();
    float v = -1.0f;
    gCPoint last{-1, -1};
    m_fDragging = 1;
    while (app && app->LButtonStillDown() && !life.expired()) {
        app->LoopHeart(1);
        if (life.expired())
            return kErrNone;
        if (!app->LButtonStillDown())
            break;
        gCPoint at = app->CursorLoc();
        m_pDial->DesktopToLocal(at);
        if (at.x == last.x && at.y == last.y)
            continue;
        last = at;
        const int dx = at.x - m_pDial->Width() / 2, dy = at.y - m_pDial->Height() / 2;
        // Swapping the arguments and negating dy measures clockwise from straight up. Adding 1
        // before fmod lifts the negative left half: a pointer straight left gives -0.25 + 1 =
        // 0.75.
        v = std::fmod(std::atan2(float(dx), float(-dy)) / kTurn + 1.0f, 1.0f);
        if (app->IsShiftKeyDown())
            v = float(RoundHalfAway(v * kSnapSteps)) / float(kSnapSteps);
        UpdateValue(v, 1, nullptr);
        ReportStep();
    }
    if (life.expired())
        return kErrNone;
    m_fDragging = 0;
    // v is still -1 if no angle was ever taken, and then there is nothing to report.
    if (v != -1.0f && !m_fLiveUpdate)
        Report(kDataValueChanged);
    return kErrNone;
}
