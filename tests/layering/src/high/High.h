#pragma once
#include "low/Low.h"
#include "mid/Mid.h"

// The top layer reaches the bottom through the middle one.
struct High {
    Mid mid;
    Low low;
};
