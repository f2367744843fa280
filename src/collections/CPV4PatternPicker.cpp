/*
 * Runs a control made of a sample image, a title and an arrow, and turns clicks on it into notices
 * to its owner. LocalSetup copies the owner's record, binds a button to the widget tree, sizes the
 * image and only then fills in the first image and title, because SetImage scales to the widget's
 * size at that moment. A click goes from ProcessLocalData to HandleClick, which either tells the
 * owner or opens a menu; the item chosen comes back through HandlePopupSelection. PlaceWidgets and
 * TileSample are static helpers that need no picker.
 */
#include "collections/CPV4PatternPicker.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <utility>

namespace {

constexpr CPixel kWhite{0xFFFFFFFF}, kBlack{0xFF000000}, kFrame{0xFFA0A0A0};

// One pixel of the source as an opaque colour: a grain's grey, or the
// pattern's own colour.
template <class TNav>
CPixel SourcePixel(const TNav& nav, int32_t x, int32_t y);

template <>
CPixel SourcePixel(const CImNav8& nav, int32_t x, int32_t y)
{
    // The one byte goes into red, green and blue under a full alpha: a grey of 0x80 becomes
    // 0xFF808080.
    const uint32_t g = nav.Row(y)[x];
    return CPixel(0xFF000000u | g << 16 | g << 8 | g);
}

template <>
CPixel SourcePixel(const CImNav& nav, int32_t x, int32_t y)
{
    // The source's own alpha is overwritten with 0xFF, so transparent pixels show their stored
    // colour.
    return CPixel(nav.Row(y)[x].m_nValue | 0xFF000000u);
}

template <class TNav, class TImage>
int Tile(CImNav& out, TImage* source)
{
    TNav in(source);
    // The size test also keeps the remainders below from dividing by zero.
    if (!in.m_fLocked || source->Width() < 1 || source->Height() < 1)
        return kErrBadParam;
    const int32_t w = source->Width(), h = source->Height();
    // The remainders repeat the source from the top left: with a source 3 pixels wide, output
    // column 7 reads source column 1.
    for (int32_t y = 0; y < out.m_nHeight; ++y) {
        CPixel* row = out.Row(y);
        for (int32_t x = 0; x < out.m_nWidth; ++x)
            row[x] = SourcePixel(in, x % w, y % h);
    }
    return kErrNone;
}

// The widget at x with the width (negative: kept), in interface units.
void MoveTo(CWidget* widget, float x, float width)
{
    if (!widget)
        return;
    widget->Positioner().m_rX = x;
    if (width >= 0)
        widget->Positioner().m_rWidth = width;
    (void)widget->RecalcSizePosition(0);
}

} // namespace

CPV4PatternPicker::CPV4PatternPicker() : CPV3Control(kType) {}

CPV4PatternPicker::~CPV4PatternPicker() = default;

CWidget* CPV4PatternPicker::PlaceWidgets(CWidget* parent, uint32_t id, float x, float y, float w, float h)
{
    // For w 200 and h 40 the image is 40 by 40, the title starts at 51 and is 133 wide, and so
    // ends at 184, where the 16 wide arrow begins.
    CWidget* root = parent ? PlaceWidget<CWidget>(parent, id, x, y, w, h) : nullptr;
    if (!root)
        return nullptr;
    // The frame behind the image, the image, then the title and the arrow.
    const bool made = PlaceRoundedBox(root, kRightID, 0, 0, 1, h, 0, kFrame) &&
                      PlaceWidget<CImWidget>(root, kImageID, 0, 0, h, h) &&
                      PlaceTextLabel(root, kTitleID, gCString(), h + kTitleGap, 0, w - h - kTitleGap - kSideWidth, h,
                                     kTitlePoints) &&
                      PlaceTextLabel(root, kSideID, TextOf(u"\u25BE"), w - kSideWidth, 0, kSideWidth, h, kTitlePoints);
    return made ? Pressable(root) : nullptr;
}

int CPV4PatternPicker::TileSample(CImage& sample, const CImageBase* source)
{
    CImNav out(&sample);
    if (!out.m_fLocked)
        return kErrCreateObject;
    // White goes in before the source is looked at, so a null, invalid or unreadable source leaves
    // a plain white sample.
    out.Fill(kWhite);
    // The casts drop const only because the navigators take a non-const image; Tile just reads the
    // source. A null source gives null from both casts.
    auto* source8 = dynamic_cast<CImage8*>(const_cast<CImageBase*>(source));
    auto* source32 = dynamic_cast<CImage*>(const_cast<CImageBase*>(source));
    if (source8 && source8->IsValid())
        return Tile<CImNav8>(out, source8);
    if (source32 && source32->IsValid())
        return Tile<CImNav>(out, source32);
    return kErrNone;
}

CTxWidget* CPV4PatternPicker::TitleLabel() const
{
    return m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kTitleID)) : nullptr;
}

CWidget* CPV4PatternPicker::ImageWidget() const
{
    return m_pRoot ? m_pRoot->FindByID(kImageID) : nullptr;
}

