// The layer panel's list: built from the layer stack, laid out, scrolled
// and kept in step with the changes the UI bus reports.
#include "panels/CPV3LayerPane.h"
#include "panels/LayerPanelMath.h"
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CommandSupport.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>

uint32_t CPV3LayerPane::m_nSoloKey = 131;

namespace {

// UI data the panel follows besides the layer stack's own ids.
enum : int {
    kDataNewDocument = int(0xFF000002),
    kDataLayerContent = int(0xFF000011),
    kDataLayerEdited = int(0xFF00003D),
    kDataThumbsDirty1 = int(0xFF001089),
    kDataThumbsDirty2 = int(0xFF001298),
    kDataRevealInList = int(0xFF00100D),
    kDataLargeThumbs = int(0xFF00103B),
    kDataRedrawThumbs = int(0xFF001069),
    kDataDocumentActivated = int(0xFF001215),
    kDataEffectsEdited = int(0xFF00121F),
    // HandleRowData treats the first and last effect ids as an inclusive range of five. As signed
    // ints these values are negative, but their order is kept.
    kDataFirstEffect = int(0xFF001222),
    kDataLastNotifiedEffect = int(0xFF001226),
    kDataOwnership = int(0xFF001283),
    kDataRowRefresh = int(0xFF001294),
};

// The layer index travels into the request in m_nUnused, despite that field's name. The result in
// rc must be checked before the returned properties are relied on.
CLayerGroupProperties InfoOf(int32_t index, int& rc)
{
    CLayerGroupProperties info;
    info.m_nUnused = index;
    rc = commands::GetRecord(int(kLayerMsgGroupProps), info);
    return info;
}

// ConstructThumbnails gives these types a layer row and the header types a group row; a layer of
// another type gets no row.
bool IsEntryType(int32_t type)
{
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

bool IsHeaderType(int32_t type) { return type == CLayerBase::kGroupOpen || type == CLayerBase::kGroupClosed; }

// The position is in UI units, and takes effect on the widget only through the recalculation,
// which is asked not to redraw.
void PlaceAt(CWidget* widget, int y)
{
    widget->Positioner().m_rY = float(y);
    widget->RecalcSizePosition(0);
}

void SetLaidOutHeight(CWidget* widget, int height)
{
    widget->Positioner().m_rHeight = float(height);
    widget->RecalcSizePosition(0);
}

} // namespace

CPV3LayerPane::CPV3LayerPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fResizable = 1;
    m_nMinContentHeight = 200;
    m_fTitlebarMenu = 1;
}

CPV3LayerPane::~CPV3LayerPane() { (void)ClearLayers(); }

int CPV3LayerPane::LocalSetup(int64_t)
{
    const gCString lock = AppString(kStrLockTip);
    gCString separator;
    separator = u">";
    // Keeps the part of the text before the first ">", so "A>B" gives "A"; a text without one is
    // kept whole.
    const long long cut = lock.FindOneOf(separator);
    m_sLockTip = cut >= 0 ? lock.GetLeft(cut) : lock;
    m_pListContent = m_pContent ? m_pContent->FindByID(kListContent) : nullptr;
    m_pClipArea = m_pListContent ? m_pListContent->Parent() : nullptr;
    // Both pointers are cleared together, so the methods that test them later do nothing after a
    // failed setup.
    if (!m_pListContent || !m_pClipArea) {
        m_pListContent = m_pClipArea = nullptr;
        return kErrResourceNotFound;
    }
    m_pListContent->SetButtonDownR(&CPV3LayerPane::ScrollPaneRClick, this);
    // A layout without a scroll bar is accepted and the other methods test for it, but a bar that
    // is present and can't be given its scroller fails the setup.
    if (CWidget* bar = m_pContent->FindByID(kScrollBar)) {
        m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pClipArea, m_pListContent, 0);
        if (!m_pScrollBar)
            return kErrCreateObject;
    }
    // The buttons over the list: a new layer, a new group, and deleting the
    // active layer; each runs its command, whose name is its tooltip.
    constexpr uint32_t kButtons[][3] = {{kNewLayerButton, kStrNewLayer, kCmdAddLayer},
                                        {kNewGroupButton, kStrNewGroup, kCmdAddGroup},
                                        {kDeleteButton, kStrDelete, kCmdDeleteLayer}};
    // A button missing from the layout is skipped; one that is there but can't be set up fails the
    // whole setup.
    for (const auto& [id, caption, command] : kButtons)
        if (CWidget* widget = m_pContent->FindByID(id);
            widget && !AddPushButton(widget, int32_t(id), int64_t(caption), 0, int32_t(command)))
            return kErrCreateObject;
    if (m_pScrollBar)
        (void)m_pScrollBar->UpdateForSizeChange(0);
    return kErrNone;
}

