// The auto-painter panel's own controls, built from plain widgets: lit,
// marbled buttons and knobs, sliders whose value lives in their container
// as a signed fixed-point integer, yes/no switches, and the drag that moves
// the panel.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "filters/CSimpleAutoPainter.h"
#include "filters/CVevazOvido2000.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CRandom.h"
#include "raster/CRoundedRect.h"
#include "text/CTxWidget.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// Converts a control's value to the integer kept in its user data. 0.5 gives 1048575.5, which
// rounds away from zero to 1048576. The clamp to ±1024 keeps the result within 32 bits and bounds
// what llround receives.
int64_t Stored(float value)
{
    return int64_t(std::llround(std::clamp(double(value), -1024.0, 1024.0) * CVevazOvido2000::kSliderScale));
}

// A shiny widget's look: its relief's depth and its highlight.
void SetLook(CShinyWidget& shiny, float depth, bool highlight)
{
    shiny.SetHeightScale(depth, 0);
    shiny.SetEnvironmentStrength(highlight ? 200 : 0, 0);
}

// A button keeps the depth it was set up with in its last user-data word,
// in tenths.
constexpr int kDepthWord = 7;

// A drop shadow or a glow on the widget, at the opacity.
template <class TEffect>
int AddShadow(CWidget& widget, float radius, gCPoint offset, int32_t opacity)
{
    auto* effect = new (std::nothrow) TEffect;
    if (!effect)
        return kErrOutOfMemory;
    effect->ShadowRadius(radius, 0);
    (void)effect->ShadowOffset(offset, 0);
    (void)effect->Opacity(opacity, 0);
    // Once added, the effect is left to the widget; if adding fails it still belongs to this
    // function and has to be deleted here.
    if (const int rc = widget.AddEffectU(effect, 0, 0)) {
        delete effect;
        return rc;
    }
    return kErrNone;
}

// Whether the pointer, moved by (dx, dy) screen pixels from the press at a
// point of the widget, is still over it.
bool Over(const CWidget& widget, gCPoint press, int dx, int dy)
{
    // The press point is in the widget's own pixels, so the pointer's movement is scaled before it
    // is added: a press at x 10 moved by 20 at scale 1.5 lies at 40. The floor of 0.01 keeps the
    // scale positive.
    const float scale = std::max(widget.UIScale(), 0.01f);
    const int32_t x = press.x + int32_t(float(dx) * scale), y = press.y + int32_t(float(dy) * scale);
    return x >= 0 && y >= 0 && x < widget.Width() && y < widget.Height();
}

// A text label of the panel's controls: 14 pixels high, inactive.
CTxWidget* AddLabel(CWidget& parent, const gCString& text, float x, float y)
{
    // The starting size matters little, since the label sizes itself to its text once font and
    // text are set. Callers can therefore read Width directly afterwards to place it.
    auto* label = PlaceWidget<CTxWidget>(&parent, 0, x, y, 10, 18);
    if (!label)
        return nullptr;
    (void)label->SetAutoSizeImage(1);
    (void)label->SetFontPixelHeight(14, 0, 0);
    (void)label->SetText(text, 1, 0);
    label->SetActive(0);
    return label;
}

// A control's container: a widget of the id over the rectangle that takes
// every event.
CWidget* AddContainer(CWidget& parent, uint32_t id, const gCRect& r)
{
    auto* container = PlaceWidget<CWidget>(&parent, id, float(r.left), float(r.top), float(r.right - r.left),
                                           float(r.bottom - r.top));
    if (container)
        container->EnableEvent(0xFFFFFFFFu, 0);
    return container;
}

// A control that could not be completed goes, with the failure.
int Discard(CWidget& parent, CWidget& container, int rc)
{
    (void)parent.RemoveChild(&container, 0);
    return rc;
}

} // namespace

