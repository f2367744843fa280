/*
 * Shows a gradient in a framed strip beside a menu button and turns clicks and menu choices into
 * commands. LocalSetup wires both buttons and has RebuildContents put the frame image into the
 * strip, which RenderGradient later draws into. Requests for a file, a library pick or a place to
 * save go out with this control as the receiver, and their answers come back through
 * ProcessLocalData. The control stores no gradient: it reads the current one from the backbone
 * when saving and sends a new one there through SetCurrent.
 */
#include "gradients/CPV4GradientControl.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "gradients/CGradientManager.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CTiler.h"
#include "text/CTextList.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV4PSGradientImportSetup.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Pane.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>

namespace {

constexpr float kButtonWidth = 30, kGap = 6;

} // namespace

CPV4GradientControl::CPV4GradientControl() : CPV3Control(kTypeGradient) {}

// Defined here because the header only forward-declares the two button classes, and deleting them
// through their unique_ptr members needs the full types.
CPV4GradientControl::~CPV4GradientControl() = default;

int CPV4GradientControl::BuildWidgets(CWidget* row)
{
    if (!row)
        return kErrBadParam;
    const float width = float(row->UIWidth()), height = float(row->UIHeight());
    // In a row 200 wide the strip takes 0 to 164, then comes a gap of 6, and the button takes 170
    // to 200.
    const bool made = Pressable(PlaceWidget<CImWidget>(row, kStrip, 0, 0, width - kButtonWidth - kGap, height)) &&
                      PlaceButton(row, kMenuButton, width - kButtonWidth, 0, kButtonWidth, height, 5,
                                  CPixel(0xFFF0F0F0));
    return made ? kErrNone : kErrCreateObject;
}

// A button that cannot be set up is left out; the control still works.
int CPV4GradientControl::LocalSetup(int64_t)
{
    if (CWidget* strip = m_pRoot->FindByID(kStrip)) {
        auto button = std::make_unique<CPV5BorderlessButton>();
        // The member is set only after the setup has worked, so a non-null button is a usable one.
        // The methods below test for null for this reason.
        if (button->SetupRoot(strip, this, 0, int32_t(kStrip)) == kErrNone)
            m_pStripButton = std::move(button);
    }
    if (CWidget* menu = m_pRoot->FindByID(kMenuButton)) {
        auto button = std::make_unique<CPV3PushButton>();
        if (button->SetupRoot(menu, this, kStrMenuCaption, int32_t(kMenuButton)) == kErrNone)
            m_pMenuButton = std::move(button);
    }
    (void)RebuildContents(0);
    // The result of RebuildContents is dropped, so a missing frame image does not fail the setup.
    return kErrNone;
}

CImWidget* CPV4GradientControl::Strip() const
{
    return m_pRoot ? dynamic_cast<CImWidget*>(m_pRoot->FindByID(kStrip)) : nullptr;
}

int CPV4GradientControl::RebuildContents(int redraw)
{
    CImWidget* strip = Strip();
    CImage* skin =
        strip ? CImage::CreateSharedFromRes(int(kFrameImage), nullptr, nullptr, m_pRoot->UIScale()) : nullptr;
    if (!skin)
        return kErrResourceNotFound;
    // At least one pixel each way, so a strip laid out with no width or height still asks for an
    // image of valid size. The new image replaces the old one, and a gradient drawn earlier has to
    // be rendered again.
    auto frame = std::make_unique<CImage>(std::max(strip->Width(), 1), std::max(strip->Height(), 1));
    if (!frame->IsValid() || CTiler::ConstructFromCorners(frame.get(), skin, 0) != kErrNone ||
        strip->SetImage(frame.get(), 0, 0) != kErrNone)
        return kErrCreateObject;
    // After a successful SetImage the strip owns the frame; without the release it would be
    // deleted twice. On failure above, the unique_ptr frees it.
    frame.release();
    (void)strip->CompressImage();
    return strip->AlphaChanged(redraw);
}

int CPV4GradientControl::RenderGradient(const CGradientManager::CPVGradient* gradient, int reverse, int redraw)
{
    if (!gradient)
        return kErrBadParam;
    CImWidget* strip = Strip();
    CImage* image = strip ? strip->Image() : nullptr;
    // The strip is kept compressed between drawings, so its pixels have to be unpacked before they
    // can be locked.
    if (!image || !image->IsValid() || strip->DecompressImage() != kErrNone)
        return kErrCreateObject;
    {
        // The inner block ends the navigator's life before CompressImage runs, so the pixels are
        // no longer in use when they are packed.
        CImNav nav(image);
        if (!nav.m_fLocked)
            return kErrCreateObject;
        (void)gradient->RenderProxy(nav, reverse, 1, 1);
    }
    (void)strip->CompressImage();
    strip->InvalidateClient(redraw);
    return kErrNone;
}

int CPV4GradientControl::SetActive(int active, int apply, int redraw)
{
    return ApplyActive(active, apply, redraw, kLookDimmed | kLookLocked);
}

int CPV4GradientControl::UpdateCustomColourItems(CPixel colour, int redraw)
{
    return m_pMenuButton ? m_pMenuButton->UpdateCustomColourItems(colour, redraw) : int(kErrNone);
}

