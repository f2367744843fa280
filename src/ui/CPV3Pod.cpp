// The pods and their read-outs.
#include "ui/CPV3Pod.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV5Label.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <iterator>

namespace {

// A 32-bit value the backbone answers, or the fallback when it answers nothing.
template <class T> T BackboneValue(int id, T fallback)
{
    // A failed call returns fallback itself, not value, so anything the call may have left in
    // value is dropped.
    T value = fallback;
    return gCCmdTarget::GetBackboneData(id, &value, sizeof value) == kErrNone ? value : fallback;
}

template <class T> T* Child(CWidget* root, uint32_t id)
{
    return root ? dynamic_cast<T*>(root->FindByID(id)) : nullptr;
}

// Places the widget's middle on the pod's middle line.
void CentreOnMiddleLine(CWidget* widget)
{
    // The division truncates: a widget 15 units high goes to 17 - 7 = 10, which puts its true
    // middle at 17.5.
    widget->SetYPos(CPV3Pod::kMiddleLine - widget->UIHeight() / 2, 0);
}

} // namespace

// --- The pod ---

CPV3Pod::CPV3Pod() = default;

int CPV3Pod::LocalSetup(int64_t icon)
{
    // The highlight follows the interface colour; it lies between the pod's
    // face and its read-outs, so it never tints them. Without it the pod
    // still works.
    (void)AddHighlight(m_pRoot);
    if (const int rc = CPV3PushButton::LocalSetup(0))
        return rc;
    SetupCaption();
    SetupPodIcon(icon);
    // The result is not checked. A tool pod answers kErrBadParam when the current tool has no
    // picture, and its set-up must still reach RebuildContents.
    LocalPodSetup(icon);
    return RebuildContents(0);
}

void CPV3Pod::SetupCaption()
{
    auto* caption = Child<CTxWidget>(m_pRoot, kCaptionChild);
    if (!caption)
        return;
    const gCString text = AppString(m_pRoot->ResourceID());
    if (!IsMissingText(text))
        caption->SetText(text, 0, 0);
    // The fitting also runs when the string is missing, since the caption then keeps the text it
    // already has.
    CPV5Label::FitTextToWidget(caption, kCaptionPoints, kSmallestCaptionPoints, 0);
}

void CPV3Pod::SetupPodIcon(int64_t icon)
{
    auto* child = Child<CImWidget>(m_pRoot, kIconChild);
    if (!icon || !child)
        return;
    CImage* image = CImage::CreateFromRes(int(icon), nullptr, nullptr, m_pRoot->UIScale());
    if (!image)
        return;
    // The image belongs to this method until SetImage succeeds; after a failure it has to be
    // deleted here.
    if (child->SetImage(image, 1, 0) != kErrNone) {
        delete image;
        return;
    }
    CentreOnMiddleLine(child);
}

// --- The tool pod ---

int CPV3ToolPod::LocalPodSetup(int64_t)
{
    // This may be null when the child is absent or of another kind; UpdateToolImage and
    // UpdateToolSize both test for that.
    m_pReadout = Child<CTxWidget>(m_pRoot, kSizeChild);
    return UpdateToolImage(-1, 0);
}

int CPV3ToolPod::ToolHasSize()
{
    return BackboneValue<int32_t>(kDataHasSize, 1);
}

int32_t CPV3ToolPod::ImageForToolCommand(int64_t command)
{
    // By tool command from 3001000054 (Oil Brush) on; Rotate and Scale have none.
    static constexpr int32_t kImages[] = {150500, 150505, 150502, 150503, 150506, 150514, 150510, 150507,
                                          150513, 150510, 150512, 150521, 150509, 150518, 150508, 150501,
                                          150504, 150522, -1,     -1,     150523, 150517, 150520, 150524};
    // The subtraction is done in 64 bits, so a command below the group, -1 included, gives a
    // negative index and not a huge one. Command 3001000054 gives index 0 and image 150500;
    // indices 18 and 19 hold -1.
    const int64_t index = command - int64_t(cidPV3Commands::kGroupTools);
    return index >= 0 && index < int64_t(std::size(kImages)) ? kImages[index] : -1;
}

int32_t CPV3ToolPod::PictureForCommand(uint32_t command)
{
    // The command table names no images of its own.
    const int32_t image = cidPV3Commands::GetImageIDForCommand(command);
    return image > 0 ? image : ImageForToolCommand(int64_t(command));
}

