#include "ui/CPV5CommandHost.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "documents/CDocument.h"
#include "ui/DocumentBus.h"

int CPV5CommandHost::ExecuteCommand(uint32_t command, void*, void*)
{
    // The layers send the command with objects of several kinds; the
    // active painting is the one they mean.
    if (command == kCmdTransformLayer)
        return TransformActiveLayer();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(command, 0) : int(kErrNone);
}

int CPV5CommandHost::TransformActiveLayer()
{
    CDocument* document = DocumentBus::WithID(DocumentBus::ActiveID());
    if (!document)
        return kErrNone;
    CLayerManager& layers = document->Canvas().LayerManager();
    return layers.SetXFormOverlay(layers.ClampedActiveIndex());
}
