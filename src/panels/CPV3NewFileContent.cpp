// The new painting pane's widgets: the size entry, the preview and tracing
// buttons with their menus, laid out in interface units.
#include "panels/CPV3NewFile.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CProxyCanvas.h"
#include "collections/CPV3CanvasPreset.h"
#include "documents/CDocumentManager.h"
#include "ui/WidgetPlacing.h"
#include "framework/CAppBase.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <new>

namespace {

// The content's layout, in interface units.
constexpr float kWidth = 360, kMargin = 12, kRowHeight = 26;
constexpr float kAreaHeight = 100, kBottomHeight = 12, kSmallButton = 26;
constexpr float kTextSize = 13;
constexpr uint32_t kStrTraceMenuButton = 3000000414u, kStrPopupButton = 130050u;

constexpr CPixel kButtonFill{0xFFE0E0E0}, kTraceFrame{0xFFF4F4F4};
constexpr uint32_t kFieldBorder = 0xFFA0A0A0;
constexpr float kBoxRadius = 5;

} // namespace

int CPV3NewFile::BuildContent(const CPV4XYMeasureSetup& size)
{
    CWidget* content = Content();
    // Without a content widget the set-up still succeeds, but m_pSizeEntry stays null, which is
    // one reason why the other methods test it before use.
    if (!content)
        return kErrNone;
    // The entry starts with a height of 0; its real height is read from the positioner after
    // SetupRoot has filled it.
    CWidget* entry = PlaceWidget<CWidget>(content, kSizeEntry, kMargin, kMargin, kWidth - 2 * kMargin, 0);
    auto sizeEntry = std::make_unique<CPV4XYMeasure>();
    if (!entry || sizeEntry->SetupRoot(entry, this, int64_t(intptr_t(&size)), int32_t(kSizeEntry)) != kErrNone)
        return kErrCreateObject;
    // The member is set only after SetupRoot has succeeded, so the other methods never meet a
    // half-built size entry.
    m_pSizeEntry = std::move(sizeEntry);
    const float sizeHeight = entry->Positioner().m_rHeight;
    // With a size entry 100 units high, areaTop is 12 + 100 + 10 = 122. The strip under the entry
    // then covers 112 to 122, and the content becomes 122 + 100 + 12 = 234 high.
    const float areaTop = kMargin + sizeHeight + 10;
    CWidget* under = PlaceWidget<CWidget>(content, kUnderSize, kMargin, areaTop - 10, kWidth - 2 * kMargin, 10);
    CWidget* area = PlaceWidget<CWidget>(content, kButtonArea, kMargin, areaTop, kWidth - 2 * kMargin, kAreaHeight);
    if (!under || !area)
        return kErrCreateObject;
    auto* preview = PlaceWidget<CImWidget>(area, kCanvasButton, 0, 0, kPreviewWidth, kPreviewHeight);
    // This is 120 + 10 = 130, so the menu button starts at 130 + 96 + 6 = 232. The preset button
    // starts at 236, one row lower, and its width of 90 ends at 326, inside the area's 336.
    constexpr float traceLeft = kPreviewWidth + 10;
    // The tracing button's frame lies behind it; its text fills it, wrapped, while it shows no image.
    CWidget* frame = PlaceRoundedBox(area, 0, traceLeft, 0, kTraceImageWidth, kTraceImageHeight, kBoxRadius,
                                     kTraceFrame, kFieldBorder);
    auto* trace = PlaceWidget<CImWidget>(area, kTraceButton, traceLeft, 0, kTraceImageWidth, kTraceImageHeight);
    CTxWidget* none = PlaceTextLabel(area, kNoTraceWidget, AppString(kStrTraceMenuButton), traceLeft + 8, 10,
                                     kTraceImageWidth - 12, kTraceImageHeight - 14, kTextSize, 1);
    CWidget* menu = PlaceButton(area, kTraceMenuButton, traceLeft + kTraceImageWidth + 6, 0, kSmallButton, kRowHeight,
                                kBoxRadius, kButtonFill);
    if (!preview || !frame || !trace || !none || !menu)
        return kErrCreateObject;
    // LocalButtonClicked tells the buttons apart by control id, so each push button takes the id
    // of its widget.
    for (CWidget* button : {static_cast<CWidget*>(preview), static_cast<CWidget*>(trace)})
        if (!AddPushButton(button, int32_t(button->ResourceID()), 0, 0, -1))
            return kErrCreateObject;
    if (!AddPushButton(menu, int32_t(kTraceMenuButton), kStrPopupButton, 0, -1))
        return kErrCreateObject;
    if (!AddPresetMenuButton(area, kPreviewWidth + kTraceImageWidth + 20, 34))
        return kErrCreateObject;
    m_aStyledWidgets.Add(none);
    if (!PlaceWidget<CWidget>(content, kBottomWidget, 0, areaTop + kAreaHeight, kWidth, kBottomHeight))
        return kErrCreateObject;
    return SetContentSize(int(kWidth), int(areaTop + kAreaHeight + kBottomHeight), 0, 0);
}

