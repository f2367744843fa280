// The auto-painter's control panel: painting an image with the settings of
// its controls, the buttons' actions and the tabs of the variation weights.
#include "filters/CVevazOvido2000.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "canvas/CCanvas.h"
#include "filters/CSimpleAutoPainter.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <new>

CVevazOvido2000::CVevazOvido2000() = default;

CVevazOvido2000::~CVevazOvido2000() = default;

CSimpleAutoPainter* CVevazOvido2000::MakePainter()
{
    if (!m_pPainter)
        m_pPainter.reset(new (std::nothrow) CSimpleAutoPainter);
    return m_pPainter.get();
}

CWidget* CVevazOvido2000::Find(uint32_t id) const
{
    return m_pRoot ? m_pRoot->FindByID(id) : nullptr;
}

int CVevazOvido2000::AutoPaint(CCanvas* canvas, CImage* image)
{
    CSimpleAutoPainter* painter = MakePainter();
    return painter ? painter->AutoPaint(canvas, image) : int(kErrOutOfMemory);
}

int CVevazOvido2000::Heartbeat()
{
    // Before the first use there is no painter, and the heartbeat does not create one.
    return m_pPainter ? m_pPainter->BaseHeartbeat() : int(kErrNone);
}

// Copies every control into the painter before it starts. The result of AutoPaint itself is
// dropped, so kErrNone means that the painting was handed over, not that it succeeded.
int CVevazOvido2000::PaintImage(CImage* image)
{
    if (!image || !image->IsValid() || image->Width() < 1 || image->Height() < 1)
        return kErrOutOfMemory;
    CSimpleAutoPainter* painter = MakePainter();
    if (!painter)
        return kErrOutOfMemory;
    CCanvas* canvas = nullptr;
    (void)GetBackboneData(kDataActiveCanvas, &canvas, sizeof canvas);
    if (!canvas)
        return kErrOutOfMemory;
    CSimpleAutoPainter& p = *painter;
    // Pairs each slider with the setting it fills. GetSliderVal gives 0 for a control it cannot
    // find, so a slider missing from the panel sets its value to 0 instead of leaving the
    // painter's default.
    const struct {
        uint32_t id;
        float* setting;
    } sliders[] = {{kStepScaleX, &p.m_rStepScaleX},
                   {kStepScaleY, &p.m_rStepScaleY},
                   {kStrokeLength, &p.m_rStrokeLength},
                   {kStrokeWidth, &p.m_rStrokeWidth},
                   {kStrokeDirection, &p.m_rStrokeDirection},
                   {kStrokeCurve, &p.m_rStrokeCurve},
                   {kHueTolerance, &p.m_rHueTolerance},
                   {kLightnessTolerance, &p.m_rLightnessTolerance},
                   {kSaturationTolerance, &p.m_rSaturationTolerance},
                   {kClis, &p.m_rClis},
                   {kHueFactor, &p.m_rHueFactor},
                   {kLightnessFactor, &p.m_rLightnessFactor},
                   {kSaturationFactor, &p.m_rSaturationFactor}};
    for (const auto& s : sliders)
        *s.setting = GetSliderVal(s.id);
    p.m_fRandomPlacement = GetCheckboxVal(kRandomPlacement);
    (void)p.AutoPaint(canvas, image);
    return kErrNone;
}

int CVevazOvido2000::ButtonAction(uint32_t id)
{
    // Cancelling does not create a painter: without one there is nothing to stop.
    if (id == kCancelButton) {
        if (m_pPainter)
            (void)m_pPainter->CancelPainting();
        return kErrNone;
    }
    return id == kPaintButton ? ChooseAndPaint() : int(kErrNone);
}

// Each step returns early on failure, and the local pointer then frees the image. The previous
// source image is already gone by that time, so after a cancelled dialog or a failed read
// SourceImage gives null.
int CVevazOvido2000::ChooseAndPaint()
{
    m_pSourceImage.reset();
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    const int chosen = locations->GetFileReferenceForID(uint32_t(kImportLocation), 1, &m_refImage, gCString(), 0);
    // The user closed the dialog.
    if (chosen == kErrHandled)
        return kErrNone;
    if (chosen)
        return chosen;
    gCFile file;
    if (const int rc = file.Open(&m_refImage, kOpenReadOnly))
        return rc;
    if (!gCImageIO::IsImage(file))
        return kErrInvalidFile;
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!image)
        return kErrOutOfMemory;
    if (const int rc = gCImageIO::ReadImage(file, *image, nullptr))
        return rc;
    if (const int rc = PaintImage(image.get()))
        return rc;
    // The image is kept only once PaintImage has accepted it. Moving the pointer does not move the
    // image, so the address given to the painter remains the same.
    m_pSourceImage = std::move(image);
    return kErrNone;
}

int CVevazOvido2000::SelectTab(int index)
{
    // Without a root the panel has not been built, which is not treated as an error; a root
    // without a tab strip is.
    if (!m_pRoot)
        return kErrNone;
    CWidget* strip = Find(kTabStrip);
    if (!strip)
        return kErrBadParam;
    (void)strip->SetUserData(0, uint64_t(index));
    for (int k = 0; k < strip->ChildCount(); ++k) {
        // Tab ids run on from kFirstTab, so child k is looked up by id and not by its place among
        // the children. Gaps are skipped.
        CWidget* tab = strip->FindByID(kFirstTab + uint32_t(k));
        if (!tab)
            continue;
        const bool selected = k == index;
        CWidget::SPositioner& at = tab->Positioner();
        // The selected tab stands 4 units higher than the others, is raised above its neighbours
        // and loses its divider.
        at.m_rY = selected ? 11.0f : 15.0f;
        (void)tab->RecalcSizePosition(0);
        if (CWidget* label = tab->FindByID(kTabLabel))
            (void)label->SetOpacity(selected ? 255 : 120, 0);
        if (CWidget* divider = tab->FindByID(kTabDivider))
            divider->SetVisibility(selected ? 0 : 1, 0);
        if (selected)
            tab->SetMeHighestPriority(0);
    }
    // Tab 0 shows the basic page, tabs 1 to 4 share the weights page, and tab 5 shows the colour
    // page.
    const uint32_t shown = index == 0 ? kBasicPage : index <= 4 ? kWeightsPage : kColourPage;
    for (const uint32_t page : {kBasicPage, kWeightsPage, kColourPage})
        if (CWidget* widget = Find(page))
            widget->SetVisibility(page == shown ? 1 : 0, 0);
    // Tab 3 loads row 2 of the weights. SetSliderVal writes each value back to the row of the tab
    // stored in the strip, so the strip must have the new index before this loop; with the old
    // one, loading would overwrite the weights of the tab being left.
    if (shown == kWeightsPage && m_pPainter)
        for (int32_t j = 0; j < kWeights; ++j)
            if (const int rc = SetSliderVal(kFirstWeight + uint32_t(j), m_pPainter->m_aVariationWeights[index - 1][j]))
                return rc;
    m_pRoot->PassRedraw();
    return kErrNone;
}

int CVevazOvido2000::TabClickProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    // The index is the distance from the first tab's id: 0x74616233 is tab 3.
    const int rc = static_cast<CVevazOvido2000*>(user)->SelectTab(int(widget->ResourceID() - kFirstTab));
    if (rc == kErrNone)
        taker = widget;
    return rc;
}
