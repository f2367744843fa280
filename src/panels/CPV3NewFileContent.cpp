// The new painting pane's widgets: the size entry's fields, the preview and
// tracing buttons with their menus, laid out in interface units.
#include "panels/CPV3NewFile.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "app/CHFMBackbone.h"
#include "canvas/CProxyCanvas.h"
#include "collections/CPV3CanvasPreset.h"
#include "documents/CDocumentManager.h"
#include "ui/WidgetPlacing.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

namespace {

// The content's layout, in interface units.
constexpr float kWidth = 360, kMargin = 12, kRowHeight = 26, kLabelWidth = 70, kEditWidth = 110;
constexpr float kAreaHeight = 100, kBottomHeight = 12, kRowGap = 6, kSmallButton = 26;
constexpr float kTextSize = 13;
constexpr uint32_t kUnitsLabel = 1020093, kResolutionLabel = 1020095;
constexpr uint32_t kStrTraceMenuButton = 3000000414u, kStrPopupButton = 130050u, kStrTraceSize = 3000000323u,
                   kStrResolutionUnit = 3000000331u;
// The units in the order the units menu lists them, by their label strings.
constexpr uint32_t kUnitStrings[] = {3000000272u, 3000000269u, 3000000271u, 3000000270u};

constexpr CPixel kButtonFill{0xFFE0E0E0}, kTraceFrame{0xFFF4F4F4};
constexpr uint32_t kFieldBorder = 0xFFA0A0A0;
constexpr float kBoxRadius = 5;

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

uint32_t UnitString(int32_t units)
{
    return units > 0 && units < int32_t(std::size(kUnitStrings)) ? kUnitStrings[units] : kUnitStrings[0];
}

// A field's text as a number; false for text that is none.
bool FieldValue(CTxEdWidget* edit, float& value)
{
    const std::string text = edit ? edit->String().Utf8() : std::string();
    return !text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// The fields in the order Tab walks them: their place (row, left edge and width).
struct SFieldPlace {
    uint32_t nID;
    int nRow;
    float rLeft, rWidth;
};
constexpr float kPercentWidth = 44, kPercentGap = 20;
constexpr SFieldPlace kFieldOrder[] = {
    {CPV3NewFile::kWidthEdit, 0, kLabelWidth, kEditWidth},
    {CPV3NewFile::kHeightEdit, 1, kLabelWidth, kEditWidth},
    {CPV3NewFile::kWidthPercentEdit, 3, kLabelWidth, kPercentWidth},
    {CPV3NewFile::kHeightPercentEdit, 3, kLabelWidth + kPercentWidth + kPercentGap, kPercentWidth},
    {CPV3NewFile::kResolutionEdit, 2, kLabelWidth, kEditWidth},
};
constexpr uint32_t kKeyTab = 9;
constexpr uint32_t kStrAspectLock = 3000000321u;
constexpr CPixel kLockOn{0xFF3A78D8}, kLockOff{0xFFFFFFFF};

} // namespace

int CPV3NewFile::BuildContent()
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    constexpr float row = kRowHeight + kRowGap, sizeHeight = 4 * kRowHeight + 3 * kRowGap;
    CWidget* size = PlaceWidget<CWidget>(content, kSizeEntry, kMargin, kMargin, kWidth - 2 * kMargin, sizeHeight);
    if (!size)
        return kErrCreateObject;
    constexpr float right = kLabelWidth + kEditWidth + 8;
    PlaceTextLabel(size, 0, TextOf(u"Width"), 0, 0, kLabelWidth, kRowHeight, kTextSize);
    PlaceTextLabel(size, 0, TextOf(u"Height"), 0, row, kLabelWidth, kRowHeight, kTextSize);
    PlaceTextLabel(size, 0, TextOf(u"Resolution"), 0, 2 * row, kLabelWidth, kRowHeight, kTextSize);
    if (const int rc = BuildFields(size, kLabelWidth, row))
        return rc;
    if (const int rc = BuildScaleRow(size, 3 * row))
        return rc;
    PlaceTextLabel(size, kUnitsLabel, gCString(), right, 0, 60, kRowHeight, kTextSize);
    PlaceTextLabel(size, kResolutionLabel, AppString(kStrResolutionUnit), right, 2 * row, 120, kRowHeight, kTextSize);
    CWidget* units = PlaceButton(size, kUnitsButton, right + 62, 0, kSmallButton, kRowHeight, kBoxRadius, kButtonFill);
    CWidget* traceSize = PlaceButton(size, kTraceSizeButton, right, row, 108, kRowHeight, kBoxRadius, kButtonFill);
    CWidget* presets =
        PlaceButton(size, kSizePresetButton, right + 114, row, kSmallButton, kRowHeight, kBoxRadius, kButtonFill);
    if (!units || !traceSize || !presets || !AddPushButton(units, int32_t(kUnitsButton), kStrPopupButton, 0, -1) ||
        !AddPushButton(traceSize, int32_t(kTraceSizeButton), kStrTraceSize, 0, -1) ||
        !AddPushButton(presets, int32_t(kSizePresetButton), kStrPopupButton, 0, -1))
        return kErrCreateObject;
    const float areaTop = kMargin + sizeHeight + 10;
    CWidget* under = PlaceWidget<CWidget>(content, kUnderSize, kMargin, areaTop - 10, kWidth - 2 * kMargin, 10);
    CWidget* area = PlaceWidget<CWidget>(content, kButtonArea, kMargin, areaTop, kWidth - 2 * kMargin, kAreaHeight);
    if (!under || !area)
        return kErrCreateObject;
    auto* preview = PlaceWidget<CImWidget>(area, kCanvasButton, 0, 0, kPreviewWidth, kPreviewHeight);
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
    ShowSize();
    return SetContentSize(int(kWidth), int(areaTop + kAreaHeight + kBottomHeight), 0, 0);
}