int CPV4PatternPicker::LocalSetup(int64_t data)
{
    // The record is copied, so the owner's own need not outlive this call. With data 0 the values
    // already in m_Data are used.
    if (const auto* given = reinterpret_cast<const CPV4PatternPickerData*>(intptr_t(data)))
        m_Data = *given;
    if (m_Data.m_sDefaultTitle.IsEmpty())
        m_Data.m_sDefaultTitle = AppString(kStrDefaultTitle);
    auto button = std::make_unique<CPV5BorderlessButton>();
    button->m_fRollover = 0;
    // If the button cannot be set up it is destroyed here and m_pButton stays null. Set-up goes
    // on, but ProcessLocalData then starts nothing on a click.
    if (button->SetupRoot(m_pRoot, this, 0, ControlID()) == kErrNone)
        m_pButton = std::move(button);
    CWidget* image = ImageWidget();
    // A found image also proves m_pRoot is set, which the lines below rely on.
    if (!image)
        return kErrCreateObject;
    CWidget* side = m_pRoot->FindByID(kSideID);
    float width = 0;
    // Compact: an image 40 high is widened to 50, and with its left edge at 0 the title moves to
    // 61. Wide: a root of 200 with an arrow of 16 leaves 200 - (16 + 22) = 162 for the image;
    // without an arrow it takes the full width.
    if (m_Data.m_fCompact)
        width = std::max(image->Positioner().m_rHeight, float(kLeastImageWidth));
    else
        width = m_pRoot->Positioner().m_rWidth - (side ? side->Positioner().m_rWidth + 22 : 0);
    MoveTo(image, image->Positioner().m_rX, width);
    MoveTo(m_pRoot->FindByID(kRightID), width, -1);
    if (CTxWidget* title = TitleLabel()) {
        if (m_Data.m_fCompact)
            MoveTo(title, image->Positioner().m_rX + width + float(kTitleGap), -1);
        else
            (void)title->SetVisibility(0, 0);
    }
    // The pointer is taken out of the record as it is used, since the image belongs to the owner
    // and may be gone later.
    if (m_Data.m_pInitialImage)
        (void)SetImage(std::exchange(m_Data.m_pInitialImage, nullptr), 0);
    (void)SetTitle(m_Data.m_sInitialTitle, 0);
    return kErrNone;
}

int CPV4PatternPicker::SetImage(const CImageBase* image, int redraw)
{
    if (!image)
        return kErrBadParam;
    auto* widget = dynamic_cast<CImWidget*>(ImageWidget());
    if (!widget)
        return kErrCreateObject;
    auto copy = std::make_unique<CImage>();
    // A widget with no width or height yet still gets a copy of at least one pixel each way.
    if (const int rc = copy->SetSize(std::max(1, widget->Width()), std::max(1, widget->Height())))
        return rc;
    if (const int rc = CStretcher::StretchPointSample(copy.get(), const_cast<CImageBase*>(image)))
        return rc;
    // If the widget refuses the copy, the unique_ptr still owns and frees it. Ownership is given
    // up only after success.
    if (const int rc = widget->SetImage(copy.get(), 0, 0))
        return rc;
    (void)copy.release();
    return widget->AlphaChanged(redraw);
}

int CPV4PatternPicker::SetTitle(const gCString& title, int redraw)
{
    CTxWidget* label = TitleLabel();
    if (!label)
        return kErrResourceNotFound;
    // The size goes back to 14 points before fitting, so a size reduced for an earlier long title
    // does not carry over to a short one.
    label->SetFontPointHeight(kTitlePoints, 0, 0);
    label->SetText(title.IsEmpty() ? m_Data.m_sDefaultTitle : title, 0, 0);
    return CPV5Label::FitTextToWidget(label, kTitlePoints, kLeastTitlePoints, redraw);
}

int CPV4PatternPicker::SetActive(int active, int apply, int redraw)
{
    return ApplyActive(active, apply, redraw, kLookDimmed);
}

int CPV4PatternPicker::Active()
{
    return WidgetActive();
}

int CPV4PatternPicker::LocalUpdateControlForLightingStyle(int style)
{
    // A non-zero style gives a white arrow, 0 a black one; a tree without an arrow is accepted.
    if (auto* side = m_pRoot ? dynamic_cast<CCoWidget*>(m_pRoot->FindByID(kSideID)) : nullptr)
        side->SetClientColour(style ? kWhite : kBlack, 1);
    (void)CPV5Label::UpdateForLightingMode(TitleLabel(), style ? 1 : 0, 0);
    return kErrNone;
}

int CPV4PatternPicker::HandleClick()
{
    // Without a menu the owner's answer to the notice is returned, or kErrNone when there is no
    // owner.
    if (!m_Data.m_fMenu)
        return m_pOwner ? m_pOwner->ProcessData(kDataClicked, this, ControlID(), 1) : int(kErrNone);
    const uint32_t listID = m_Data.m_nMenuVariant ? kMenuVariant : kMenu;
    if (!m_pRoot)
        return kErrNone;
    return CPV3MenuManager::DoPopupList(int32_t(listID), CPV5Pane::MenuPointBelow(m_pRoot), this, m_aDisabled);
}

int CPV4PatternPicker::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    switch (id) {
    case kDataClick:
    case kDataRightPress:
        // Left and right presses act alike, and only when they come from the picker's own button.
        // The notice counts as handled either way.
        if (m_pButton && data == m_pButton.get())
            (void)HandleClick();
        return kErrHandled;
    // Here the menu's id travels in the data pointer and the item's id in value.
    case kDataMenuChoice:
        (void)HandlePopupSelection(int64_t(intptr_t(data)), value);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV4PatternPicker::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    (void)HandlePopupSelection(menuID, itemID);
    return kErrHandled;
}

int CPV4PatternPicker::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    if ((menuID != kMenu && menuID != kMenuVariant) || !m_pOwner)
        return kErrNone;
    int notice = 0;
    // The item ids do not fit a signed 32-bit int: 3000000744 held in one reads -1294966552. The
    // cast to uint32_t brings the id back before it is compared.
    switch (uint32_t(itemID)) {
    case kItemLoad:
        notice = kDataLoad;
        break;
    case kItemChoose:
        notice = kDataChoose;
        break;
    case kItemClear:
        notice = kDataClear;
        break;
    default:
        return kErrNone;
    }
    (void)m_pOwner->ProcessData(notice, this, ControlID(), 1);
    return kErrNone;
}
