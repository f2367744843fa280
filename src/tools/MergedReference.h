#pragma once
#include <memory>

class CCanvas;
class CLayer;
class CLayerBase;

// The tools that match colours against what the user sees (the fill and the
// magic wand) read all layers merged into one temporary layer of the active
// layer's size. With a single layer nothing is made: the active layer is
// the reference. 0, or the error of the sizing or the merge (merged null).
int MergeAllLayers(CCanvas& canvas, const CLayerBase& active, std::unique_ptr<CLayer>& merged);
