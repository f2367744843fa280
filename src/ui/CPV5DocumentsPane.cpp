// The documents panel's list: a row per open painting, kept in step with
// the document manager, and the clicks on its rows.
#include "ui/CPV5DocumentsPane.h"
#include "base/ErrorCodes.h"
#include "canvas/CUICommandHost.h"
#include "documents/CDocument.h"
#include "documents/CRedrawHold.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5Label.h"
#include "ui/DocumentBus.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <algorithm>

namespace {

// The 0 that ends a text is no digit, so DigitRun stops there by itself.
bool IsDigit(uint16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The number of the digit run at i (saturating far beyond any name's
// number); i ends after the run.
uint64_t DigitRun(const uint16_t* text, int64_t& i)
{
    uint64_t value = 0;
    // The test comes before the multiplication, so value * 10 + 9 can't overflow, and a saturated
    // value stays saturated. Two runs that both saturate count as equal.
    for (; IsDigit(text[i]); ++i)
        value = value > UINT64_MAX / 10 - 9 ? UINT64_MAX : value * 10 + (text[i] - u'0');
    return value;
}

// Names compared case-blind, with runs of digits compared as numbers, so
// that "Untitled-2" comes before "Untitled-10".
int CompareNames(const gCString& a, const gCString& b)
{
    // Copies, because the lowering changes a string in place.
    gCString lowerA(a), lowerB(b);
    lowerA.ToLower();
    lowerB.ToLower();
    const uint16_t* pa = lowerA.Units();
    const uint16_t* pb = lowerB.Units();
    int64_t i = 0, j = 0;
    while (pa[i] != 0 && pb[j] != 0) {
        if (IsDigit(pa[i]) && IsDigit(pb[j])) {
            // The runs may differ in length, hence two indices: "07" and "7" are equal, and the
            // comparison goes on at 2 in one name and 1 in the other.
            const uint64_t na = DigitRun(pa, i), nb = DigitRun(pb, j);
            if (na != nb)
                return na < nb ? -1 : 1;
        } else if (pa[i] != pb[j]) {
            return pa[i] < pb[j] ? -1 : 1;
        } else {
            ++i;
            ++j;
        }
    }
    // When one name is the start of the other, the shorter comes first: "Sky" against "Sky 2"
    // gives 0 - 1 = -1.
    return (pa[i] != 0) - (pb[j] != 0);
}

// The smallest text sizes of a new row's name and of a renamed one.
constexpr float kMinNewNameSize = 10.0f;
constexpr float kMinRenamedSize = 14.0f;

bool Contains(const gCArray<int64_t>& ids, int64_t id)
{
    for (int i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == id)
            return true;
    return false;
}

CTxWidget* NameLabel(CWidget* row)
{
    return row ? dynamic_cast<CTxWidget*>(row->FindByID(CPV5DocumentsPane::kRowName)) : nullptr;
}

} // namespace

CPV5DocumentsPane::CPV5DocumentsPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPersistencyID;
    // It opens docked at its place in the window; its state keeps whether it was open.
    m_fDefaultPosition = 1;
    m_fTitlebarMenu = 1;
}

CPV5DocumentsPane::~CPV5DocumentsPane()
{
    // Rows still in the list belong to the list widget; only the retired ones are left for the
    // pane to delete.
    DeleteRetiredRows();
}

int CPV5DocumentsPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    // After a failed build the three widget pointers stay null, and UpdateDocumentList then does
    // nothing.
    if (const int rc = BuildListWidgets(content))
        return rc;
    FindListWidgets(content);
    if (m_pScrollBar && m_pClip && m_pList)
        m_pScroller = AddScroller(m_pScrollBar, int32_t(kScrollBar), m_pClip, m_pList, 0);
    return kErrNone;
}

int CPV5DocumentsPane::SetupComplete()
{
    TitleAtLeft();
    // A panel in a palette window gets neither the place at the edge nor the tray expander.
    if (PaletteWindow())
        return kErrNone;
    PlaceAtRightEdge();
    return AddTrayExpander();
}

