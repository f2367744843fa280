/*
 * Holds the table's rows, columns and cells and keeps them consistent while they are edited. A
 * cell is an untyped pointer, and its column's image flag says whether it is a text buffer or an
 * image, so cells have to be freed while that flag still describes them. A typical edit changes
 * the stored data, renders what it affected into the content image, and then notifies the message
 * target. The render and the target both answer with codes that are handed back to the caller, so
 * a nonzero result can arrive after the data has already changed.
 */
#include "text/CTableWidget.h"

#include <algorithm>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gCMemory.h"
#include "base/gFourCC.h"
#include "framework/gCCmdTarget.h"

namespace {

// Frees what a text buffer or an unshared resource points to.
void FreeText(void* text)
{
    if (text)
        gCMemory::m_pFreeProc(text);
}

// A pooled object is left alone and the table just drops its pointer; any other object counts as
// owned by the table and is deleted.
template <class T>
void DeleteUnshared(T* object)
{
    if (object && !object->IsPooled())
        delete object;
}

} // namespace

// The row frees its user objects but not its cells, because it cannot tell a text from an image.
// KillRow frees the cells first, so a filled row must go through it.
CTableWidget::CRowData::~CRowData()
{
    for (int i = 0; i < m_aUserObjects.GetSize(); ++i)
        DeleteUnshared(m_aUserObjects[i]);
}

// The three inserts run in a chain that stops at the first failure, which keeps cells, colours and
// ids equally long.
int CTableWidget::CRowData::InsertColumn(int index)
{
    const int before = m_aCells.GetSize();
    int rc = m_aCells.InsertAt(index, nullptr);
    if (rc == kErrNone && (rc = m_aColours.InsertAt(index, m_pxDefault)) == kErrNone &&
        (rc = m_aColumnIDs.InsertAt(index, 0u)) == kErrNone)
        return kErrNone;
    // An array that grew past its old size took its insert and is undone. With 3 cells before and
    // a failure on the colours, the cells stand at 4 and lose one, while the colours are still at
    // 3. The ids come last, so their failure leaves nothing of their own to undo.
    if (m_aColours.GetSize() > before)
        m_aColours.RemoveAt(index);
    if (m_aCells.GetSize() > before)
        m_aCells.RemoveAt(index);
    return rc;
}

CTableWidget::CTableWidget()
{
    // A table starts with one text column of stored width 0; while it is the sole column,
    // GetColumnWidth answers the widget's width instead.
    m_aColumns.Add(CColumnInfo{});
    for (CTextRenderer* r : {&m_TextAttributes, &m_SelectedAttributes}) {
        r->m_csFace = u"Helvetica";
        r->m_rPointHeight = 12.0f;
        r->m_nPixelHeight = 0;
        r->m_pxColour = CPixel(0xFF000000);
        r->m_eJustify = CTextRenderer::eJustifyLeft;
    }
    EnableEvent(kEventMouseWheel, 0);
}

CTableWidget::~CTableWidget()
{
    // Clear sends notifications, and without a target SendMessage drops them, so the owner is not
    // called back by a table that is being destroyed.
    m_pMessageTarget = nullptr;
    Clear(0);
    DiscardRenderImages();
}

uint32_t CTableWidget::TypeID() const
{
    return gFourCC("tbwg");
}

int CTableWidget::SendMessage(uint32_t id, uint64_t data)
{
    // Having no target counts as success, so edits work the same on a table nobody listens to.
    if (!m_pMessageTarget)
        return kErrNone;
    if (m_fSendAsData)
        return m_pMessageTarget->ProcessData(int(id), this, int64_t(data), 1);
    return m_pMessageTarget->Message(id, this, data);
}

// --- Rows ---

CTableWidget::CRowData* CTableWidget::Row(int row) const
{
    return m_aRows.GetSize() ? m_aRows[row] : nullptr;
}

