/*
 * Binds the shared image tile pane to the canvas preset manager, which supplies the grain
 * collection, adds new grains and loads a picked one; without a manager these calls do nothing.
 */
#include "collections/CPV3GrainPane.h"

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "collections/CPV3CanvasPresetManager.h"

CPV3GrainPane::CPV3GrainPane() : CImageTilePane(kLayout) {}

CPV3ResourceCollection* CPV3GrainPane::Collection()
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    return manager ? manager->GrainCollection() : nullptr;
}

int CPV3GrainPane::AddToCategory(int group)
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    return manager ? manager->AddNewGrain(group) : int(kErrNone);
}

int CPV3GrainPane::ApplyPick(const gCFRef& picked)
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // The manager gets the address of a local copy, so the caller's reference stays unchanged.
    gCFRef file(picked);
    return manager ? Reported(manager->LoadCanvasGrain(&file), kStrNotLoaded) : int(kErrNone);
}
