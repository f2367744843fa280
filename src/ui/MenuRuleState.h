#pragma once
// The program's state as the menu rules read it: backbone numbers and the
// properties of the layer a menu is about.
#include "canvas/SLayerProp.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace menurules {

// The menus of a layer: the layer menu of the bar and those of the layer pane.
inline const std::vector<int32_t> kLayerMenus{10057, 10058, 100006, 100030};

// The backbone's int32 answer to the data id; 0 when nothing answers.
int32_t BackboneInt(int id);
// The user interface's int32 answer to the data id; 0 when nothing answers.
int32_t UIInt(int id);
// The menu's layer: the one its custom data name (never for a shortcut),
// else the active one.
int32_t MenuLayer(int32_t menuID);
// A layer's property; `fallback` when the layer does not answer.
SLayerProp LayerProp(int id, int32_t layer, int32_t fallback);
// A layer's real-valued flag is set.
bool LayerFlag(int id, int32_t layer);

template <class Ids, class Id> bool In(const Ids& ids, Id id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace menurules
