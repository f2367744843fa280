// The new painting pane's widgets: the size entry's fields, the preview and
// tracing buttons with their menus, laid out in interface units.
#include "panels/CPV3NewFile.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "app/CHFMBackbone.h"
#include "canvas/CProxyCanvas.h"
#include "collections/CPV3CanvasPreset.h"
#include "documents/CDocumentManager.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "widgets/CImWidget.h"
#include <charconv>
#include <cmath>
#include <string_view>
#include <new>
#include <string>

namespace {

// The content's layout, in interface units.
constexpr float kWidth = 360, kMargin = 12, kRowHeight = 26, kLabelWidth = 70, kEditWidth = 110;
constexpr float kAreaHeight = 100, kBottomHeight = 12;
constexpr float kTextSize = 13;
constexpr uint32_t kUnitsLabel = 1020093;
constexpr uint32_t kStrTraceMenuButton = 3000000414u, kStrCanvasButton = 3000000416u;

// A new widget of the id placed in the parent; null when it cannot be made.
template <class TWidget>
TWidget* Place(CWidget* parent, uint32_t id, float x, float y, float w, float h)
{
    auto* widget = new (std::nothrow) TWidget;
    if (!widget)
        return nullptr;
    widget->SetResourceID(id);
    widget->SetVisibility(1, 0);
    widget->SetUIScale(parent->UIScale(), 0);
    CWidget::SPositioner& at = widget->Positioner();
    at.m_rX = x, at.m_rY = y, at.m_rWidth = w, at.m_rHeight = h;
    if (parent->AddChild(widget, 0) != kErrNone) {
        delete widget;
        return nullptr;
    }
    return widget;
}

CTxWidget* PlaceLabel(CWidget* parent, uint32_t id, const gCString& text, float x, float y, float w)
{
    CTxWidget* label = Place<CTxWidget>(parent, id, x, y, w, kRowHeight);
    if (label) {
        label->SetAutoSizeImage(0);
        label->SetFontPointHeight(kTextSize, 0, 0);
        label->SetCentreSingleLineVertically(1, 0, 0);
        label->SetClientColour(CPixel(0xFF000000), 0);
        label->SetText(text, 0, 0);
    }
    return label;
}

// A size as the fields show it: whole pixels, other units to two decimals.
gCString Number(float value, int32_t units)
{
    char text[32];
    const auto end = units == CPV4XYMeasure::kPixels
                         ? std::to_chars(text, text + sizeof text, int64_t(std::lround(value)))
                         : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    gCString shown;
    shown.CopyStringUtf8(std::string_view(text, size_t(end.ptr - text)));
    return shown;
}

const char16_t* UnitsName(int32_t units)
{
    switch (units) {
    case CPV4XYMeasure::kInches: return u"inches";
    case CPV4XYMeasure::kMillimetres: return u"mm";
    case CPV4XYMeasure::kCentimetres: return u"cm";
    default: return u"pixels";
    }
}

} // namespace

int CPV3NewFile::BuildContent()
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    CWidget* size = Place<CWidget>(content, kSizeEntry, kMargin, kMargin, kWidth - 2 * kMargin, 2 * kRowHeight + 6);
    if (!size)
        return kErrCreateObject;
    PlaceLabel(size, 0, TextOf(u"Width"), 0, 0, kLabelWidth);
    PlaceLabel(size, 0, TextOf(u"Height"), 0, kRowHeight + 6, kLabelWidth);
    for (uint32_t id : {kWidthEdit, kHeightEdit}) {
        auto* edit = Place<CTxEdWidget>(size, id, kLabelWidth, id == kWidthEdit ? 0 : kRowHeight + 6, kEditWidth,
                                        kRowHeight);
        if (!edit)
            return kErrCreateObject;
        edit->SetAutoSizeImage(0);
        edit->SetFontPointHeight(kTextSize, 0, 0);
        edit->SetClientColour(CPixel(0xFF000000), 0);
        edit->SetNumeric(1, 1);
        edit->m_nMaxLength = 8;
        edit->EnableEvent(CWidget::kEventKey | CWidget::kEventLeftButton, 1);
    }
    PlaceLabel(size, kUnitsLabel, TextOf(u"pixels"), kLabelWidth + kEditWidth + 8, 0, 120);
    const float areaTop = kMargin + 2 * kRowHeight + 6 + 10;
    CWidget* under = Place<CWidget>(content, kUnderSize, kMargin, areaTop - 10, kWidth - 2 * kMargin, 10);
    CWidget* area = Place<CWidget>(content, kButtonArea, kMargin, areaTop, kWidth - 2 * kMargin, kAreaHeight);
    if (!under || !area)
        return kErrCreateObject;
    auto* preview = Place<CImWidget>(area, kCanvasButton, 0, 0, kPreviewWidth, kPreviewHeight);
    auto* trace = Place<CImWidget>(area, kTraceButton, kPreviewWidth + 10, 0, kTraceImageWidth, kTraceImageHeight);
    CTxWidget* none = PlaceLabel(area, kNoTraceWidget, AppString(kStrTraceMenuButton), kPreviewWidth + 10,
                                 kTraceImageHeight / 2 - kRowHeight / 2, kTraceImageWidth);
    CWidget* menu = Place<CWidget>(area, kTraceMenuButton, kPreviewWidth + kTraceImageWidth + 20, 0, 90, 28);
    if (!preview || !trace || !none || !menu)
        return kErrCreateObject;
    for (CWidget* button : {static_cast<CWidget*>(preview), static_cast<CWidget*>(trace)})
        if (!AddPushButton(button, int32_t(button->ResourceID()), 0, 0))
            return kErrCreateObject;
    if (!AddPushButton(menu, int32_t(kTraceMenuButton), kStrTraceMenuButton, 0))
        return kErrCreateObject;
    if (!AddPresetMenuButton(area, kPreviewWidth + kTraceImageWidth + 20, 34))
        return kErrCreateObject;
    m_aStyledWidgets.Add(none);
    if (!Place<CWidget>(content, kBottomWidget, 0, areaTop + kAreaHeight, kWidth, kBottomHeight))
        return kErrCreateObject;
    ShowSize();
    return SetContentSize(int(kWidth), int(areaTop + kAreaHeight + kBottomHeight), 0, 0);
}