// Fills the image with a rounded shape and, if the vein colour differs from the fill, blends
// marble veins over it. The origin shifts the pattern, so that buttons in different places show
// different parts of the marble. Passing the same colour twice gives a plain face, which the
// switches use.
int CVevazOvido2000::MakeShineImage(CImage* image, float radius, CPixel fill, CPixel vein, uint32_t corners,
                                    gCPoint origin)
{
    if (const int rc = CRoundedRect::RoundedRect(image, radius - 1, fill, corners, 1.0f))
        return rc;
    if (fill.m_nValue == vein.m_nValue)
        return kErrNone;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const CRandom noise;
    for (int32_t r = 0; r < nav.m_nHeight; ++r) {
        CPixel* row = nav.Row(r);
        for (int32_t c = 0; c < nav.m_nWidth; ++c) {
            // Pixels outside the rounded shape are transparent and must stay so, or veins would
            // show in the cut corners.
            if (row[c].Alpha() == 0)
                continue;
            const uint32_t m = noise.SSMarble((origin.x + c) * 60000, (origin.y + r) * 140000);
            if (m < 400)
                continue;
            // The top byte of t is the blend strength, which grows with the marble value. For a
            // white vein, m = 1000 gives the factor 1000 / 400 + 1 = 3, and 0xFFFFFF * 3 =
            // 0x2FFFFFD has the top byte 2. Values under 400 were skipped above, so the fill stays
            // plain there.
            const uint32_t t = (vein.m_nValue >> 8) * (m / 400 + 1);
            row[c].AlphaBlend255(t >> 24, CPixel((t & 0xFF000000u) | (vein.m_nValue & 0x00FFFFFFu)));
        }
    }
    return kErrNone;
}

// Turns a placed shiny widget into a button: size, marbled face, id, centred label, shadow and
// press handler. The caller keeps the widget even on failure, so cleaning up after an error is the
// caller's task.
int CVevazOvido2000::SetupShiny(CShinyWidget* button, const gCRect& rect, float radius, float depth, uint32_t id,
                                const gCString& label, int32_t fontHeight, CPixel colour)
{
    button->SetVisibility(1, 0);
    SetLook(*button, depth, false);
    (void)button->SetUserData(kDepthWord, uint64_t(std::lround(std::max(depth, 0.0f) * 10)));
    CWidget::SPositioner& at = button->Positioner();
    // The widget is one unit larger than the rectangle on each side: a rectangle from 4 to 21
    // gives x 3 and width 19.
    at.m_rX = float(rect.left - 1), at.m_rY = float(rect.top - 1);
    at.m_rWidth = float(rect.right - rect.left + 2), at.m_rHeight = float(rect.bottom - rect.top + 2);
    (void)button->RecalcSizePosition(0);
    auto face = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    // The face takes its size from the widget, so the position has to be recalculated first. The
    // minimum of 1 avoids asking for an empty image.
    if (!face || face->Create(std::max(button->Width(), 1), std::max(button->Height(), 1)) != kErrNone)
        return kErrOutOfMemory;
    if (const int rc = MakeShineImage(face.get(), radius, colour, CPixel(0xFFFFFFFFu), 15,
                                      gCPoint{rect.left + 20, rect.top + 20}))
        return rc;
    // After success the button holds the image, so the unique_ptr has to let go; on failure it
    // still frees it.
    if (const int rc = button->SetSourceImage(face.get(), 0))
        return rc;
    (void)face.release();
    button->SetOpaqueThreshold(128);
    button->SetResourceID(id);
    if (!label.IsEmpty()) {
        CTxWidget* text = AddLabel(*button, label, 0, 0);
        if (!text)
            return kErrOutOfMemory;
        (void)text->SetFontPixelHeight(fontHeight, 1, 0);
        CWidget::SPositioner& t = text->Positioner();
        // The font height is set before this, since centring needs the final text size: a text 50
        // wide in a button 80 wide starts at 15.
        t.m_rX = (at.m_rWidth - float(text->Width())) / 2, t.m_rY = (at.m_rHeight - float(text->Height())) / 2;
        (void)text->RecalcSizePosition(0);
    }
    const int32_t offset = RoundToInt(depth);
    if (const int rc = AddShadow<CWidgetEffectShadow>(*button, depth, gCPoint{offset, offset}, 180))
        return rc;
    button->EnableEvent(CWidget::kEventLeftButton, 0);
    button->SetButtonDownL(&ShinyButtonDown, this);
    return kErrNone;
}