// Works out the thumbnail size from the canvas size and the large-entries flag. With `set` it is
// also handed to the layer stack; without it only the panel's copy changes, and
// ConstructThumbnails later notices the difference and passes it on.
void CPV3LayerPane::SizeThumbnails(int32_t canvasWidth, int32_t canvasHeight, int set)
{
    m_szThumbnail = layerpanel::ThumbnailSize(canvasWidth, canvasHeight, m_fLargeEntries);
    if (set)
        (void)gCCmdTarget::SetBackboneData(int(kLayerMsgThumbnailSize), &m_szThumbnail, sizeof m_szThumbnail);
}

// Fails with kErrBadParam when no document is active, leaving the current size alone.
int CPV3LayerPane::TakeDocumentThumbnailSize(int set)
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    if (!info)
        return kErrBadParam;
    SizeThumbnails(info->m_nWidth, info->m_nHeight, set);
    return kErrNone;
}

// Reads the large-thumbnail setting first, since the entries depend on it, then forces the build:
// the pane is not yet visible, and an unforced build would be skipped.
int CPV3LayerPane::PrepareForShow(int, int, int64_t)
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    m_fLargeEntries = ui ? ui->LargeLayerThumbs() : 0;
    return ConstructThumbnails(0, 1);
}

// The rows are dropped once the pane is hidden and built again by PrepareForShow, so a hidden
// panel has none to keep up to date.
int CPV3LayerPane::HideAnimationComplete() { return ClearLayers(); }

int CPV3LayerPane::LocalPrepareForClearCanvasEnd() { return PrepareForShow(0, 0, 0); }

// Fills in a place at the right of the window, half way down the root widget, and returns
// kErrHandled to say that it did. A null positioner is left to the caller's default.
int CPV3LayerPane::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    if (!positioner)
        return kErrNone;
    positioner->m_fCentre = 0;
    positioner->m_nX = kDefaultRight;
    positioner->m_nY = m_pRoot ? m_pRoot->UIHeight() / 2 : 0;
    positioner->m_nArea = CPV5PanePositioner::kAreaWindow;
    positioner->m_nAlign = CPV5PanePositioner::kAlignRight;
    return kErrHandled;
}

int CPV3LayerPane::ContentSizeChanged(gCPoint)
{
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}

// The controls and fades go before the list's child widgets, because the entry controls refer to
// those widgets.
int CPV3LayerPane::ClearLayers()
{
    m_aEntryControls.clear();
    m_Fades.Clear();
    return m_pListContent ? m_pListContent->RemoveChildren(0) : int(kErrNone);
}

