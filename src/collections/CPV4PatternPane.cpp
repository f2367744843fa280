/*
 * Connects the tile pane to the current pattern manager, which supplies the collection and adds
 * patterns, and to the canvas preset manager, which loads a picked pattern; without the manager a
 * call needs, it quietly does nothing.
 */
#include "collections/CPV4PatternPane.h"

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3CanvasPresetManager.h"

CPV4PatternPane::CPV4PatternPane() : CImageTilePane(kLayout) {}

CPV3ResourceCollection* CPV4PatternPane::Collection()
{
    CPV4PatternManager* manager = CPV4PatternManager::Current();
    return manager ? manager->Collection() : nullptr;
}

int CPV4PatternPane::AddToCategory(int group)
{
    CPV4PatternManager* manager = CPV4PatternManager::Current();
    return manager ? manager->AddPattern(group) : int(kErrNone);
}

int CPV4PatternPane::ApplyPick(const gCFRef& picked)
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // LoadCanvasPattern takes a non-const pointer, so it gets a copy and the caller's reference
    // stays untouched.
    gCFRef file(picked);
    return manager ? Reported(manager->LoadCanvasPattern(&file), kStrNotLoaded) : int(kErrNone);
}
