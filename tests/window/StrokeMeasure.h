#pragma once
#include "window/Screenshot.h"

// How thick a horizontal stroke of the default paint (yellow green, over
// grey paper and grain) shows through the middle of the box: the painted
// rows of a few columns around the middle, their median.
int StrokeThickness(const Screenshot& shot, const ScreenBox& box);