// Holds the press until the button is released. The button looks pressed while the pointer is over
// it, and the action runs only if the pointer is there at the end, so sliding off cancels the
// click.
int CVevazOvido2000::ShinyButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    auto* shiny = dynamic_cast<CShinyWidget*>(widget);
    if (!shiny)
        return kErrNone;
    // A depth of 2.0 was stored as 20 and comes back as 2.0; pressed, the relief drops to 1.6.
    const float depth = float(shiny->GetUserData(kDepthWord)) / 10;
    const auto look = [&](bool pressed) {
        SetLook(*shiny, pressed ? depth * 0.8f : depth, false);
        shiny->InvalidateTotal(1);
    };
    bool over = true;
    look(true);
    (void)CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
        const bool now = Over(*shiny, point, dx, dy);
        // Redraws only when the pointer crosses the edge, not on every movement.
        if (now != over)
            look(now);
        over = now;
        return kErrNone;
    });
    // The raised look comes back before the action, because the action may open a file dialog and
    // the button would look pressed all that time.
    look(false);
    if (over)
        if (const int rc = static_cast<CVevazOvido2000*>(user)->ButtonAction(shiny->ResourceID()))
            return rc;
    taker = widget;
    return kErrNone;
}

// Builds one container holding caption, read-out, channel and knob. The value lives in the
// container's user-data word 0 and the bipolar flag in word 1. A rectangle taller than it is wide
// creates nothing and still returns kErrNone.
int CVevazOvido2000::SetupSlider(CWidget* parent, const gCRect& rect, const gCString& label, uint32_t id,
                                 float initial, int32_t bipolar)
{
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (h > w)
        return kErrNone;
    // The margins leave room for the caption above and for the knob's edges. The channel is placed
    // at (4, 18) inside, which puts it back on the rectangle: with left at 100 the container
    // starts at 96 and the channel at 96 + 4 = 100.
    CWidget* container = AddContainer(*parent, id, gCRect{rect.left - 4, rect.top - 18, rect.right + 4, rect.bottom + 4});
    if (!container)
        return kErrOutOfMemory;
    const auto fail = [&](int rc) { return Discard(*parent, *container, rc); };
    float readoutX = 0;
    if (!label.IsEmpty()) {
        const gCString text = label + TextOf(u" : ");
        CTxWidget* caption = AddLabel(*container, text, 0, 0);
        if (!caption)
            return fail(kErrOutOfMemory);
        caption->Positioner().m_rX = float(w - caption->Width()) / 2;
        (void)caption->RecalcSizePosition(0);
        readoutX = caption->Positioner().m_rX + float(caption->Width()) + 2;
    }
    // The read-out is created with its longest usual text, and its automatic sizing is then
    // switched off, so that it keeps that width when shorter values are shown.
    CTxWidget* readout = AddLabel(*container, TextOf(u"-100%"), readoutX, 0);
    auto* channel = PlaceRoundedBox(container, kChannel, 4, 18, float(w), float(h), float(h) * 0.5f, CPixel(0xFF909090u));
    // The knob is only placed if the channel exists, so the knob check below covers both.
    auto* knob = channel ? PlaceWidget<CShinyWidget>(container, kKnob, 4, 18, float(h - 3), float(h - 3)) : nullptr;
    if (!readout || !knob)
        return fail(kErrOutOfMemory);
    (void)readout->SetAutoSizeImage(0);
    (void)readout->SetText(TextOf(u" "), 0, 0);
    readout->SetResourceID(kReadout);
    // The cutout is decoration: if it cannot be made or added, the slider goes on without it.
    if (auto* cutout = new (std::nothrow) CWidgetEffectCutout; cutout && channel->AddEffectU(cutout, 0, 0) != kErrNone)
        delete cutout;
    channel->EnableEvent(CWidget::kEventLeftButton, 0);
    channel->SetButtonDownL(&SliderProc, this);
    if (const int rc = SetupShiny(knob, gCRect{4, 18, 4 + h - 3, 18 + h - 3}, float(h) * 0.5f, 2.0f, kKnob, gCString(),
                                  14, CPixel(0xFF7070FFu)))
        return fail(rc);
    SetLook(*knob, 2.0f, true);
    // SetupShiny gave the knob a button's handler and turned its highlight off. Both are undone
    // here, and the knob is made inactive, because SliderProc on the channel handles the presses.
    knob->SetButtonDownL(nullptr, nullptr);
    knob->SetActive(0);
    (void)container->SetUserData(1, uint64_t(bipolar ? 1 : 0));
    // SetSliderVal reads the bipolar flag, so that has to be stored first. It also looks the
    // control up from m_pRoot, so the parent must already be under the root, or this returns
    // kErrBadParam.
    return SetSliderVal(id, initial);
}

