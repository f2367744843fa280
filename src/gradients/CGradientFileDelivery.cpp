/*
 * Reads a gradient file into a local gradient and hands the target a one-entry list by address;
 * both die on return, so the target must copy what it keeps during ProcessData.
 */
#include "gradients/CGradientFileDelivery.h"

#include "base/ErrorCodes.h"
#include "gradients/CPV4GradientCollectionPane.h"

int CGradientFileDelivery::Deliver(const gCFRef& file, gCCmdTarget* target, gCCmdTarget* sender)
{
    if (!target)
        return kErrBadParam;
    CGradientManager::CPVGradient gradient;
    if (const int rc = CPV4GradientCollectionPane::ReadGradientFile(file, gradient))
        return rc;
    gCArray<CGradientManager::CPVGradient*> one;
    if (const int rc = one.Add(&gradient))
        return rc;
    (void)target->ProcessData(kDataGradients, sender, int64_t(intptr_t(&one)), 1);
    return kErrNone;
}