// The size's fields, linked in a ring that Tab walks (Shift-Tab backwards);
// each key comes to the pane first, so that a Tab takes what the field holds.
int CPV3NewFile::BuildFields(CWidget* size, float, float rowStep)
{
    CPV3TextEdit* fields[std::size(kFieldOrder)] = {};
    for (size_t i = 0; i < std::size(kFieldOrder); ++i) {
        const uint32_t id = kFieldOrder[i].nID;
        CWidget* box = PlaceTextField(size, id, kFieldOrder[i].rLeft, float(kFieldOrder[i].nRow) * rowStep,
                                      kFieldOrder[i].rWidth, kRowHeight, kTextSize);
        auto field = std::make_unique<CPV3TextEdit>();
        field->m_fSendKeys = 1;
        if (!box || field->SetupRoot(box, this, 0, int32_t(id)) != kErrNone || !(fields[i] = Adopt(std::move(field))))
            return kErrCreateObject;
        // Sizes in a unit take decimals; pixels, percentages and resolutions are whole.
        fields[i]->SetNumeric(1, id == kWidthEdit || id == kHeightEdit ? 0 : 1);
        fields[i]->TextEdit()->m_nMaxLength = 8;
    }
    const size_t count = std::size(fields);
    for (size_t i = 0; i < count; ++i) {
        fields[i]->m_pNextEdit = fields[(i + 1) % count];
        fields[i]->m_pPrevEdit = fields[(i + count - 1) % count];
    }
    return kErrNone;
}