// Rebuilds every row from the layer stack. A hidden pane is skipped unless `force` is set, and
// errors while reading the active layer or the count leave the list empty, since the old rows are
// already gone by then.
int CPV3LayerPane::ConstructThumbnails(int redraw, int force)
{
    if (!force && !Visible())
        return kErrNone;
    if (!m_pListContent)
        return kErrNone;
    if (DocumentBus::ActiveInfo()) {
        // Starting at zero makes a request that fills nothing in look like a mismatch, so the size
        // is worked out and sent again.
        gCPoint managerSize{0, 0};
        (void)gCCmdTarget::GetBackboneData(int(kLayerMsgThumbnailSize), &managerSize, sizeof managerSize);
        if (managerSize.x != m_szThumbnail.x || managerSize.y != m_szThumbnail.y || m_szThumbnail.x < 1 ||
            m_szThumbnail.y < 1)
            (void)TakeDocumentThumbnailSize(1);
    }
    (void)ClearLayers();
    int32_t active = 0, count = 0;
    if (const int rc = commands::GetRecord(int(kLayerMsgActive), active))
        return rc;
    if (const int rc = commands::GetRecord(int(kLayerMsgCount), count))
        return rc;
    int rc = kErrNone;
    // The highest layer index is the top of the stack, so going downward creates the rows in the
    // order they appear in the list.
    for (int32_t i = count - 1; i >= 0 && rc == kErrNone; --i) {
        int ask = kErrNone;
        CLayerGroupProperties info = InfoOf(i, ask);
        // A layer that can't be read ends the build, but the rows made so far are still laid out
        // below and the error is returned.
        if (ask != kErrNone) {
            rc = kErrCreateObject;
            break;
        }
        // Set again after the request, so that the setup methods find the layer's index here
        // whatever the reply left in the field.
        info.m_nUnused = i;
        const int selected = i == active ? 1 : 0;
        if (IsEntryType(info.m_nLayerType))
            (void)SetupPaintLayerEntry(&info, &selected);
        else if (IsHeaderType(info.m_nLayerType))
            (void)SetupGroupEntry(&info);
    }
    (void)RecalcLayerPositions(-1, 0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return rc;
}

// Lays the rows out from layer `from` downward, or the whole list when `from` is out of range, as
// with -1. Three shown rows of 40 units land at 1, 42 and 83, and the content becomes 123 high.
int CPV3LayerPane::RecalcLayerPositions(int from, int redraw)
{
    int32_t count = 0;
    if (!m_pListContent || commands::GetRecord(int(kLayerMsgCount), count) != kErrNone)
        return kErrNone;
    int32_t s = from >= 0 && from < count ? from : count - 1;
    int y = 1;
    // A partial layout continues one unit below the row of the next higher layer. With that row at
    // 41 and 20 high, the first one placed goes to 62. If there is no such row, the layout starts
    // over from the top.
    if (s != count - 1) {
        if (const CWidget* above = GetBaseWidgetForLayerIndex(s + 1))
            y = UIUnits::Position(above).y + UIUnits::Height(above) + 1;
        else
            s = count - 1;
    }
    for (int32_t n = s; n >= 0; --n) {
        CWidget* row = GetBaseWidgetForLayerIndex(n);
        int ask = kErrNone;
        const CLayerGroupProperties info = row ? InfoOf(n, ask) : CLayerGroupProperties{};
        if (!row || ask != kErrNone)
            continue;
        // A layer not shown in the list keeps its widget but takes no height, so it can be shown
        // again without a rebuild.
        if (!info.m_fShownInList) {
            (void)row->SetVisibility(0, 0);
            continue;
        }
        if (auto* arrow = dynamic_cast<CMaskWidget*>(row->FindByID(kHeaderArrow)))
            (void)arrow->SetImage(info.m_nLayerType == CLayerBase::kGroupOpen ? 1 : 0, 0, 0);
        (void)row->SetVisibility(1, 0);
        PlaceAt(row, y);
        // One unit separates the rows; none is added after layer 0, the last.
        y += UIUnits::Height(row) + (n > 0 ? 1 : 0);
    }
    // The height is set before the scroll bar is told, so that the bar works from the new content
    // size.
    SetLaidOutHeight(m_pListContent, y);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Each row carries its layer index as user data; a null row gives -1, which matches no layer.
int32_t CPV3LayerPane::RowIndexOf(const CWidget* row)
{
    return row ? int32_t(int64_t(row->GetUserData(kSlotIndex))) : -1;
}

// Searches the list's children by stored index, not by position, since layers without a row leave
// gaps. Children that are neither an entry nor a header are passed over.
CWidget* CPV3LayerPane::GetBaseWidgetForLayerIndex(int index) const
{
    if (!m_pListContent)
        return nullptr;
    for (int i = 0; i < m_pListContent->ChildCount(); ++i) {
        CWidget* row = m_pListContent->Child(i);
        const uint32_t id = row ? row->ResourceID() : 0;
        if ((id == kEntry || id == kHeader) && RowIndexOf(row) == index)
            return row;
    }
    return nullptr;
}

// Scrolls the list by the least amount that brings the layer's row into view. With `reveal`, the
// layer stack is first asked to reveal a layer that lies in a group; without it, a layer not shown
// in the list is replaced by the start index of its group.
int CPV3LayerPane::EnsureLayerVisible(int index, int redraw, int reveal)
{
    if (!m_pClipArea || !m_pListContent)
        return kErrNone;
    int ask = kErrNone;
    const CLayerGroupProperties info = InfoOf(index, ask);
    if (reveal) {
        // The request is also made when the layer's properties could not be read. The rows are
        // laid out again only if it succeeds, because it can change which of them are shown.
        if ((ask != kErrNone || info.m_nGroupDepth > 0) &&
            commands::SetNumber(int(kLayerMsgReveal), index) == kErrNone)
            (void)RecalcLayerPositions(-1, 0);
    } else if (ask == kErrNone && !info.m_fShownInList) {
        index = info.m_nGroupStartIndex;
    }
    const auto entry = std::find_if(m_aEntryControls.begin(), m_aEntryControls.end(),
                                    [&](const auto& control) { return control->ControlID() == index; });
    CWidget* row = entry != m_aEntryControls.end() ? (*entry)->Widget() : nullptr;
    if (!row)
        return kErrNone;
    // Row positions are relative to the list, and the list's own position is negative once
    // scrolled, so adding the two gives the place within the clip area.
    const int contentY = m_pListContent->Rect().top;
    const int top = contentY + row->Rect().top, bottom = contentY + row->Rect().bottom;
    const int clipHeight = m_pClipArea->Height();
    // With the list at -100 and a clip height of 240, a row from 350 to 390 appears at 250 to 290
    // and the list moves to -150, putting its bottom at 240. A row from 60 to 100 appears at -40,
    // and the list moves to -60. A row that just touches an edge leaves the position unchanged.
    if (!(top > 0 && bottom < clipHeight)) {
        int moveTo = contentY;
        if (top < 0)
            moveTo = contentY - top;
        else if (bottom > clipHeight)
            moveTo = contentY - (bottom - clipHeight);
        (void)m_pListContent->SetYPos(moveTo, 0);
        // The grip is set after the list has moved, since it has to match the new position.
        if (m_pScrollBar)
            m_pScrollBar->SetGripPos(0);
    }
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Recolours the highlight of unselected rows as well; their opacity of 0, set in
// UpdateLayerSelection, keeps it from showing.
int CPV3LayerPane::LocalUpdatePanelStyle(CPixel colour)
{
    for (const auto& control : m_aEntryControls)
        if (CWidget* row = control->Widget())
            if (auto* gradient = dynamic_cast<CWidgetEffectGradient*>(row->EffectBetween(1)))
                CPV3PushButton::UpdateButtonHighlightForColour(gradient, colour);
    return m_pScrollBar ? m_pScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

int CPV3LayerPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (m_pListContent)
        for (int i = 0; i < m_pListContent->ChildCount(); ++i)
            UpdateLayerEntryForLightingMode(m_pListContent->Child(i), mode);
    return kErrNone;
}

// What `size` means depends on the id: for many of these messages it is a layer index or a flag,
// not a byte count. Ids not handled here go on to HandleRowData.
int CPV3LayerPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataNewDocument: {
        const auto* info = static_cast<const CProjectInfo*>(data);
        if (!info)
            return kErrBadParam;
        // The size comes from the record in the message and is set before the rebuild, so the new
        // rows are made with the new document's thumbnail size.
        SizeThumbnails(info->m_nWidth, info->m_nHeight, 1);
        (void)ConstructThumbnails(1, 0);
        return kErrNone;
    }
    case kDataLayerContent:
    case kDataLayerEdited:
    case int(kLayerMsgClear):
    case kDataThumbsDirty1:
    case kDataThumbsDirty2:
        (void)UpdateLayerTumbnailContents(int(size), 1);
        return kErrNone;
    case int(kLayerMsgLayersChanged):
        // A zero here means there is nothing to rebuild for.
        if (size)
            (void)ConstructThumbnails(1, 0);
        return kErrNone;
    case int(kLayerMsgActiveChanged):
        (void)UpdateLayerSelection(int(size), 1);
        return kErrNone;
    case kDataRevealInList:
        (void)EnsureLayerVisible(int(size), 1, 1);
        return kErrNone;
    case int(kLayerMsgToPaint):
        (void)ConstructThumbnails(1, 0);
        return kErrNone;
    case kDataLargeThumbs:
        // Without data the flag stays as it is, but the size is still sent and the list rebuilt,
        // even while the pane is hidden.
        if (const auto* large = static_cast<const int32_t*>(data))
            m_fLargeEntries = *large;
        (void)TakeDocumentThumbnailSize(1);
        (void)ConstructThumbnails(1, 1);
        return kErrNone;
    case kDataDocumentActivated:
        // Only the panel's own size is updated here; the rebuild compares it with the layer
        // stack's and sends it if they differ.
        if (data && TakeDocumentThumbnailSize(0) == kErrNone)
            (void)ConstructThumbnails(1, 0);
        return kErrNone;
    case int(kLayerMsgAdd):
    case int(kLayerMsgAddAutomatic): {
        int32_t active = 0;
        // The message is not relied on for the new layer's index: the active layer is asked for
        // and scrolled into view.
        if (const int rc = commands::GetRecord(int(kLayerMsgActive), active))
            return rc;
        (void)EnsureLayerVisible(active, 1, 1);
        return kErrNone;
    }
    default:
        return HandleRowData(id, data, size, set);
    }
}

// The changes that touch one row's indicators.
int CPV3LayerPane::HandleRowData(int id, const void* data, int64_t size, int set)
{
    const auto* prop = static_cast<const SLayerProp*>(data);
    // The data may be read as a layer property only if it is present and large enough. For ids
    // where `size` is an index, this flag is not consulted.
    const bool record = prop && size >= int64_t(sizeof(SLayerProp));
    switch (id) {
    case int(kLayerMsgOpacity):
        // The opacity message also passes through when the value is merely being read, so the
        // indicator is touched only on a set.
        if (set && record)
            (void)UpdateLayerOpacityIndicator(prop->m_nLayerIndex, prop->m_rValue, 1, nullptr);
        return kErrNone;
    case int(kLayerMsgVisible):
        // A value of exactly -1 means that no single layer is named, and -1 is passed on in place
        // of the index.
        if (record)
            (void)UpdateLayerVisibilityIcon(prop->m_rValue == -1.0f ? -1 : prop->m_nLayerIndex, 1, nullptr);
        return kErrNone;
    case int(kLayerMsgBlendMode):
        if (record)
            (void)UpdateBlendModeIndicator(prop->m_nLayerIndex, -1, 1, nullptr);
        return kErrNone;
    case int(kLayerMsgName):
        if (record && prop->m_pValue)
            (void)UpdateLayerWithName(prop->m_nLayerIndex, *static_cast<const gCString*>(prop->m_pValue), 1, nullptr);
        return kErrNone;
    case int(kLayerMsgGroupOpen):
        // Opening or closing a group affects only the rows from its header downward, so the layout
        // starts there instead of at the top.
        if (set && record)
            (void)RecalcLayerPositions(prop->m_nLayerIndex, 1);
        return kErrNone;
    case int(kLayerMsgPreserveTransparency):
    case int(kLayerMsgPreservePosition):
    case int(kLayerMsgPreservePixels):
    case int(kLayerMsgLockAll):
        if (record)
            (void)UpdateLayerPreserveIcon(prop->m_rValue == -1.0f ? -1 : prop->m_nLayerIndex, 1, nullptr);
        return kErrNone;
    case kDataRedrawThumbs:
        return RedrawLayerThumb(int(size), 1);
    case kDataEffectsEdited:
        (void)UpdateFXIndicator(-1, -1, 1, nullptr);
        return kErrNone;
    case kDataOwnership:
        (void)UpdateLayerOwnershipState(int(size), 1, nullptr);
        return kErrNone;
    // Refreshes all the indicators of one row. Only the last call asks for a redraw, so the row's
    // changes appear together.
    case kDataRowRefresh: {
        const int index = int(size);
        (void)UpdateFXIndicator(index, -1, 0, nullptr);
        (void)UpdateBlendModeIndicator(index, -1, 0, nullptr);
        (void)UpdateLayerVisibilityIcon(index, 0, nullptr);
        (void)UpdateLayerPreserveIcon(index, 0, nullptr);
        (void)UpdateLayerOpacityIndicator(index, -1.0f, 1, nullptr);
        return kErrNone;
    }
    default:
        if (id >= kDataFirstEffect && id <= kDataLastNotifiedEffect && record)
            (void)UpdateFXIndicator(prop->m_nLayerIndex, -1, 1, nullptr);
        return kErrNone;
    }
}

// Marks the row whose control id equals the layer index and unmarks the others. Nothing happens
// while the panel is hidden, as the rows are built anew when it is shown.
int CPV3LayerPane::UpdateLayerSelection(int index, int redraw)
{
    if (!m_pRoot || !m_pRoot->Visible())
        return kErrNone;
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CPixel colour = ui ? ui->StyleColour() : CPixel(0xFFD3FF4C);
    for (const auto& control : m_aEntryControls) {
        CWidget* row = control->Widget();
        const bool on = control->ControlID() == index;
        // A row has two selection effects, the one below at opacity 100 and the gradient at 220;
        // both go to 0 on rows that are not selected. The colour is refreshed just for the
        // selected one.
        if (CWidgetEffectBase* under = row ? row->EffectBetween(0) : nullptr)
            (void)under->SetOpacity(on ? 100 : 0, 0);
        if (auto* highlight = row ? dynamic_cast<CWidgetEffectGradient*>(row->EffectBetween(1)) : nullptr) {
            if (on)
                CPV3PushButton::UpdateButtonHighlightForColour(highlight, colour);
            (void)highlight->SetOpacity(on ? 220 : 0, 0);
        }
        if (row)
            row->InvalidateTotal(0);
    }
    (void)EnsureLayerVisible(index, 0, 1);
    // The row updates and the scrolling above were asked not to redraw, so one repaint here covers
    // them all.
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Runs the command as one started by the user. Without a current UI nothing is run and kErrNone is
// returned, so callers can't tell that case from success.
int CPV3LayerPane::RunCommand(uint32_t command, int64_t value, gCCmdTarget* target)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(command, value, target, ECommandOrigin::kUser) : int(kErrNone);
}
