#pragma once

// Compare procedure of QuickSort: pointers to two elements (for the pointer
// form, to the two array slots) and the caller's context; answers a negative,
// zero or positive number.
using QuickSortCompare = int (*)(const void*, const void*, unsigned long long);

// Sorts an array of pointers in place (not stable).
void QuickSort(void* pBase, int nCount, QuickSortCompare fnCompare, unsigned long long nContext);
// Sorts an array of nCount elements of nSize bytes in place (not stable).
// Equal keys are gathered in one pass and the smaller side is sorted first,
// so the recursion stays shallow on any input; the compare runs on the
// calling thread.
void QuickSort(void* pBase, int nCount, int nSize, QuickSortCompare fnCompare, unsigned long long nContext);
