#pragma once
#include "cells/CPluginFilterTargetImageData.h"

// Whether a filter plug-in's pixel request can be served without touching
// memory outside its buffer: a buffer with memory, a sample type 0 to 3
// with its sample size, 1 to 4 channels, rows long enough for a row of
// pixels, the declared bytes holding every row, planes 0 to 3 in order and
// no more of them than channels, and a target rectangle of sane extent.
// 0, or 6. Checked before any copy, since the buffer comes from a plug-in.
int CheckPluginRequest(const CPluginFilterTargetImageData& request);
