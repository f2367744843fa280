/*
 * Asks what dropped images should become and runs the matching command after the dialog has gone.
 * PrepareForShow copies the references of the files that are images. A button passes its ID as the
 * hide value, DoPostHideOperations stores it as the choice, and HideAnimationComplete acts on it.
 * The copies in m_aFiles outlive the caller's list, which the delayed command depends on.
 */
#include "ui/CPV3DropDialog.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "framework/CWindowBase.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>
#include <new>

namespace {

enum : int {
    kDataFinishTransform = int(0xFF00114F),
    kDataTransformFinished = int(0xFF00115B),
};

constexpr float kMessageTop = 12.0f;
constexpr int kContentBelowText = 20;

} // namespace

CPV3DropDialog::CPV3DropDialog()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
    m_fCloseButton = 0;
}

CPV3DropDialog::~CPV3DropDialog() = default;

int CPV3DropDialog::LocalSetup(int64_t)
{
    // The area fills from its right edge: Cancel there, the choices in order to its left.
    if (!AddButtonToRootControlArea(kAreaOKCancel, kCancel, kStrCancel, 0, 0, -1))
        return kErrCreateObject;
    // The control IDs and the string IDs both run in step with k, so k = 3 adds 128504 with string
    // 3000000525 and k = 0 adds 128501 with 3000000522. Either set must stay consecutive if a
    // choice is added.
    for (int32_t k = 3; k >= 0; --k)
        if (!AddButtonToRootControlArea(kAreaOKCancel, kNewPainting + k, int64_t(kStrFirstChoice) + k, k == 0, 0, -1))
            return kErrCreateObject;
    // Starts with one gap and adds another after each item, so five buttons are counted with six
    // gaps.
    int buttons = kAreaGap;
    for (int i = 0; i < m_aOKCancelItems.GetSize(); ++i)
        buttons += m_aOKCancelItems[i]->UIWidth() + kAreaGap;
    CTxWidget* message = AddContentLabel(kMessage, kMessageTop);
    if (!message)
        return kErrCreateObject;
    message->SetText(AppString(kStrMessage), 1, 0);
    // The widest of the default, the message with its margin and the button row decides, so
    // neither text nor buttons are cut off.
    const int width = std::max({int(kDefaultContentWidth), message->UIWidth() + 20, buttons});
    return SetContentSize(width, int(kMessageTop) + message->UIHeight() + kContentBelowText, 0, 0);
}

int CPV3DropDialog::PrepareForShow(int, int, int64_t value)
{
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->BringToFront();
    m_nChoice = 0;
    const auto* files = commands::Pointee<const gCArray<gCFRef*>>(value);
    // Without a list the function ends before m_aFiles is touched.
    if (!files)
        return kErrNone;
    m_aFiles.clear();
    for (int i = 0; i < files->GetSize(); ++i) {
        const gCFRef* ref = (*files)[i];
        gCFile file;
        // One missing or unopenable file fails the whole preparation, while a file that opens but
        // is no image is merely left out.
        if (!ref || ZER3AVAzoride::OpenImageFile(*ref, file) != kErrNone)
            return kErrCreateObject;
        if (gCImageIO::IsImage(file))
            if (auto copy = std::unique_ptr<gCFRef>(new (std::nothrow) gCFRef(*ref)))
                m_aFiles.push_back(std::move(copy));
        // Each file closes again once looked at.
    }
    return kErrNone;
}

int CPV3DropDialog::DoPostShowOperations()
{
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->FlashWindow();
    return kErrNone;
}

int CPV3DropDialog::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    const int32_t id = control ? control->ControlID() : 0;
    // A range test, which relies on the four choice IDs being consecutive. A null control counts
    // as ID 0 and matches nothing.
    if (id >= kNewPainting && id <= kReferenceImages)
        return Hide(0, 1, id);
    if (id == kCancel)
        return Hide(0, 1, 0);
    return kErrNone;
}

int CPV3DropDialog::DoPostHideOperations(int64_t value)
{
    // Only the four choices choose; any other hide (the key handler, a
    // close) leaves nothing chosen.
    m_nChoice = value >= kNewPainting && value <= kReferenceImages ? int32_t(value) : 0;
    return kErrNone;
}

int CPV3DropDialog::HideAnimationComplete()
{
    // The choice is taken and cleared before any command runs, so it can act only once.
    const int32_t choice = m_nChoice;
    m_nChoice = 0;
    if (!m_pUIManager || m_aFiles.empty())
        return kErrNone;
    switch (choice) {
    case kNewPainting:
        if (m_pUIManager->RefusedWhileRecording(cidPV3Commands::kCmdFileNew))
            return kErrNone;
        // This command gets the address of a file reference, whereas the other three choices pass
        // an opened gCFile.
        return m_pUIManager->ExecuteCommand(kCmdFileImportFromStream, commands::AddressOf(*m_aFiles.front()));
    case kNewLayers:
        // Transforms are finished only when more than one image was kept; a single new layer is
        // left as its command leaves it.
        return RunWithOpenedFiles(kCmdLayerFromStream, false, m_aFiles.size() > 1);
    case kTracingImage:
        return RunWithOpenedFiles(kCmdTraceFromStream, true, false);
    case kReferenceImages:
        return RunWithOpenedFiles(kCmdReferenceImage, false, false);
    default:
        return kErrNone;
    }
}

int CPV3DropDialog::RunWithOpenedFiles(uint32_t command, bool first, bool finishTransforms)
{
    for (const std::unique_ptr<gCFRef>& ref : m_aFiles) {
        gCFile file;
        // A file that no longer opens is skipped. With first set, the first one that opens ends
        // the loop whatever its command answers: if the first of three fails to open, the second
        // is used and the third is not reached. Without it, command answers are dropped and the
        // result is 0.
        if (ZER3AVAzoride::OpenImageFile(*ref, file) != kErrNone)
            continue;
        const int rc = m_pUIManager->ExecuteCommand(command, commands::AddressOf(file));
        if (finishTransforms) {
            // Several layers at once are placed where they land, one after another.
            int32_t finish = 1;
            SetBackboneData(kDataFinishTransform, &finish, sizeof finish);
            SetUIData(kDataTransformFinished, nullptr, 1);
        }
        if (first)
            return rc;
    }
    return kErrNone;
}
