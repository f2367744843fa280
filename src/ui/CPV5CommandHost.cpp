/*
 * Hands commands to the current ZER3AVAzoride and, when there is none, still carries out the layer
 * transform itself on the active document.
 */
#include "ui/CPV5CommandHost.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "documents/CDocument.h"
#include "ui/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"

int CPV5CommandHost::ExecuteCommand(uint32_t command, void* record, void*)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        return ui->ExecuteCommand(command, int64_t(reinterpret_cast<intptr_t>(record)));
    // Without the manager a pasted or imported layer still comes under the handles.
    return command == kCmdTransformLayer ? TransformLayer(-1) : int(kErrNone);
}

int CPV5CommandHost::TransformLayer(int32_t layer)
{
    CDocument* document = DocumentBus::WithID(DocumentBus::ActiveID());
    if (!document)
        return kErrNone;
    CLayerManager& layers = document->Canvas().LayerManager();
    // Any negative layer stands for the active one; 0 and above go through as given.
    return layers.SetXFormOverlay(layer < 0 ? layers.ClampedActiveIndex() : layer);
}
