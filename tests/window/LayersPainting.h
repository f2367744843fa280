#pragma once
#include "support/ScratchFolder.h"
#include <string>

// Writes the painting of window-layers-painting (a red band under a blue
// square, each on a layer of its own) into the folder as "layers.ptg" and
// gives its path; empty, with the writer's output as a test failure, when
// the writer failed.
std::string WriteLayersPainting(const ScratchFolder& files);