// The percentages of the active painting's size and the lock that keeps its
// proportions: a box that shows its state, with its label.
int CPV3NewFile::BuildScaleRow(CWidget* size, float top)
{
    PlaceTextLabel(size, 0, TextOf(u"Scale"), 0, top, kLabelWidth, kRowHeight, kTextSize);
    PlaceTextLabel(size, 0, TextOf(u"×"), kLabelWidth + kPercentWidth + 6, top, kPercentGap - 8, kRowHeight, kTextSize);
    PlaceTextLabel(size, 0, TextOf(u"%"), kLabelWidth + 2 * kPercentWidth + kPercentGap + 4, top, 20, kRowHeight,
                   kTextSize);
    constexpr float box = 18;
    const float lockX = kLabelWidth + 2 * kPercentWidth + kPercentGap + 26;
    CWidget* lock = PlaceRoundedBox(size, kAspectLockToggle, lockX, top + (kRowHeight - box) / 2, box, box, 4,
                                    kLockOff, kFieldBorder);
    if (!lock || !AddPushButton(lock, int32_t(kAspectLockToggle), -1, 0, -1))
        return kErrCreateObject;
    PlaceTextLabel(size, 0, AppString(kStrAspectLock), lockX + box + 6, top, kWidth - 2 * kMargin - lockX - box - 6,
                   kRowHeight, kTextSize - 1);
    return kErrNone;
}

void CPV3NewFile::ShowAspectLock()
{
    auto* lock = Content() ? dynamic_cast<CRoRectWidget*>(Content()->FindByID(kAspectLockToggle)) : nullptr;
    if (lock && m_pSizeEntry)
        lock->SetClientColour(m_pSizeEntry->AspectLock() ? kLockOn : kLockOff, 1, 0);
}

CTxEdWidget* CPV3NewFile::Field(uint32_t id) const
{
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(id)));
    return field ? field->TextEdit() : nullptr;
}

int CPV3NewFile::FieldKeyHeard(uint32_t key)
{
    if (key == kKeyTab)
        TakeEnteredSize();
    return kErrNone;
}

