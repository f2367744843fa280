/*
 * Keeps a list of reference windows in step with CPV3ReferenceManager. LocalSetup makes the fixed
 * widgets, and UpdateListContents then throws the rows away and builds them again through AddEntry
 * when the pane is shown or the set of windows changes. A row carries its window's address in user
 * data slot 0, which is how a click finds its window and a window finds its row. Those addresses
 * are borrowed, so clicks and incoming data are checked against the manager's list before a window
 * is used.
 */
#include "toolbox/CPV3RefsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CDocumentManager.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <new>

namespace {

// The 14 taken off the list's width is a gap of 2 plus the bar's 12. The list is 206 wide, so the
// bar starts at 10 + 206 + 2 = 218 and ends at 230, level with the buttons' right edge.
constexpr float kMargin = 10, kWidth = 240, kListWidth = kWidth - 2 * kMargin - 14, kBarWidth = 12;
// Two button rows, the gap between them and 8 more put the list's top at 10 + 60 + 6 + 8 = 84.
constexpr float kButtonHeight = 30, kRowGap = 6, kListTop = kMargin + 2 * kButtonHeight + kRowGap + 8,
                kListHeight = 330;
constexpr float kEntryHeight = 74, kThumbSide = 64, kSwitchWidth = 64, kKindWidth = 64;
constexpr uint32_t kEntryColour = 0xFFFFFFFFu, kButtonFill = 0xFFE0E0E0u;

} // namespace

CPV3RefsPane::CPV3RefsPane()
{
    m_nPanelID = kPanelID;
    m_fCanDock = 0;
}

int CPV3RefsPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    CWidget* load = PlaceButton(content, kLoadButton, kMargin, kMargin, kWidth - 2 * kMargin, kButtonHeight, 6,
                                CPixel(kButtonFill));
    if (!load || !AddPushButton(Pressable(load), int32_t(kLoadButton), kStrLoad, 0, int32_t(kCmdLoadReferenceImage)))
        return kErrCreateObject;
    // Add Scrap and Add View share the row under it.
    const float half = (kWidth - 2 * kMargin - kRowGap) / 2, row = kMargin + kButtonHeight + kRowGap;
    // Half is (240 - 20 - 6) / 2 = 107, so Add View starts at 10 + 107 + 6 = 123 and ends at 230,
    // in line with the wide button above.
    const struct {
        uint32_t id, caption, command;
        float x;
    } kAdds[] = {{kScrapButton, kStrAddScrap, kCmdAddScrap, kMargin},
                 {kViewButton, kStrAddView, kCmdAddView, kMargin + half + kRowGap}};
    for (const auto& add : kAdds) {
        CWidget* button = PlaceButton(content, add.id, add.x, row, half, kButtonHeight, 6, CPixel(kButtonFill));
        if (!button || !AddPushButton(Pressable(button), int32_t(add.id), add.caption, 0, int32_t(add.command)))
            return kErrCreateObject;
    }
    m_pListHolder = PlaceWidget<CWidget>(content, kListHolder, kMargin, kListTop, kListWidth, kListHeight);
    // A height of 1 is enough for now, since UpdateListContents sets the real one once the rows
    // are placed.
    m_pListContent = m_pListHolder ? PlaceWidget<CWidget>(m_pListHolder, kListContent, 0, 0, kListWidth, 1) : nullptr;
    CWidget* bar = PlaceWidget<CWidget>(content, kScrollBar, kMargin + kListWidth + 2, kListTop, kBarWidth, kListHeight);
    if (!m_pListHolder || !m_pListContent || !bar)
        return kErrCreateObject;
    m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pListHolder, m_pListContent, 0);
    if (!m_pScrollBar)
        return kErrCreateObject;
    return SetContentSize(int(kWidth), int(kListTop + kListHeight + kMargin), 0, 0);
}

int CPV3RefsPane::PrepareForShow(int, int, int64_t)
{
    // ProcessLocalData drops changes that arrive while the pane is hidden, so the list has to
    // catch up here.
    return UpdateListContents(0);
}

