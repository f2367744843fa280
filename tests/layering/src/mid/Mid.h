#pragma once
#include <png.h>
#include "low/Low.h"

// The middle layer: it may use the bottom layer and the outside library its line names.
struct Mid {
    Low low;
};