int CPV5DocumentsPane::ContentSizeChanged(gCPoint)
{
    if (m_pScroller)
        m_pScroller->UpdateForSizeChange(0);
    return kErrNone;
}

int CPV5DocumentsPane::FindListWidgets(CWidget* content)
{
    m_pScrollBar = content ? content->FindByID(kScrollBar) : nullptr;
    m_pClip = content ? content->FindByID(kClip) : nullptr;
    m_pList = content ? content->FindByID(kList) : nullptr;
    return kErrNone;
}

int CPV5DocumentsPane::ProcessLocalData(int id, const void*, int64_t, int)
{
    // A change of the documents brings the whole list in step; a change of details touches only
    // the active document's row.
    if (id == kDataDocumentsChanged)
        return UpdateDocumentList(1);
    if (id == kDataDetailsChanged)
        return UpdateNameOfDocumentWithID(DocumentBus::ActiveID(), nullptr, 1);
    return kErrNone;
}

int CPV5DocumentsPane::UpdateDocumentList(int redraw)
{
    if (!m_pClip || !m_pList)
        return kErrNone;
    // While a click is handled, a retired row may hold the very button whose handler is still
    // running, so the deletion waits for a later update.
    if (m_nClickDepth == 0)
        DeleteRetiredRows();
    const gCArray<int64_t> ids = DocumentBus::IDs();
    std::vector<int64_t> listed;
    // Backwards, so that erasing a row leaves the indices still to be visited unchanged. With rows
    // for 3 and 5 and open documents 5 and 8, row 3 goes here and 8 is added below.
    for (size_t i = m_aRows.size(); i-- > 0;) {
        const int64_t id = int64_t(m_aRows[i]->GetUserData(0));
        if (Contains(ids, id)) {
            listed.push_back(id);
            continue;
        }
        CWidget* gone = m_aRows[i];
        m_aRows.erase(m_aRows.begin() + std::ptrdiff_t(i));
        DeleteRow(gone);
    }
    for (int i = 0; i < ids.GetSize(); ++i)
        if (std::find(listed.begin(), listed.end(), ids[i]) == listed.end())
            AddItemForDocumentWithID(ids[i], nullptr);
    return LayoutDocumentList(redraw);
}

CWidget* CPV5DocumentsPane::AddItemForDocumentWithID(int64_t id, CDocument* document)
{
    if (!m_pList)
        return nullptr;
    if (!document && !(document = DocumentBus::WithID(id)))
        return nullptr;
    const gCString& name = document->Info().m_sName;
    CWidget* row = NewRow(name);
    if (!row)
        return nullptr;
    // The list may or may not have kept the row when this fails. Taking it out without deletion
    // first makes the delete below the only one.
    if (m_pList->AddChild(row, 0) != kErrNone) {
        m_pList->RemoveChildNoDelete(row, 0);
        delete row;
        return nullptr;
    }
    CPV5Label::FitTextToWidget(NameLabel(row), -1, kMinNewNameSize, 0);
    row->SetResourceName(name);
    // This ID ties the row to its document: the update, the highlight and the clicks all read it
    // back from here.
    row->SetUserData(0, uint64_t(document->ID()));
    // By now the list owns the row, so RemoveChild also deletes it. It enters m_aRows only after
    // the last step that can fail.
    if (HookRowButtons(row) != kErrNone) {
        m_pList->RemoveChild(row, 0);
        return nullptr;
    }
    m_aRows.insert(m_aRows.begin() + std::ptrdiff_t(InsertionIndex(name)), row);
    UpdateListItemForLighting(row, m_nRowLighting);
    return row->FindByID(kRowClose);
}

// Rows follow the names in case-blind order, numbers by their value, so that
// a painting is found where the eye expects it.
size_t CPV5DocumentsPane::InsertionIndex(const gCString& name) const
{
    for (size_t i = 0; i < m_aRows.size(); ++i)
        if (CompareNames(name, m_aRows[i]->ResourceName()) < 0)
            return i;
    return m_aRows.size();
}

