/*
 * Reuses the custom colour capture to cut out an icon: the base pane keeps the sample point, and
 * once the hide animation is over after an OK, this code redraws the backdrop, captures the square
 * and sends it to the target.
 */
#include "collections/CPV3CustomPresetIconCreator.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3AddPresetDialog.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"

CPV3CustomPresetIconCreator::CPV3CustomPresetIconCreator()
{
    m_nPanelID = kPanelID;
    m_nFrameSide = kSampleSize + 4;
}

gCString CPV3CustomPresetIconCreator::PromptText() const
{
    return AppString(kStrPrompt);
}

int CPV3CustomPresetIconCreator::HideAnimationComplete()
{
    CBackdrop* backdrop = MainBackdrop();
    if (m_nHideCode != kResultOK || !backdrop)
        return kErrNone;
    // The frame and the pane are gone from what the window shows first.
    backdrop->RedrawNoShow();
    // The image is owned here and dies on return, so the target must take its copy during the
    // ProcessData call.
    std::unique_ptr<CImage> icon = CaptureSquare(*backdrop, m_ptSample, kSampleSize, kSampleSize / 2);
    if (!icon) {
        ShowAppError(kErrCreateObject, kStrCaptureFailed);
        return kErrNone;
    }
    // The receiver copies the image.
    if (gCCmdTarget* dialog = Target())
        dialog->ProcessData(CPV3AddPresetDialog::kDataIconImage, this, int64_t(intptr_t(icon.get())), 1);
    return kErrNone;
}
