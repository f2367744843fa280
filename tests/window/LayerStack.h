#pragma once
// A saved painting's layers, top first, as the window-layer-stack helper
// program prints them with the program's own reader.
#include <string>
#include <vector>

struct SLayerLine {
    std::string name;
    int shown = -1;
    int blend = -1;
};

std::vector<SLayerLine> LayerStackOf(const std::string& path);