// The size label is brought up to date before the picture is looked up, so it is right even for a
// tool that ends in kErrBadParam. Without a picture child neither is touched.
int CPV3ToolPod::UpdateToolImage(int64_t command, int redraw)
{
    auto* picture = Child<CImWidget>(m_pRoot, kPictureChild);
    if (!picture)
        return kErrNone;
    const int hasSize = ToolHasSize();
    if (m_pReadout && m_pReadout->Parent()) {
        // Visibility is set on the label's parent, so whatever else that parent holds shows and
        // hides with the number.
        m_pReadout->Parent()->SetVisibility(hasSize ? 1 : 0, redraw);
        if (hasSize)
            UpdateToolSize(-1, redraw);
    }
    if (command == -1)
        command = cidPV3Commands::GetToolCommandFromToolID(BackboneValue<int32_t>(kDataToolType, -1));
    const int32_t imageID = ImageForToolCommand(command);
    if (imageID == -1)
        return kErrBadParam;
    // The shared picture stays in its pool; the widget shows it fitted to its size.
    CImage* image = CImage::CreateSharedFromRes(imageID, nullptr, nullptr, m_pRoot->UIScale());
    // An image that cannot be created is not an error: the previous picture stays.
    return image ? picture->SetImage(image, 0, redraw) : int(kErrNone);
}

gCString CPV3ToolPod::SizeText(float size)
{
    // The lower bound keeps tiny sizes from reading 0%: 0.001 gives 0.1, rounds to 0 and shows as
    // 1%. A size of 0.125 gives 12.5 and shows as 13%.
    const long long percent = std::max<long long>(RoundHalfAway(double(size) * 100.0), 1);
    return gCString(percent) + TextOf(u"%");
}

int CPV3ToolPod::UpdateToolSize(float size, int redraw)
{
    if (!m_pReadout)
        return kErrNone;
    // A hidden pod still takes the new text, only without a redraw, so the label is current when
    // the pod is shown again.
    if (!m_pRoot->Visible())
        redraw = 0;
    if (size == -1.0f)
        if (const int rc = gCCmdTarget::GetBackboneData(kDataToolSize, &size, sizeof size))
            return rc;
    return m_pReadout->SetText(SizeText(size), 1, redraw);
}

// --- The colour pod ---

int CPV3ColourPod::LocalPodSetup(int64_t)
{
    m_pReadout = Child<CCoWidget>(m_pRoot, kSwatchChild);
    return UpdateColour(-1, 0);
}

int CPV3ColourPod::UpdateColour(int64_t colour, int redraw)
{
    if (!m_pReadout)
        return kErrNone;
    // In 64 bits opaque white, 0xFFFFFFFF, is 4294967295 and stays distinct from the -1 that asks
    // for the current colour.
    const uint32_t pixel = colour == -1 ? BackboneValue<uint32_t>(kDataCurrentPixel, 0xFF000000u) : uint32_t(colour);
    m_pReadout->SetClientColour(CPixel(pixel), redraw);
    return kErrNone;
}

int CPV3ColourPod::UpdateControlsForTraceMode(int mode, int redraw)
{
    CWidget* mark = m_pRoot ? m_pRoot->FindByID(kTraceMarkChild) : nullptr;
    if (!mark)
        return kErrNone;
    // The pointer is only compared with null, never followed.
    const void* image = BackboneValue<const void*>(kDataTraceImage, nullptr);
    return mark->SetVisibility(mode && image ? 1 : 0, redraw);
}

// --- The glass pod ---

int CPV3GlassPod::LocalPodSetup(int64_t)
{
    m_pReadout = Child<CCoWidget>(m_pRoot, kWaterChild);
    if (m_pReadout)
        m_pReadout->SetBlendMode(5, 0);
    // The exact flag makes the water start at clear white instead of mixing from the colour the
    // child came with.
    return UpdateTint(CPixel(kClearWater), 0, 1);
}

CPixel CPV3GlassPod::Clouded(CPixel present, CPixel colour)
{
    const auto channel = [](uint32_t from, uint32_t to) {
        // Floor division, also for a move toward a darker value.
        const int step = int(to) - int(from) + 1;
        const int moved = step >= 0 ? step * kCloudStep / 256 : -((-step * kCloudStep + 255) / 256);
        return uint32_t(std::clamp(int(from) + moved, 0, 255));
    };
    const uint32_t p = present.m_nValue, c = colour.m_nValue;
    return CPixel(0xFF000000u | channel((p >> 16) & 0xFF, (c >> 16) & 0xFF) << 16 |
                  channel((p >> 8) & 0xFF, (c >> 8) & 0xFF) << 8 | channel(p & 0xFF, c & 0xFF));
}

int CPV3GlassPod::UpdateTint(CPixel colour, int redraw, int exact)
{
    if (!m_pReadout)
        return kErrNone;
    if ((colour.m_nValue >> 24) == 0)
        colour = CPixel(BackboneValue<uint32_t>(CPV3ColourPod::kDataCurrentPixel, 0xFF000000u));
    // The swatch widget itself holds the water's state: each call reads back the tint that the
    // last one stored, so strokes build up.
    const CPixel tint = exact ? colour : Clouded(m_pReadout->GetClientColour(), colour);
    m_pReadout->SetClientColour(CPixel(tint.m_nValue | 0xFF000000u), redraw);
    return kErrNone;
}
