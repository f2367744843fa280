/*
 * Frees the properties a list points to and leaves it empty, so no deleted pointer stays in it.
 */
#include "tools/CToolProperty.h"

void CToolProperty::FreeList(gCArray<CToolProperty*>& list)
{
    for (int i = 0; i < list.GetSize(); ++i)
        delete list[i];
    list.RemoveAll();
}