CTxEdWidget* CPV3NewFile::Field(uint32_t id) const
{
    // The id names a field of the pixel page, so it is first translated to the matching field of
    // the page shown. Without a size entry the result is null.
    return m_pSizeEntry ? m_pSizeEntry->EditWidget(m_pSizeEntry->ShownField(id)) : nullptr;
}

// Buttons show copies: a widget owns the image it is given.
void CPV3NewFile::ShowImageIn(uint32_t id, CImage& image)
{
    auto* button = Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(id)) : nullptr;
    if (!button || !image.IsValid())
        return;
    auto* copy = new (std::nothrow) CImage(&image);
    // A refused copy is still ours and must be deleted here, while an accepted one belongs to the
    // button. If memory runs out, the button keeps its earlier image.
    if (copy && button->SetImage(copy, 0, 0) != kErrNone)
        delete copy;
    button->InvalidateTotal(0);
    // The label's visibility follows m_pTracingFile, whichever button is being updated. Callers
    // must therefore set or forget the tracing file before they show an image.
    if (CWidget* none = Content()->FindByID(kNoTraceWidget))
        none->SetVisibility(NoTraceWidgetShown(), 0);
}

int CPV3NewFile::MakePreviewCanvas()
{
    // The old preview goes first, so after any failure below there is none and UpdateCanvasProxy
    // quietly does nothing.
    m_pPreview.reset();
    CDocumentManager* manager = CDocumentManager::Registered();
    const float scale = Content() ? Content()->UIScale() : 1.0f;
    // Adding 0.5 rounds to the nearest pixel: at a scale of 1.25 the width is 150, and the height
    // of 112.5 becomes 113.
    const int32_t width = int32_t(float(kPreviewWidth) * scale + 0.5f);
    const int32_t height = int32_t(float(kPreviewHeight) * scale + 0.5f);
    if (!manager || m_PreviewImage.SetSize(width, height) != kErrNone)
        return kErrCreateObject;
    auto preview = std::make_unique<CProxyCanvas>();
    preview->SetRenderer(&manager->Renderer());
    preview->SetType(CCanvas::kPreviewFixed);
    if (const int rc = preview->SetupPreview(width, height, nullptr))
        return rc;
    // The preview is kept only once SetupPreview has succeeded; an early return deletes it.
    m_pPreview = std::move(preview);
    return kErrNone;
}

int CPV3NewFile::UpdateCanvasProxy(int redraw)
{
    if (!m_pPreview || !m_pWorkingPreset)
        return kErrNone;
    // The request takes a pointer it could write through, so it gets a local copy of the settings
    // structure and not the working preset's own.
    CCanvasInfo settings = *m_pWorkingPreset->CanvasInfo();
    m_pPreview->HandleCanvasInfoRequest(&settings, 1);
    // The stroke starts at the top edge, 20 pixels right of the middle: at x = 110 for an image
    // 180 pixels wide.
    const gCRPoint start{float(m_PreviewImage.Width()) / 2 + 20, 0};
    if (const int rc = m_pPreview->RenderCrayonProxy(start, &m_PreviewImage, CPixel(kPreviewStrokeColour)))
        return rc;
    ShowImageIn(kCanvasButton, m_PreviewImage);
    // PrepareForShow passes 0 because the pane is not on screen yet, while a changed canvas
    // setting passes 1 to repaint it at once.
    if (redraw && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}
