/*
 * Picks the fill's gradient and texture source: the installed one, else a default.
 */
#include "tools/CFillSources.h"

namespace {

IFillSources* s_pInstalled = nullptr;

} // namespace

IFillSources& IFillSources::Current()
{
    static CFillSources s_Default;
    return s_pInstalled ? *s_pInstalled : s_Default;
}

// Only the pointer is kept; null brings the default back.
void IFillSources::Install(IFillSources* pSources) { s_pInstalled = pSources; }
