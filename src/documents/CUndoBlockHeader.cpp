/*
 * Turns a record kind into its payload unit size and screens a header's kind and size before its
 * lengths are used.
 */
#include "documents/CUndoBlockHeader.h"

int64_t CUndoBlockHeader::UnitSize(int32_t nKind)
{
    switch (nKind) {
    case kKindPaint:
        // A paint record of size 3 holds 3 x 2056 = 6168 payload bytes, 6208 with both headers.
        return 2056;
    case kKindSelection:
    case kKindSelectionNudge:
        return 264;
    case 700:
    case 701:
    case 702:
        return 84;
    case 703:
        return 88;
    default:
        return 1;
    }
}

bool CUndoBlockHeader::IsPlausible() const
{
    const int32_t k = m_nKind;
    const bool fKnown = k == 0 || (k >= 100 && k <= 113) || (k >= 200 && k <= 203) || (k >= 300 && k <= 305) ||
                        (k >= 400 && k <= 403) || (k >= 500 && k <= 502) || k == 600 || k == 601 ||
                        (k >= 700 && k <= 703) || k == 800 || (k >= 900 && k <= 902);
    return fKnown && m_nSize >= 0;
}
