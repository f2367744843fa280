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
    int m_fNumeric;
    int m_nDirection;
};

struct SCallerOrder {
    CTableWidget::RowCompareProc m_pCompare;
    uint64_t m_nContext;
};

using CRowData = CTableWidget::CRowData;

const CRowData* RowAt(const void* slot)
{
    return *static_cast<CRowData* const*>(slot);
}

int CompareBuiltIn(const void* a, const void* b, unsigned long long context)
{
    const auto* order = reinterpret_cast<const SBuiltInOrder*>(context);
    return order->m_nDirection *
           CTableWidget::CompareCells(RowAt(a), RowAt(b), order->m_nColumn, order->m_fImage, order->m_fNumeric);
}

int CompareByCaller(const void* a, const void* b, unsigned long long context)
{
    const auto* order = reinterpret_cast<const SCallerOrder*>(context);
    return order->m_pCompare(RowAt(a), RowAt(b), order->m_nContext);
}

} // namespace

int CTableWidget::CompareCells(const CRowData* a, const CRowData* b, int column, int image, int numeric)
{
    const void* ca = a->m_aCells[column];
    const void* cb = b->m_aCells[column];
    if (image)
        return std::less<const void*>()(ca, cb) ? -1 : (ca == cb ? 0 : 1);
    // A missing text comes after every text; two missing texts are equal.
    if (!ca || !cb)
        return (!ca) - (!cb);
    const auto* ta = static_cast<const uint16_t*>(ca);
    const auto* tb = static_cast<const uint16_t*>(cb);
    if (numeric)
        return Sign(LeadingNumber(ta) - LeadingNumber(tb));
    gCString sa, sb;
    sa = ta;
    sb = tb;
    return gCString::CompareStringsNoCase(sa, sb);
}

int CTableWidget::Sort(int column, int numeric, int ascending, int redraw)
{
    m_nSortColumn = column;
    m_fSortAscending = ascending;
    if (!GetRowCount())
        return kErrNone;
    const SBuiltInOrder order{column, GetColumnIsImage(column), numeric, ascending ? 1 : -1};
    QuickSort(m_aRows.GetData(), GetRowCount(), CompareBuiltIn, reinterpret_cast<unsigned long long>(&order));
    return ReRenderAll(redraw);
}

int CTableWidget::Sort(int column, RowCompareProc compare, uint64_t context, int ascending, int redraw)
{
    m_nSortColumn = column;
    m_fSortAscending = ascending;
    if (!GetRowCount() || !compare)
        return kErrNone;
    const SCallerOrder order{compare, context};
    QuickSort(m_aRows.GetData(), GetRowCount(), CompareByCaller, reinterpret_cast<unsigned long long>(&order));
    return ReRenderAll(redraw);
}