int CVevazOvido2000::SliderProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    auto* panel = static_cast<CVevazOvido2000*>(user);
    CWidget* container = widget->Parent();
    if (!panel->m_pRoot || !container)
        return kErrBadParam;
    CWidget* knob = container->FindByID(kKnob);
    if (!knob)
        return kErrBadParam;
    const bool bipolar = container->GetUserData(1) != 0;
    // Puts the middle of the knob under the pointer. With a channel 200 wide, a knob 20 wide and
    // the pointer at 100, v is (100 - 10) / 180 = 0.5, which a bipolar slider turns into 0. The
    // minimum span of 1 prevents a division by zero.
    const auto place = [&](int dx) {
        const float scale = std::max(widget->UIScale(), 0.01f);
        const float x = float(point.x) + float(dx) * scale;
        const float span = float(std::max(widget->Width() - knob->Width(), 1));
        const float v = std::clamp((x - float(knob->Width()) * 0.5f) / span, 0.0f, 1.0f);
        return panel->SetSliderVal(container->ResourceID(), bipolar ? 2 * v - 1 : v);
    };
    // The knob jumps to the press at once; later movements are measured from that press, not from
    // the last step.
    if (const int rc = place(0))
        return rc;
    if (const int rc = CPaletteWindow::FollowHeldPointer([&](int dx, int) { return place(dx); }))
        return rc;
    taker = widget;
    return kErrNone;
}

// Updates everything that shows or holds a slider's value: read-out, knob, stored integer and, for
// a weight slider, the painter's weight. All parts are checked before the first change, and NaN or
// infinity is refused, so a bad call leaves the control as it was.
int CVevazOvido2000::SetSliderVal(uint32_t id, float value)
{
    CWidget* container = Find(id);
    CWidget* channel = container ? container->FindByID(kChannel) : nullptr;
    CWidget* knob = container ? container->FindByID(kKnob) : nullptr;
    auto* readout = container ? dynamic_cast<CTxWidget*>(container->FindByID(kReadout)) : nullptr;
    if (!channel || !knob || !readout || !std::isfinite(value))
        return kErrBadParam;
    // Shown as a rounded percentage: 0.254 reads 25%. The clamp keeps the number within the range
    // of int.
    const gCString text = (gCString() + int(std::lround(std::clamp(100.0 * value, -1e6, 1e6)))) + TextOf(u"%");
    (void)readout->SetText(text, 0, 1);
    const bool bipolar = container->GetUserData(1) != 0;
    // Only the knob's position is limited to the channel. A value of 1.5 stops the knob at the
    // end, but reads 150% and is stored as 1.5.
    const float g = std::clamp(bipolar ? (value + 1) * 0.5f : value, 0.0f, 1.0f);
    const float scale = std::max(channel->UIScale(), 0.01f);
    CWidget::SPositioner& at = knob->Positioner();
    // Widths are in pixels and the positioner is in unscaled units, hence the division: 180 free
    // pixels at g = 0.5 and scale 1.5 give 90 / 1.5 = 60 units.
    at.m_rX = channel->Positioner().m_rX +
              float(RoundToInt(float(channel->Width() - knob->Width()) * g)) / scale;
    at.m_rY = channel->Positioner().m_rY;
    (void)knob->RecalcSizePosition(1);
    (void)container->SetUserData(0, uint64_t(Stored(value)));
    // The weight sliders edit the painter's weights of the selected tab's row.
    const CWidget* strip = Find(kTabStrip);
    const int64_t tab = strip ? int64_t(strip->GetUserData(0)) : 0;
    // Tabs 1 to 4 stand for rows 0 to 3. On other tabs, or without a strip or painter, the slider
    // changes but no weight does.
    if (id >= kFirstWeight && id < kFirstWeight + uint32_t(kWeights) && m_pPainter && tab >= 1 && tab <= 4)
        m_pPainter->m_aVariationWeights[tab - 1][id - kFirstWeight] = value;
    return kErrNone;
}

