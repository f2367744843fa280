/*
 * Holds the installed services pointer and forwards error reports to it.
 */
#include "base/gCAppServices.h"

gCAppServices* gCAppServices::m_pInstalled = nullptr;

void gCAppServices::Report(int nCode, const gCString& detail)
{
    if (m_pInstalled)
        m_pInstalled->ReportError(nCode, detail);
}
