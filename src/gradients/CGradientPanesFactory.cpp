/*
 * Makes the gradient, swatch and sample panes by panel ID and passes any other ID on to the
 * wrapped factory. That factory is held by reference, so it must outlive this one.
 */
#include "gradients/CGradientPanesFactory.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "gradients/CPV4GradientPane.h"
#include "gradients/CPV4PSGradientImportPane.h"
#include "gradients/CPV3SwatchPane.h"
#include "gradients/CPV4SampleCollectionPane.h"
#include <new>

CPV5Pane* CGradientPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV4GradientPane::kPanelID:
        // The nothrow form gives null when memory runs out, so callers must expect null.
        return new (std::nothrow) CPV4GradientPane;
    case CPV4GradientCollectionPane::kPanelID:
        return new (std::nothrow) CPV4GradientCollectionPane;
    case CPV4PSGradientImportPane::kPanelID:
        return new (std::nothrow) CPV4PSGradientImportPane;
    case CPV3SwatchPane::kPanelID:
        return new (std::nothrow) CPV3SwatchPane;
    case CPV4SampleCollectionPane::kPanelID:
        return new (std::nothrow) CPV4SampleCollectionPane;
    default:
        break;
    }
    return m_rOthers.NewPane(panelID);
}