// The units menu at the units button: the size in pixels stays, shown in the units chosen.
int CPV3NewFile::ShowUnitsMenu(gCPoint at)
{
    CTextList list;
    for (uint32_t id : kUnitStrings)
        list.Add(AppString(id), int32_t(id));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = kUnitsMenu;
    info.m_ptAt = at;
    if (m_pSizeEntry)
        info.m_aTicked.push_back(int32_t(UnitString(m_pSizeEntry->Units())));
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV3NewFile::UnitsMenuItemSelected(uint32_t itemID)
{
    const auto at = std::find(std::begin(kUnitStrings), std::end(kUnitStrings), itemID);
    if (at == std::end(kUnitStrings) || !m_pSizeEntry)
        return kErrHandled;
    TakeEnteredSize();
    m_pSizeEntry->SetUnits(int32_t(at - kUnitStrings));
    ShowSize();
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrHandled;
}

// The size presets: the window's size and three screen sizes, at the
// resolution of a new painting, in pixels.
int CPV3NewFile::ShowSizePresetMenu(gCPoint at)
{
    CTextList list;
    for (uint32_t id : {kItemWindowSize, kItem640, kItem800, kItem1024})
        list.Add(AppString(id), int32_t(id));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = kSizePresetMenu;
    info.m_ptAt = at;
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV3NewFile::SizePresetSelected(uint32_t itemID)
{
    struct SSize {
        uint32_t nItem;
        int32_t nWidth, nHeight;
    };
    constexpr SSize kSizes[] = {{kItem640, 640, 480}, {kItem800, 800, 600}, {kItem1024, 1024, 768}};
    gCPoint size{-1, -1};
    for (const SSize& preset : kSizes)
        if (preset.nItem == itemID)
            size = gCPoint{preset.nWidth, preset.nHeight};
    if (itemID == kItemWindowSize)
        if (const CBackdrop* backdrop = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->Backdrop() : nullptr)
            size = gCPoint{backdrop->BackdropWidth(), backdrop->BackdropHeight()};
    if (size.x <= 0 || size.y <= 0 || !m_pSizeEntry)
        return kErrHandled;
    m_pSizeEntry->ApplyBuiltInSize(size.x, size.y);
    ShowSize();
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrHandled;
}

// The size entry's own buttons: the units and size preset menus and the tracing image's size.
int CPV3NewFile::SizeEntryButtonClicked(uint32_t id, gCPoint at)
{
    if (id == kUnitsButton)
        return ShowUnitsMenu(at) == kErrNone ? int(kErrHandled) : int(kErrNone);
    if (id == kSizePresetButton)
        return ShowSizePresetMenu(at) == kErrNone ? int(kErrHandled) : int(kErrNone);
    if (id == kAspectLockToggle && m_pSizeEntry) {
        TakeEnteredSize();
        m_pSizeEntry->SetAspectLock(!m_pSizeEntry->AspectLock());
        ShowAspectLock();
        if (Root())
            Root()->InvalidateTotal(1);
        return kErrHandled;
    }
    if (id != kTraceSizeButton || !m_pSizeEntry)
        return kErrNone;
    if (m_pSizeEntry->SizeToTracingImage() == kErrNone) {
        ShowSize();
        if (Root())
            Root()->InvalidateTotal(1);
    }
    return kErrHandled;
}

// The fields show the size entry's size in its units and its resolution.
void CPV3NewFile::ShowSize()
{
    CWidget* content = Content();
    if (!content || !m_pSizeEntry)
        return;
    for (const SFieldPlace& field : kFieldOrder)
        if (CTxEdWidget* edit = Field(field.nID))
            edit->SetText(FieldText(field.nID), 0, 0);
    if (auto* label = dynamic_cast<CTxWidget*>(content->FindByID(kUnitsLabel)))
        label->SetText(AppString(UnitString(m_pSizeEntry->Units()), 1), 0, 0);
    ShowAspectLock();
}

gCString CPV3NewFile::FieldText(uint32_t id) const
{
    const CPV4XYMeasure& size = *m_pSizeEntry;
    switch (id) {
    case kWidthEdit: return Number(size.WidthInUnits(), size.Units());
    case kHeightEdit: return Number(size.HeightInUnits(), size.Units());
    case kWidthPercentEdit: return Number(float(size.WidthPercent()), CPV4XYMeasure::kPixels);
    case kHeightPercentEdit: return Number(float(size.HeightPercent()), CPV4XYMeasure::kPixels);
    default: return Number(std::max(size.Resolution(), 0.0f), CPV4XYMeasure::kPixels);
    }
}

bool CPV3NewFile::FieldChanged(uint32_t id, float& value) const
{
    CTxEdWidget* edit = Field(id);
    return edit && !(edit->String() == FieldText(id)) && FieldValue(edit, value);
}

// What the fields hold goes to the size entry, which keeps it in its limits:
// the resolution first, so that a size in a unit is measured at it.
void CPV3NewFile::TakeEnteredSize()
{
    CWidget* content = Content();
    if (!content || !m_pSizeEntry)
        return;
    // Every field is read before any is applied: a side that follows the
    // lock must not be taken back from the text it showed before.
    constexpr uint32_t kOrder[] = {kResolutionEdit, kWidthEdit, kHeightEdit, kWidthPercentEdit, kHeightPercentEdit};
    float values[std::size(kOrder)] = {};
    bool changed[std::size(kOrder)] = {};
    bool any = false;
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        changed[i] = FieldChanged(kOrder[i], values[i]);
        const CTxEdWidget* edit = Field(kOrder[i]);
        any |= edit && !(edit->String() == FieldText(kOrder[i]));
    }
    // Fields that hold what they show stay as they are (a selection kept);
    // text that is no number is put back.
    if (!any)
        return;
    if (changed[0])
        m_pSizeEntry->TypeResolution(values[0]);
    if (changed[1])
        m_pSizeEntry->EnterWidth(values[1]);
    if (changed[2])
        m_pSizeEntry->EnterHeight(values[2]);
    if (changed[3])
        m_pSizeEntry->EnterPercent(values[3], 1);
    if (changed[4])
        m_pSizeEntry->EnterPercent(values[4], 0);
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
    // The size entry's trace button looks and acts usable only with an image.
    if (CWidget* traceSize = Content()->FindByID(kTraceSizeButton)) {
        const int active = m_pSizeEntry && m_pSizeEntry->TraceButtonActive();
        traceSize->SetActive(active);
        traceSize->SetOpacity(active ? 255 : 110, 0);
    }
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