// Makes a row with a cell for each column and puts it in the table, which then owns it. The row is
// completed before it is inserted, so a failure leaves the table as it was and made null. A plain
// delete is enough there, as the new cells are still null.
int CTableWidget::NewRow(int index, CPixel colour, CRowData*& made)
{
    made = MakeRow(colour);
    if (!made)
        return kErrOutOfMemory;
    int rc = kErrNone;
    for (int c = 0; c < GetColumnCount() && rc == kErrNone; ++c)
        rc = made->AppendColumn();
    if (rc == kErrNone)
        rc = m_aRows.InsertAt(index, made);
    if (rc != kErrNone) {
        delete made;
        made = nullptr;
        return rc;
    }
    RowsChanged();
    return kErrNone;
}

// Appends a row without rendering, since the rows above keep their places; redraw just travels to
// the target as the message data.
int CTableWidget::AddRow(int redraw)
{
    CRowData* row = nullptr;
    if (const int rc = NewRow(GetRowCount(), m_pxDefaultText, row))
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CTableWidget::InsertRow(int index, int redraw)
{
    // An index equal to the row count is accepted and appends.
    if (index < 0 || index > GetRowCount())
        return kErrBadParam;
    CRowData* row = nullptr;
    if (const int rc = NewRow(index, CPixel(0xFF000000), row))
        return rc;
    return RenderIfVisibleThenNote(IsRowVisible(index), redraw);
}

// A failed render returns early, and the target then does not hear of the change although the rows
// have already changed.
int CTableWidget::RenderIfVisibleThenNote(int visible, int redraw)
{
    if (visible)
        if (const int rc = ReRenderAll(redraw))
            return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

// Reads the column's present kind to choose how to free, so call it before changing m_fImage. The
// cell is set to null so that a later free finds nothing.
void CTableWidget::FreeCell(CRowData* row, int column)
{
    void*& cell = row->m_aCells[column];
    if (m_aColumns[column].m_fImage)
        DeleteUnshared(static_cast<CImage*>(cell));
    else
        FreeText(cell);
    cell = nullptr;
}

// Frees the cells and the row but leaves its pointer in m_aRows, which the caller must remove.
void CTableWidget::KillRow(CRowData* row)
{
    // Both bounds are needed: AddColumn can fail after the column exists, leaving some rows one
    // cell short of the column count.
    for (int c = 0; c < row->m_aCells.GetSize() && c < GetColumnCount(); ++c)
        FreeCell(row, c);
    delete row;
}

int CTableWidget::KeepOffsetInRange()
{
    // The limit is the largest offset that still fills the view. 20 rows of 16 in a view 200 high
    // give 320 - 200 = 120, so an offset of 150 is pulled back to 120. Content that fits the view
    // gives a limit of 0 or less, and the offset returns to 0.
    const int limit = ContentHeight() - Height();
    if (m_nYOffset > limit && limit > 0)
        return VScrollToPixelLocation(limit, 0);
    if (limit <= 0 && m_nYOffset != 0)
        return VScrollToPixelLocation(0, 0);
    return kErrNone;
}

int CTableWidget::RemoveRow(int index, int redraw)
{
    if (index < 0 || index >= GetRowCount())
        return kErrBadParam;
    // Asked before the removal, because afterwards the index names the next row or none.
    const int visible = IsRowVisible(index);
    KillRow(m_aRows[index]);
    m_aRows.RemoveAt(index);
    RowsChanged();
    // The offset is corrected before the render below, so that the rows are drawn at their final
    // places.
    if (const int rc = KeepOffsetInRange())
        return rc;
    return RenderIfVisibleThenNote(visible, redraw);
}

int CTableWidget::SetRowCount(uint32_t count, int redraw)
{
    // A count above the int range would turn negative in the cast, so 0x80000000 becomes
    // 0x7FFFFFFF.
    const int n = int(std::min<uint32_t>(count, 0x7FFFFFFF));
    if (n == GetRowCount()) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    int visible = 0;
    // Rows go from the end, so the remaining indexes stay valid, and visibility is asked while the
    // row still exists.
    while (GetRowCount() > n) {
        const int last = GetRowCount() - 1;
        visible |= IsRowVisible(last);
        KillRow(m_aRows[last]);
        m_aRows.RemoveAt(last);
        RowsChanged();
    }
    while (GetRowCount() < n) {
        CRowData* row = nullptr;
        // Rows added before a failure stay in the table, and the function returns without
        // rendering or notifying.
        if (const int rc = NewRow(GetRowCount(), m_pxDefaultText, row))
            return rc;
        visible |= IsRowVisible(GetRowCount() - 1);
    }
    // Visibility was gathered over the whole change, so many rows cost one render.
    if (visible)
        if (const int rc = ReRenderAll(0))
            return rc;
    if (const int rc = KeepOffsetInRange())
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CTableWidget::Clear(int redraw)
{
    // KillRow leaves dangling pointers in the array until RemoveAll, so nothing may read the rows
    // in between.
    for (int i = 0; i < GetRowCount(); ++i)
        KillRow(m_aRows[i]);
    m_aRows.RemoveAll();
    RowsChanged();
    // The offsets are set directly, so the target is told by the kNoteScrolled at the end, which
    // is sent even if they were already 0.
    m_nYOffset = m_nXOffset = 0;
    if (const int rc = ReRenderAll(redraw))
        return rc;
    if (const int rc = SendMessage(kNoteRowsChanged, uint64_t(redraw)))
        return rc;
    return SendMessage(kNoteScrolled, uint64_t(redraw));
}

int CTableWidget::SetRowID(int row, uint32_t id)
{
    if (!GetRowCount())
        return kErrBadParam;
    m_aRows[row]->m_nID = id;
    return kErrNone;
}

uint32_t CTableWidget::GetRowID(int row) const
{
    return GetRowCount() ? m_aRows[row]->m_nID : 0;
}

// Ids may repeat and the lowest row wins. New rows have id 0, so searching for 0 finds the first
// row without an id of its own.
int CTableWidget::FindRowByID(uint32_t id) const
{
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_aRows[i]->m_nID == id)
            return i;
    return -1;
}

int CTableWidget::SetDefaultTextColour(CPixel colour, int applyToCells, int redraw)
{
    m_pxDefaultText = colour;
    for (int i = 0; i < GetRowCount(); ++i) {
        CRowData* row = m_aRows[i];
        // The row's default colours the cells of columns added later; existing cells change just
        // when applyToCells is set.
        row->m_pxDefault = colour;
        for (int c = 0; applyToCells && c < row->m_aColours.GetSize(); ++c)
            row->m_aColours[c] = colour;
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

// Recolours the existing cells but not the row's default, so a column added later still starts in
// the old default.
int CTableWidget::SetRowTextColour(int row, CPixel colour, int redraw)
{
    if (row < 0 || row >= GetRowCount())
        return kErrGeneric;
    CRowData* r = m_aRows[row];
    for (int c = 0; c < r->m_aColours.GetSize(); ++c)
        r->m_aColours[c] = colour;
    return RebuildRow(row, redraw);
}

int CTableWidget::RowTextColour(int row, CPixel& colour) const
{
    if (row < 0 || row >= GetRowCount())
        return kErrGeneric;
    const CRowData* r = m_aRows[row];
    // The first cell speaks for the row, even if the others differ; a row without cells answers 0.
    colour = r->m_aColours.GetSize() ? r->m_aColours[0] : CPixel(0);
    return kErrNone;
}

// --- Cells ---

int CTableWidget::SetCellText(int row, int column, const gCString& text, int redraw)
{
    // Text stored in an image column would later be freed as a CImage, so the wrong kind is
    // refused.
    if (!GetRowCount() || m_aColumns[column].m_fImage)
        return kErrBadParam;
    if (const int rc = StoreCellText(row, column, text))
        return rc;
    return RebuildCell(row, column, redraw);
}

int CTableWidget::StoreCellText(int row, int column, const gCString& text)
{
    // The new buffer is made first, so a failure leaves the old text in place.
    const uint64_t bytes = uint64_t(text.Length() + 1) * sizeof(uint16_t);
    auto* copy = static_cast<uint16_t*>(gCMemory::m_pAllocProc(bytes));
    if (!copy)
        return kErrOutOfMemory;
    // A text of 5 units gets 12 bytes: 10 are copied and the last 2 are the zero written below, so
    // the source needs no terminator.
    std::memcpy(copy, text.Units(), bytes - sizeof(uint16_t));
    copy[text.Length()] = 0;
    void*& cell = m_aRows[row]->m_aCells[column];
    FreeText(cell);
    cell = copy;
    return kErrNone;
}

// The pointer is the table's own buffer and becomes invalid once the cell is set again or its row
// or column kind changes. A cell that was not given a text answers null.
const uint16_t* CTableWidget::GetCellText(int row, int column) const
{
    if (!GetRowCount() || m_aColumns[column].m_fImage)
        return nullptr;
    return static_cast<const uint16_t*>(m_aRows[row]->m_aCells[column]);
}

int CTableWidget::SetCellImage(int row, int column, CImage* image, int redraw)
{
    if (!GetRowCount() || !m_aColumns[column].m_fImage)
        return kErrBadParam;
    void*& cell = m_aRows[row]->m_aCells[column];
    // Setting the same image again must not delete it, as the cell would be left pointing at freed
    // memory. An unpooled image belongs to the table from here on, and null empties the cell.
    if (cell != image)
        DeleteUnshared(static_cast<CImage*>(cell));
    cell = image;
    return RebuildCell(row, column, redraw);
}

CImage* CTableWidget::GetCellImage(int row, int column) const
{
    if (!GetRowCount() || !m_aColumns[column].m_fImage)
        return nullptr;
    return static_cast<CImage*>(m_aRows[row]->m_aCells[column]);
}

int CTableWidget::SetUserObject(int row, int column, gCResourceObject* object, int redraw)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return kErrBadParam;
    gCArray<gCResourceObject*>& objects = m_aRows[row]->m_aUserObjects;
    // The array grows on demand: the first object in column 4 makes it 5 long. If that fails, the
    // object has not been taken and remains the caller's.
    if (objects.GetSize() <= column)
        if (const int rc = objects.SetSize(column + 1))
            return rc;
    if (objects[column] != object)
        DeleteUnshared(objects[column]);
    objects[column] = object;
    return RebuildCell(row, column, redraw);
}

gCResourceObject* CTableWidget::UserObject(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0)
        return nullptr;
    const gCArray<gCResourceObject*>& objects = m_aRows[row]->m_aUserObjects;
    // The array may be shorter than the column count, so a column past its end means no object was
    // set.
    return column < objects.GetSize() ? objects[column] : nullptr;
}

int CTableWidget::SetColumnID(int row, int column, uint32_t id)
{
    if (!GetRowCount())
        return kErrBadParam;
    // The id belongs to this row's cell; other rows keep their own id in the same column.
    m_aRows[row]->m_aColumnIDs[column] = id;
    return kErrNone;
}

uint32_t CTableWidget::GetColumnID(int row, int column) const
{
    return GetRowCount() ? m_aRows[row]->m_aColumnIDs[column] : 0;
}

// --- Columns ---

void CTableWidget::RecomputeLefts()
{
    // Widths 100, 50 and 80 give lefts 0, 100 and 150. These are free of scrolling; ColumnLeft
    // subtracts the offset.
    int32_t left = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        m_aColumns[c].m_nLeft = left;
        left += m_aColumns[c].m_nWidth;
    }
}

int CTableWidget::AddColumn(int width, int text, int redraw)
{
    CColumnInfo info;
    info.m_nWidth = width;
    info.m_fImage = text ? 0 : 1;
    if (const int rc = m_aColumns.Add(info))
        return rc;
    RecomputeLefts();
    // A failure here keeps the new column, with the cell present in the earlier rows and absent
    // from the later ones.
    for (int i = 0; i < GetRowCount(); ++i)
        if (const int rc = m_aRows[i]->AppendColumn())
            return rc;
    // Scratch images are held per column, so they are renewed for the new column count before
    // anything is rendered.
    if (const int rc = CreateRenderImages())
        return rc;
    if (const int rc = ReRenderAll(redraw))
        return rc;
    return SendMessage(kNoteColumnsChanged, 0);
}

int CTableWidget::SetColumnWidth(int column, int width, int redraw)
{
    m_aColumns[column].m_nWidth = width;
    // Each column to the right of the changed one shifts, so the lefts are renewed before
    // rendering.
    RecomputeLefts();
    if (const int rc = CreateRenderImages())
        return rc;
    if (const int rc = ReRenderAll(redraw))
        return rc;
    return SendMessage(kNoteColumnsChanged, 0);
}

int CTableWidget::GetColumnWidth(int column) const
{
    // A sole column fills the widget and its stored width is ignored until a second column is
    // added.
    return GetColumnCount() == 1 ? Width() : m_aColumns[column].m_nWidth;
}

int CTableWidget::SetColumnIsImage(int column, int image, int redraw)
{
    // Reduced to 0 or 1 so that any nonzero argument compares equal to a flag already set.
    const int flag = image ? 1 : 0;
    if (m_aColumns[column].m_fImage == flag) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    // The old contents are freed under the old flag; after the switch a text buffer would be
    // deleted as an image, or the reverse.
    for (int i = 0; i < GetRowCount(); ++i)
        FreeCell(m_aRows[i], column);
    m_aColumns[column].m_fImage = flag;
    return ReRenderAll(redraw);
}

int CTableWidget::SetColumnFadeLeft(int column, int width, int redraw)
{
    m_aColumns[column].m_nFadeLeft = width;
    return ReRenderAll(redraw);
}

int CTableWidget::SetColumnFadeRight(int column, int width, int redraw)
{
    m_aColumns[column].m_nFadeRight = width;
    return ReRenderAll(redraw);
}

int CTableWidget::SetJustification(int column, CTextRenderer::EJustify justify, int redraw)
{
    m_aColumns[column].m_nJustify = justify;
    return ReRenderAll(redraw);
}

CTextRenderer::EJustify CTableWidget::Justification(int column) const
{
    return CTextRenderer::EJustify(m_aColumns[column].m_nJustify);
}

int CTableWidget::SetColumnEdgeBufferWidth(int width, int redraw)
{
    m_nEdgeBuffer = std::max(width, 0);
    if (const int rc = CreateRenderImages())
        return rc;
    return ReRenderAll(redraw);
}

// --- Appearance ---

void CTableWidget::SetDividerColour(CPixel colour, int redraw)
{
    m_pxDivider = colour;
    // With dividers off the colour is just stored for later, though a requested redraw is still
    // passed on.
    if (m_fUsingDividers)
        InvalidateClient(0);
    if (redraw)
        PassRedraw();
}

int CTableWidget::SetTextAttributes(const CTextRenderer& attributes, int redraw)
{
    m_TextAttributes = attributes;
    return ReRenderAll(redraw);
}

int CTableWidget::SetSelectedTextAttributes(const CTextRenderer& attributes, int redraw)
{
    m_SelectedAttributes = attributes;
    return ReRenderAll(redraw);
}

int CTableWidget::ReRenderAll(int redraw)
{
    // The client is invalidated even when rendering failed, and the render's code is what the
    // caller gets.
    const int rc = InvalidateOverlay(ClientRect());
    InvalidateClient(redraw);
    return rc;
}