int CPV4GradientControl::LocalUpdateControlForLightingStyle(int style)
{
    return m_pMenuButton ? m_pMenuButton->UpdateControlForLightingStyle(style, 0) : int(kErrNone);
}

int CPV4GradientControl::RunCommand(uint32_t command, int64_t value)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // The control names itself as the command's target, which is how a later answer finds its way
    // to ProcessLocalData.
    return ui ? ui->ExecuteCommand(command, value, this, ECommandOrigin::kUser) : int(kErrNone);
}

int CPV4GradientControl::SetCurrent(const CGradientManager::CPVGradient* gradient)
{
    // The address of the pointer is passed, not the gradient. Callers may hand in a local
    // gradient, so this relies on the manager copying it during the call.
    return SetBackboneData(CGradientManager::kIdCurrentGradient, &gradient, sizeof gradient);
}

int CPV4GradientControl::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    if (menuID != kMenuList)
        return kErrNone;
    switch (itemID) {
    case kItemLoad:
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->GetGradientFromDiskFile(this, CPV4PSGradientImportSetup::kOneGradient);
        break;
    case kItemEdit: (void)RunCommand(kCmdShowEditor, 0); break;
    case kItemLibrary: (void)RunCommand(kCmdShowLibrary, 0); break;
    case kItemSave: {
        // The request lives on the stack and travels as an integer holding its address, so the
        // command must be finished with it on return. Its request ID is what ProcessLocalData
        // checks in the answer.
        CPV4AddToCategorySetup request;
        request.m_nLocationID = CGradientManager::kFileLocation;
        request.m_nRequestID = kItemSave;
        request.m_csPrompt = AppString(kItemSave);
        request.m_csExtension = AppString(CPV4GradientCollectionPane::kStrSuffix);
        (void)RunCommand(kCmdShowAddToCategory, int64_t(intptr_t(&request)));
        break;
    }
    default: return kErrNone;
    }
    return kErrHandled;
}

int CPV4GradientControl::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    // Meaningful for kDataClick only. The other messages send different types through the same
    // pointer, and each case casts it anew.
    const auto* sender = static_cast<const gCCmdTarget*>(data);
    switch (id) {
    case kDataClick:
        if (sender && m_pStripButton && sender == m_pStripButton.get())
            (void)RunCommand(kCmdShowEditor, 0);
        else if (sender && m_pMenuButton && sender == m_pMenuButton.get()) {
            // The menu info holds a plain pointer to the list, so the list has to outlive
            // DoPopupMenu. The chosen item arrives in PopupMenuItemSelected.
            std::unique_ptr<CTextList> list(CTextList::CreateFromRes(int32_t(kMenuList), nullptr, nullptr, nullptr));
            if (list) {
                CPV3MenuInfo info;
                info.m_pTextList = list.get();
                info.m_nMenuID = kMenuList;
                info.m_ptAt = CPV5Pane::MenuPointBelow(m_pMenuButton->Widget());
                (void)CPV3MenuManager::DoPopupMenu(&info, this);
            }
        } else {
            return kErrNone;
        }
        return kErrHandled;
    case CPV4AddToCategorySetup::kDataAnswer: {
        const auto* request = static_cast<const CPV4AddToCategorySetup*>(data);
        const auto* file = reinterpret_cast<const gCFRef*>(intptr_t(value));
        CGradientManager::CPVGradient* current = nullptr;
        // Answers to requests with another ID are left alone.
        if (!request || request->m_nRequestID != kItemSave || !file)
            return kErrNone;
        (void)GetBackboneData(CGradientManager::kIdCurrentGradient, &current, sizeof current);
        // The current gradient itself takes the file's name.
        if (current)
            (void)CPV4GradientCollectionPane::SaveToLibraryFile(*current, *file);
        return kErrNone;
    }
    case CPV3ResourcePane::kDataItemPicked: {
        // A void pointer cannot be cast dynamically, so it first becomes the common base. The
        // panel ID then singles out picks made in the gradient library from those of other
        // resource panes.
        const auto* pane = dynamic_cast<const CPV5Pane*>(static_cast<const CPV3UIBaseObject*>(data));
        const auto* file = reinterpret_cast<const gCFRef*>(intptr_t(value));
        if (!pane || pane->PanelID() != CPV4GradientCollectionPane::kPanelID || !file)
            return kErrNone;
        CGradientManager::CPVGradient gradient;
        if (const int rc = CPV4GradientCollectionPane::ReadGradientFile(*file, gradient))
            ShowAppError(rc, CPV4GradientCollectionPane::kStrNotLoaded);
        else
            (void)SetCurrent(&gradient);
        return kErrNone;
    }
    case kDataGradients: {
        const auto* gradients = reinterpret_cast<const gCArray<CGradientManager::CPVGradient*>*>(intptr_t(value));
        // Only the first gradient is used, and the array is not freed here.
        if (gradients && gradients->GetSize() > 0 && (*gradients)[0])
            (void)SetCurrent((*gradients)[0]);
        return kErrNone;
    }
    default: return kErrNone;
    }
}