float CVevazOvido2000::GetSliderVal(uint32_t id) const
{
    // User data is unsigned, so the cast to int64_t brings back the sign of negative values. A
    // missing control reads as 0.
    const CWidget* container = Find(id);
    return container ? float(double(int64_t(container->GetUserData(0))) / kSliderScale) : 0.0f;
}

// Builds a yes/no switch: a container with a label at the left and two half faces at the right.
// The halves only display the state; the container holds it and takes the press, so a click on the
// label switches too.
int CVevazOvido2000::SetupCheckbox(CWidget* parent, const gCRect& rect, const gCString& label, uint32_t id,
                                   int32_t initial)
{
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    CWidget* container = AddContainer(*parent, id, gCRect{rect.left - 8, rect.top - 8, rect.right + 8, rect.bottom + 8});
    if (!container)
        return kErrOutOfMemory;
    const auto fail = [&](int rc) { return Discard(*parent, *container, rc); };
    if (!label.IsEmpty() && !AddLabel(*container, label, 8, float(h + 16 - 18) / 2))
        return fail(kErrOutOfMemory);
    const float W = float(w + 16);
    // For a rectangle 100 by 20, W is 116, so the no half starts at 67 and the yes half at 87.
    // Each is 22 wide, so they overlap by 2 where they meet.
    const struct {
        uint32_t id;
        float x;
        uint32_t fill, corners, glow;
    } halves[] = {{kNo, W - 2.0f * float(h) - 9, 0x80A00000u, 5, 0xD01010u},
                  {kYes, W - float(h) - 9, 0x8000A000u, 10, 0x10D010u}};
    for (const auto& half : halves) {
        auto* shiny = PlaceWidget<CShinyWidget>(container, half.id, half.x, 7, float(h + 2), float(h + 2));
        auto face = std::unique_ptr<CImage>(new (std::nothrow) CImage);
        if (!shiny || !face || face->Create(std::max(shiny->Width(), 1), std::max(shiny->Height(), 1)) != kErrNone)
            return fail(kErrOutOfMemory);
        if (const int rc = MakeShineImage(face.get(), float(h) * 0.5f, CPixel(half.fill), CPixel(half.fill),
                                          half.corners, gCPoint{int32_t(half.x) + 1, 8}))
            return fail(rc);
        if (const int rc = shiny->SetSourceImage(face.get(), 0))
            return fail(rc);
        (void)face.release();
        shiny->SetActive(0);
        SetLook(*shiny, 1.0f, true);
        shiny->SetOpaqueThreshold(50);
        if (const int rc = AddShadow<CWidgetEffectShadow>(*shiny, 2, gCPoint{2, 2}, 180))
            return fail(rc);
        // The glow is added invisible, with opacity 0, so that SetCheckboxVal only has to change
        // its opacity when the state changes.
        if (const int rc = AddShadow<CWidgetEffectGlow>(*shiny, 4, gCPoint{0, 0}, 0))
            return fail(rc);
        // The temporary glow serves only to get the type id to search for; the effect found is
        // then given this half's colour.
        if (auto* glow = dynamic_cast<CWidgetEffectShadow*>(shiny->FindFirstParentEffect(CWidgetEffectGlow().TypeID())))
            glow->ShadowColour(CPixel(half.glow), 0);
    }
    container->EnableEvent(CWidget::kEventLeftButton, 0);
    container->SetButtonDownL(&CheckboxButtonDown, this);
    container->SetOpaqueThreshold(1);
    // Replaces the faces made above with those of the initial state and stores that state.
    return SetCheckboxVal(id, initial);
}

// Shows the new state from the moment of the press, returns to the old one while the pointer is
// off the switch, and settles by where the button is released. The original state is read once at
// the start, so crossing the edge repeatedly cannot flip it twice.
int CVevazOvido2000::CheckboxButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    auto* panel = static_cast<CVevazOvido2000*>(user);
    const uint32_t id = widget->ResourceID();
    const int32_t state = panel->GetCheckboxVal(id);
    bool over = true;
    (void)panel->SetCheckboxVal(id, !state);
    (void)CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
        const bool now = Over(*widget, point, dx, dy);
        if (now != over)
            (void)panel->SetCheckboxVal(id, now ? !state : state);
        over = now;
        return kErrNone;
    });
    (void)panel->SetCheckboxVal(id, over ? !state : state);
    taker = widget;
    return kErrNone;
}