int CPV3RefsPane::UpdateListContents(int redraw)
{
    if (!m_pListContent || !m_pListHolder)
        return kErrNone;
    // m_aControls owns the buttons and m_aEntryButtons only borrows them. They are destroyed
    // before RemoveChildren takes away the widgets they were built on, and both borrowed lists are
    // emptied with them.
    for (CPV3Control* button : m_aEntryButtons)
        std::erase_if(m_aControls, [&](const auto& owned) { return owned.get() == button; });
    m_aEntryButtons.clear();
    m_aEntries.clear();
    (void)m_pListContent->RemoveChildren(0);
    CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    // Rows are 74 high with 2 between them, so they start at 0, 76, 152 and so on. A row that
    // fails returns -1 and takes no space. With no manager y stays 0, and the content gets a
    // height of 1.
    float y = 0;
    if (manager)
        for (CPV2Reference* window : manager->ReferencesOf(CDocumentManager::RegisteredActive()))
            if (const float height = AddEntry(*window, y); height > 0)
                y += height + 2;
    (void)m_pListContent->SetPosition(0, 0, 0);
    (void)m_pListContent->SetSize(m_pListContent->Width(), std::max(int(y), 1), 0);
    if (m_pScrollBar) {
        m_pScrollBar->SetGripSize(0);
        m_pScrollBar->SetGripPos(0);
    }
    if (redraw && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

// Returns the row's height, or -1 when a needed part could not be made, after taking the
// half-built row out again.
float CPV3RefsPane::AddEntry(CPV2Reference& window, float y)
{
    CRoRectWidget* entry = Pressable(PlaceRoundedBox(m_pListContent, kEntry, 0, y, kListWidth, kEntryHeight, 6,
                                                     CPixel(kEntryColour), 0xFFC0C0C0));
    if (!entry)
        return -1;
    entry->SetUserData(0, uint64_t(reinterpret_cast<uintptr_t>(&window)));
    auto* thumbnail = PlaceWidget<CImWidget>(entry, kThumbnail, 5, 5, kThumbSide, kThumbSide);
    CTxWidget* name = PlaceTextLabel(entry, kEntryName, window.Name(), kThumbSide + 12, 6,
                                     kListWidth - kThumbSide - 18, 24, 12);
    CRoRectWidget* show = PlaceButton(entry, kVisibilitySwitch, kThumbSide + 12, 38, kSwitchWidth, 26, 5,
                                      CPixel(kButtonFill));
    CRoRectWidget* kind = PlaceButton(entry, kKindButton, kThumbSide + 18 + kSwitchWidth, 38, kKindWidth, 26, 5,
                                      CPixel(kButtonFill));
    // The null checks chain the parts: open needs the thumbnail, toggle needs both show and name,
    // and menu needs kind. Testing the three controls below therefore covers the widgets used
    // after that test.
    auto* open = thumbnail ? AddBorderlessButton(entry, int32_t(kEntry), 0, 0, -1) : nullptr;
    auto* toggle = show && name ? AddPushButton(Pressable(show), int32_t(kVisibilitySwitch), kStrHide, 0, -1) : nullptr;
    // The kind captions are consecutive, from kStrKind to kStrKind + 2, and the clamp keeps the
    // sum among them: a kind of 7 would show the third.
    const int32_t which = std::clamp(window.Kind(), int32_t(0), int32_t(2));
    auto* menu = kind ? AddPushButton(Pressable(kind), int32_t(kKindButton), kStrKind + uint32_t(which), 0, -1) : nullptr;
    // The buttons are recorded before the failure check, so that those of an abandoned row are
    // also released by the next UpdateListContents.
    for (CPV3Control* button : {reinterpret_cast<CPV3Control*>(open), static_cast<CPV3Control*>(toggle),
                                static_cast<CPV3Control*>(menu)})
        if (button)
            m_aEntryButtons.push_back(button);
    if (!open || !toggle || !menu) {
        (void)m_pListContent->RemoveChild(entry, 0);
        return -1;
    }
    thumbnail->SetActive(0);
    name->SetActive(0);
    show->SetUserData(0, uint64_t(reinterpret_cast<uintptr_t>(&window)));
    kind->SetUserData(0, uint64_t(reinterpret_cast<uintptr_t>(&window)));
    // The two updates below find their row through EntryFor, which searches m_aEntries, so the row
    // must be listed first.
    m_aEntries.push_back(entry);
    (void)UpdateThumbnail(window);
    UpdateVisibilityCaption(window);
    return kEntryHeight;
}

CWidget* CPV3RefsPane::EntryFor(const CPV2Reference* window) const
{
    for (CWidget* entry : m_aEntries)
        if (WindowOf(entry) == window)
            return entry;
    return nullptr;
}

// Climbs from a widget to the nearest one that holds a window's address. Only IDs whose slot 0 is
// filled by AddEntry belong in this test, because the slot is read back as a pointer.
CPV2Reference* CPV3RefsPane::WindowOf(CWidget* widget)
{
    for (; widget; widget = widget->Parent())
        if (widget->ResourceID() == kEntry || widget->ResourceID() == kVisibilitySwitch ||
            widget->ResourceID() == kKindButton)
            return reinterpret_cast<CPV2Reference*>(uintptr_t(widget->GetUserData(0)));
    return nullptr;
}

int CPV3RefsPane::UpdateThumbnail(CPV2Reference& window)
{
    CWidget* entry = EntryFor(&window);
    auto* thumbnail = entry ? dynamic_cast<CImWidget*>(entry->FindByID(kThumbnail)) : nullptr;
    // A window without a row is no error: there is simply nothing to paint.
    if (!thumbnail)
        return kErrNone;
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage(thumbnail->Width(), thumbnail->Height()));
    if (!image || image->Width() < 1 || image->Height() < 1)
        return kErrOutOfMemory;
    // On failure the row keeps the picture it had, and the new image is freed on return.
    if (const int rc = window.GetThumbnail(*image); rc)
        return rc;
    return thumbnail->SetImage(image.release(), 0, 1);
}

void CPV3RefsPane::UpdateVisibilityCaption(CPV2Reference& window)
{
    CWidget* entry = EntryFor(&window);
    CWidget* show = entry ? entry->FindByID(kVisibilitySwitch) : nullptr;
    auto* caption = show ? dynamic_cast<CTxWidget*>(show->FindByID(CPV3PushButton::kCaptionID)) : nullptr;
    // The caption names what a click will do, not the present state: a window that is shown gets
    // Hide.
    if (caption)
        caption->SetText(AppString(window.Shown() ? kStrHide : kStrShow), 1, 0);
}

int CPV3RefsPane::ProcessLocalData(int id, const void* data, int64_t, int)
{
    auto* window = static_cast<CPV2Reference*>(const_cast<void*>(data));
    const CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    // The pointer is only compared here. It is dereferenced below only when listed shows that the
    // manager still holds that window.
    const bool listed = window && manager &&
                        std::find(manager->References().begin(), manager->References().end(), window) !=
                            manager->References().end();
    switch (id) {
    case kDataAdded:
    case kDataListChanged:
    case kDataPaintingShown:
        return Visible() ? UpdateListContents(1) : int(kErrNone);
    case kDataChanged:
        return listed && Visible() ? UpdateThumbnail(*window) : int(kErrNone);
    case kDataVisibility:
        if (listed && Visible())
            UpdateVisibilityCaption(*window);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3RefsPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    // The load and add buttons have other IDs and carry their own commands, so a click on them
    // leaves here with kErrNone.
    const int32_t id = control ? control->ControlID() : 0;
    if (id != int32_t(kEntry) && id != int32_t(kVisibilitySwitch) && id != int32_t(kKindButton))
        return kErrNone;
    CPV2Reference* window = WindowOf(control->Widget());
    const CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    // A row can outlast its window, so the address is looked up before use. A click on such a row
    // does nothing but still counts as handled.
    if (!window || !manager ||
        std::find(manager->References().begin(), manager->References().end(), window) == manager->References().end())
        return kErrHandled;
    if (id == int32_t(kEntry))
        window->BringToFront();
    else if (id == int32_t(kKindButton))
        (void)window->DoReferencePopupMenu(control->Widget());
    else
        (void)window->SetRefVisibility(!window->Shown(), 1);
    return kErrHandled;
}
