// The new painting pane's tracing image: chosen in the open dialog, read
// within the limits of any image from outside, and shown letterboxed.
#include "panels/CPV3NewFile.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStrTraceFailed = 3000000239u;

} // namespace

gCRect CPV3NewFile::LetterboxRect(int32_t imageWidth, int32_t imageHeight, const gCRect& area)
{
    // Small images fill the button as large ones do.
    const double w = std::max(imageWidth, 1), h = std::max(imageHeight, 1);
    const int32_t aw = std::max(area.right - area.left, 1), ah = std::max(area.bottom - area.top, 1);
    // The tighter side decides: 4000 by 1000 in a 96 by 72 area gives the smaller of 0.024 and
    // 0.072, so the image becomes 96 by 24 and is placed at y = 24.
    const double scale = std::min(aw / w, ah / h);
    // The lower limit keeps very thin images visible: 10000 by 10 in that area would round to a
    // height of 0 and gets 1.
    const int32_t fw = std::clamp(int32_t(std::lround(w * scale)), 1, aw);
    const int32_t fh = std::clamp(int32_t(std::lround(h * scale)), 1, ah);
    const int32_t x = area.left + (aw - fw) / 2, y = area.top + (ah - fh) / 2;
    return {x, y, x + fw, y + fh};
}

int CPV3NewFile::PreloadTracingPaper()
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrInvalidObject;
    gCFRef chosen;
    const int rc = locations->GetFileReferenceForID(kTraceLocation, 1, &chosen, gCString(), 0);
    // This code ends the choice quietly, without a message, and an earlier tracing image stays.
    if (rc == kErrHandled)
        return kErrNone;
    if (rc != kErrNone) {
        ShowError(rc, kStrTraceFailed);
        return rc;
    }
    return ReadTracingImage(chosen);
}

int CPV3NewFile::ReadTracingImage(const gCFRef& file)
{
    m_pTracingFile = std::make_unique<gCFRef>(file);
    CImage image;
    if (const int rc = gCImageIO::ReadImageFile(file.FileReference(), image)) {
        ForgetTracingImage();
        ShowError(rc, kStrTraceFailed);
        return rc;
    }
    // These are the sizes of the whole image, not of the button's picture, because the size entry
    // asks for them through ProcessLocalData.
    m_nTraceWidth = image.Width();
    m_nTraceHeight = image.Height();
    return UpdateTracePreview(&image, 1);
}

void CPV3NewFile::ForgetTracingImage()
{
    m_pTracingFile.reset();
    m_nTraceWidth = m_nTraceHeight = -1;
}

int CPV3NewFile::ClearTracingPaper(int redraw)
{
    // Forgetting comes first, as the update below decides from m_pTracingFile whether the button's
    // label shows.
    ForgetTracingImage();
    return UpdateTracePreview(nullptr, redraw);
}

int CPV3NewFile::UpdateTracePreview(CImage* image, int redraw)
{
    // Clearing the picture first leaves no trace of an earlier image in the borders that the
    // letterboxed one does not cover.
    m_TracePreview.Zero();
    if (m_pSizeEntry)
        m_pSizeEntry->SetTraceButtonActive(image ? 1 : 0, 0);
    int rc = kErrNone;
    if (image && m_TracePreview.IsValid()) {
        const gCRect button{0, 0, m_TracePreview.Width(), m_TracePreview.Height()};
        const gCRect place = LetterboxRect(image->Width(), image->Height(), button);
        // Writing is confined to the letterbox place. Both navigators end with this block, before
        // ShowImageIn copies the picture.
        CImNav dest(&m_TracePreview, &place);
        CImNav source(image);
        rc = dest.m_fLocked && source.m_fLocked ? CStretcher::StretchBlit(&dest, &source, 1) : int(kErrOutOfMemory);
    }
    // This runs even after a failed stretch, so that the button never keeps showing the earlier
    // image's copy for that reason.
    ShowImageIn(kTraceButton, m_TracePreview);
    if (redraw && Root())
        Root()->InvalidateTotal(1);
    return rc;
}