int CVevazOvido2000::SetCheckboxVal(uint32_t id, int32_t state)
{
    CWidget* container = Find(id);
    auto* yes = container ? dynamic_cast<CShinyWidget*>(container->FindByID(kYes)) : nullptr;
    auto* no = container ? dynamic_cast<CShinyWidget*>(container->FindByID(kNo)) : nullptr;
    if (!yes || !no)
        return kErrBadParam;
    const bool on = state != 0;
    const float radius = float(yes->Height()) * 0.5f - 1;
    // The half that matches the state gets an opaque, brighter face, a higher relief and a glow;
    // the other gets a half-transparent face without them.
    const struct {
        CShinyWidget* half;
        uint32_t face, corners;
        bool lit;
    } looks[] = {{yes, on ? 0xFF109010u : 0x80006000u, 10, on}, {no, on ? 0x80A00000u : 0xFFD01010u, 5, !on}};
    for (const auto& look : looks) {
        auto face = std::unique_ptr<CImage>(new (std::nothrow) CImage);
        if (!face || face->Create(std::max(look.half->Width(), 1), std::max(look.half->Height(), 1)) != kErrNone)
            return kErrOutOfMemory;
        if (const int rc = MakeShineImage(face.get(), radius + 1, CPixel(look.face), CPixel(look.face), look.corners,
                                          gCPoint{int32_t(look.half->Positioner().m_rX), 7}))
            return rc;
        if (const int rc = look.half->SetSourceImage(face.get(), 0))
            return rc;
        (void)face.release();
        SetLook(*look.half, look.lit ? 3.0f : 1.0f, look.lit);
        if (CWidgetEffectBase* glow = look.half->FindFirstParentEffect(CWidgetEffectGlow().TypeID()))
            (void)glow->Opacity(look.lit ? 220 : 0, 0);
        look.half->InvalidateTotal(0);
    }
    // The state is stored last, after both halves have their new faces, so a failure on the way
    // leaves the old value for GetCheckboxVal.
    container->PassRedraw();
    (void)container->SetUserData(0, on ? 1u : 0u);
    return kErrNone;
}

int CVevazOvido2000::GetCheckboxVal(uint32_t id) const
{
    const CWidget* container = Find(id);
    return container && container->GetUserData(0) != 0 ? 1 : 0;
}

// Moves the whole panel with the pointer while the button is held, keeping it inside its parent.
// The press is claimed even if there is no root or parent to move.
int CVevazOvido2000::DragProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    auto* panel = static_cast<CVevazOvido2000*>(user);
    taker = widget;
    CWidget* root = panel->m_pRoot;
    CWidget* parent = root ? root->Parent() : nullptr;
    if (!root || !parent)
        return kErrNone;
    root->SetMeHighestPriority(0);
    // Each step starts from this copy, not from the last position. After the pointer has gone past
    // an edge, the panel therefore stays there until the pointer comes back, and the grip does not
    // shift.
    const CWidget::SPositioner start = root->Positioner();
    const float scale = std::max(root->UIScale(), 0.01f);
    (void)CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
        CWidget::SPositioner& at = root->Positioner();
        // A parent 1000 pixels wide at scale 2 leaves a panel 300 units wide the range 0 to 500 -
        // 300 = 200. The inner maximum keeps the upper bound from falling below 0 when the panel
        // is larger than its parent, as std::clamp needs ordered bounds.
        at.m_rX = std::clamp(start.m_rX + float(dx), 0.0f, std::max(0.0f, float(parent->Width()) / scale - at.m_rWidth));
        at.m_rY = std::clamp(start.m_rY + float(dy), 0.0f, std::max(0.0f, float(parent->Height()) / scale - at.m_rHeight));
        (void)root->RecalcSizePosition(1);
        return kErrNone;
    });
    root->InvalidateTotal(1);
    return kErrNone;
}
