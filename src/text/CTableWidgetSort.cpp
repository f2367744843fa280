/*
 * Orders a table's rows by one column and then re-renders the table. The built-in Sort orders
 * image cells by pointer, numeric cells by their leading number and other cells through
 * SortByText, while the second Sort leaves the order to the caller's function. QuickSort hands
 * each comparison a single integer, which carries either a pointer to a settings struct or a
 * direction.
 */
#include <cstdlib>
#include <functional>

#include "base/ErrorCodes.h"
#include "base/gQuickSort.h"
#include "text/CTableWidget.h"

namespace {

// The real value of the decimal number at the start of the text (sign,
// digits, point, exponent); 0 when it does not begin with one.
double LeadingNumber(const uint16_t* text)
{
    char ascii[64];
    // Copying stops at the first unit outside 1 to 127 or after 63 units, which leaves room for
    // the ending zero.
    int n = 0;
    while (n < int(sizeof(ascii)) - 1 && text[n] > 0 && text[n] < 0x80) {
        ascii[n] = char(text[n]);
        ++n;
    }
    ascii[n] = 0;
    return std::strtod(ascii, nullptr);
}

int Sign(double d)
{
    return (d > 0) - (d < 0);
}

struct SBuiltInOrder {
    int m_nColumn;
    int m_fImage;
    int m_nDirection;
};

// A missing text (null) comes after every text; two missing texts are equal.
int MissingLast(const void* a, const void* b)
{
    // With only a null this is 1 - 0 = 1, with only b null 0 - 1 = -1.
    return (!a) - (!b);
}

struct SCallerOrder {
    CTableWidget::RowCompareProc m_pCompare;
    uint64_t m_nContext;
};

using CRowData = CTableWidget::CRowData;

const CRowData* RowAt(const void* slot)
{
    // The array being sorted holds row pointers, so a slot is a pointer to a row pointer.
    return *static_cast<CRowData* const*>(slot);
}

int CompareBuiltIn(const void* a, const void* b, unsigned long long context)
{
    const auto* order = reinterpret_cast<const SBuiltInOrder*>(context);
    return order->m_nDirection * CTableWidget::CompareCells(RowAt(a), RowAt(b), order->m_nColumn, order->m_fImage);
}

int CompareKeyed(const void* a, const void* b, unsigned long long direction)
{
    const gCString* ka = static_cast<const CTableWidget::SKeyedRow*>(a)->m_pKey;
    const gCString* kb = static_cast<const CTableWidget::SKeyedRow*>(b)->m_pKey;
    const int order = !ka || !kb ? MissingLast(ka, kb) : gCString::CompareStringsNoCase(*ka, *kb);
    // The direction scales the missing-text result too, so in descending order the missing texts
    // come first.
    return int(int64_t(direction)) * order;
}

int CompareByCaller(const void* a, const void* b, unsigned long long context)
{
    const auto* order = reinterpret_cast<const SCallerOrder*>(context);
    return order->m_pCompare(RowAt(a), RowAt(b), order->m_nContext);
}

} // namespace

int CTableWidget::CompareCells(const CRowData* a, const CRowData* b, int column, int image)
{
    const void* ca = a->m_aCells[column];
    const void* cb = b->m_aCells[column];
    // Image cells are never dereferenced; std::less gives a total order even for unrelated
    // pointers.
    if (image)
        return std::less<const void*>()(ca, cb) ? -1 : (ca == cb ? 0 : 1);
    if (!ca || !cb)
        return MissingLast(ca, cb);
    // Taking the sign keeps fractions apart: 0.25 against 0.75 gives -0.5 and so -1, where a cast
    // to int would give 0.
    return Sign(LeadingNumber(static_cast<const uint16_t*>(ca)) - LeadingNumber(static_cast<const uint16_t*>(cb)));
}

int CTableWidget::Sort(int column, int numeric, int ascending, int redraw)
{
    // The column and direction are recorded even when there are no rows to sort.
    m_nSortColumn = column;
    m_fSortAscending = ascending;
    if (!GetRowCount())
        return kErrNone;
    const int image = GetColumnIsImage(column);
    if (!image && !numeric) {
        if (const int rc = SortByText(column, ascending ? 1 : -1))
            return rc;
        return ReRenderAll(redraw);
    }
    const SBuiltInOrder order{column, image, ascending ? 1 : -1};
    QuickSort(m_aRows.GetData(), GetRowCount(), CompareBuiltIn, reinterpret_cast<unsigned long long>(&order));
    RowsChanged();
    return ReRenderAll(redraw);
}

int CTableWidget::SortByText(int column, int direction)
{
    // Each text becomes a string once, not at every comparison.
    const int n = GetRowCount();
    // SKeyedRow points into this array, so it gets its full size before any address is taken and
    // is not resized afterwards. A failed allocation returns before any row has moved.
    gCArray<gCString> keys;
    gCArray<SKeyedRow> rows;
    if (const int rc = keys.SetSize(n))
        return rc;
    if (const int rc = rows.SetSize(n))
        return rc;
    for (int i = 0; i < n; ++i) {
        const auto* text = static_cast<const uint16_t*>(m_aRows[i]->m_aCells[column]);
        if (text)
            keys[i] = text;
        rows[i] = SKeyedRow{m_aRows[i], text ? &keys[i] : nullptr};
    }
    // A direction of -1 passes through the unsigned context and is restored by the int64_t cast in
    // CompareKeyed.
    QuickSort(rows.GetData(), n, int(sizeof(SKeyedRow)), CompareKeyed, static_cast<unsigned long long>(int64_t(direction)));
    for (int i = 0; i < n; ++i)
        m_aRows[i] = rows[i].m_pRow;
    return kErrNone;
}

int CTableWidget::Sort(int column, RowCompareProc compare, uint64_t context, int ascending, int redraw)
{
    m_nSortColumn = column;
    m_fSortAscending = ascending;
    if (!GetRowCount() || !compare)
        return kErrNone;
    // The ascending flag is only recorded above; the caller's function must apply the direction
    // itself. This struct has to outlive the QuickSort call, which gets its address.
    const SCallerOrder order{compare, context};
    QuickSort(m_aRows.GetData(), GetRowCount(), CompareByCaller, reinterpret_cast<unsigned long long>(&order));
    RowsChanged();
    return ReRenderAll(redraw);
}