CWidget* CPV5DocumentsPane::RowOfDocument(int64_t id) const
{
    for (CWidget* row : m_aRows)
        if (int64_t(row->GetUserData(0)) == id)
            return row;
    return nullptr;
}

void CPV5DocumentsPane::DeleteRow(CWidget* row)
{
    // With no click in progress the list deletes the row at once. During a close click, a notice
    // can lead back here from inside the row's own button handler, so the row is only hidden,
    // taken out and kept for later.
    if (m_nClickDepth == 0) {
        m_pList->RemoveChild(row, 0);
        return;
    }
    row->SetVisibility(0, 0);
    m_pList->RemoveChildNoDelete(row, 0);
    m_aRetired.push_back(row);
}

void CPV5DocumentsPane::DeleteRetiredRows()
{
    for (CWidget* row : m_aRetired)
        delete row;
    m_aRetired.clear();
}

int CPV5DocumentsPane::UpdateNameOfDocumentWithID(int64_t id, CDocument* document, int redraw)
{
    // An unknown document is an error, but a known one without a row is not: the panel may not
    // have listed it yet.
    if (!document && !(document = DocumentBus::WithID(id)))
        return kErrBadParam;
    CWidget* row = RowOfDocument(int64_t(document->ID()));
    if (!row)
        return kErrNone;
    // InsertionIndex compares against the resource name, so it has to change together with the
    // label.
    row->SetResourceName(document->Info().m_sName);
    CTxWidget* label = NameLabel(row);
    if (!label)
        return kErrNone;
    label->SetText(document->Info().m_sName, 0, 0);
    return CPV5Label::FitTextToWidget(label, -1, kMinRenamedSize, redraw);
}

int CPV5DocumentsPane::LayoutDocumentList(int redraw)
{
    if (!m_pList)
        return kErrNone;
    const int64_t active = DocumentBus::ActiveID();
    int y = 0;
    for (CWidget* row : m_aRows) {
        row->SetPosition(0, y, 0);
        // One pixel separates the rows: three rows 24 high lie at 0, 25 and 50, and the list
        // becomes 75 high.
        y += row->Height() + 1;
        if (CWidgetEffectBase* highlight = row->EffectBetween(1))
            highlight->SetOpacity(int64_t(row->GetUserData(0)) == active ? 255 : 0, 0);
        if (CWidget* close = row->FindByID(kRowClose))
            close->SetVisibility(m_aRows.size() > 1 ? 1 : 0, 0);
    }
    // The height is set before the scroller is told, since that is the content size it has to
    // follow. The steps so far don't redraw; one invalidation at the end covers them.
    m_pList->SetHeight(y, 0);
    if (m_pScroller)
        m_pScroller->ContentSizeChanged(0);
    if (redraw)
        m_pList->InvalidateTotal(1);
    return kErrNone;
}

int CPV5DocumentsPane::RowButtonClicked(uint32_t control, CWidget* widget)
{
    CWidget* row = widget ? widget->FindInHierarchy(kRow) : nullptr;
    if (!row || (control != kRowName && control != kRowClose))
        return kErrNone;
    // Read before the closing, which may take the row out of the list.
    const int64_t id = int64_t(row->GetUserData(0));
    if (control == kRowName)
        return DocumentBus::ActivateID(id);
    // A count rather than a flag, so that a nested click which ends first doesn't release rows the
    // outer one still needs.
    ++m_nClickDepth;
    const int rc = CloseDocument(id);
    --m_nClickDepth;
    return rc;
}

// The painting closes as the active one; the main window shows the result
// once, not every step.
int CPV5DocumentsPane::CloseDocument(int64_t id)
{
    CRedrawHold hold;
    // The close command names no document and acts on the active one, so a failed activation must
    // stop here or another painting would close.
    if (const int rc = DocumentBus::ActivateID(id))
        return rc;
    return CUICommandHost::Execute(cidPV3Commands::kCmdFileClose, nullptr, nullptr);
}