// The fields show the size entry's size in its units.
void CPV3NewFile::ShowSize()
{
    CWidget* content = Content();
    if (!content || !m_pSizeEntry)
        return;
    const int32_t units = m_pSizeEntry->Units();
    if (auto* edit = dynamic_cast<CTxEdWidget*>(content->FindByID(kWidthEdit)))
        edit->SetText(Number(m_pSizeEntry->WidthInUnits(), units), 0, 0);
    if (auto* edit = dynamic_cast<CTxEdWidget*>(content->FindByID(kHeightEdit)))
        edit->SetText(Number(m_pSizeEntry->HeightInUnits(), units), 0, 0);
    if (auto* label = dynamic_cast<CTxWidget*>(content->FindByID(kUnitsLabel)))
        label->SetText(TextOf(UnitsName(units)), 0, 0);
}

// What the fields hold goes to the size entry, which keeps it in its limits.
void CPV3NewFile::TakeEnteredSize()
{
    CWidget* content = Content();
    if (!content || !m_pSizeEntry)
        return;
    for (uint32_t id : {kWidthEdit, kHeightEdit}) {
        auto* edit = dynamic_cast<CTxEdWidget*>(content->FindByID(id));
        if (!edit)
            continue;
        const std::string text = edit->String().Utf8();
        float value = 0;
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
            continue;
        if (id == kWidthEdit)
            m_pSizeEntry->EnterWidth(value);
        else
            m_pSizeEntry->EnterHeight(value);
    }
    ShowSize();
}

// Buttons show copies: a widget owns the image it is given.
void CPV3NewFile::ShowImageIn(uint32_t id, CImage& image)
{
    auto* button = Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(id)) : nullptr;
    if (!button || !image.IsValid())
        return;
    auto* copy = new (std::nothrow) CImage(&image);
    if (copy && button->SetImage(copy, 0, 0) != kErrNone)
        delete copy;
    button->InvalidateTotal(0);
    if (CWidget* none = Content()->FindByID(kNoTraceWidget))
        none->SetVisibility(NoTraceWidgetShown(), 0);
}

int CPV3NewFile::MakePreviewCanvas()
{
    m_pPreview.reset();
    CHFMBackbone* backbone = CHFMBackbone::Registered();
    auto* manager = backbone ? dynamic_cast<CDocumentManager*>(&backbone->Documents()) : nullptr;
    const float scale = Content() ? Content()->UIScale() : 1.0f;
    const int32_t width = int32_t(float(kPreviewWidth) * scale + 0.5f);
    const int32_t height = int32_t(float(kPreviewHeight) * scale + 0.5f);
    if (!manager || m_PreviewImage.SetSize(width, height) != kErrNone)
        return kErrCreateObject;
    auto preview = std::make_unique<CProxyCanvas>();
    preview->SetRenderer(&manager->Renderer());
    preview->SetType(CCanvas::kPreviewFixed);
    if (const int rc = preview->SetupPreview(width, height, nullptr))
        return rc;
    m_pPreview = std::move(preview);
    return kErrNone;
}

int CPV3NewFile::UpdateCanvasProxy(int redraw)
{
    if (!m_pPreview || !m_pWorkingPreset)
        return kErrNone;
    CCanvasInfo settings = *m_pWorkingPreset->CanvasInfo();
    m_pPreview->HandleCanvasInfoRequest(&settings, 1);
    const gCRPoint start{float(m_PreviewImage.Width()) / 2 + 20, 0};
    if (const int rc = m_pPreview->RenderCrayonProxy(start, &m_PreviewImage, CPixel(kPreviewStrokeColour)))
        return rc;
    ShowImageIn(kCanvasButton, m_PreviewImage);
    if (redraw && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}
