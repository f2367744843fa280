#pragma once
#include <cstdint>

// The framework's small geometry value types. y grows downwards; a
// rectangle's right and bottom edges lie outside it (width = right - left).
// Members are in their stored order and all start at zero.

struct gCPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct gCRPoint {
    float x = 0;
    float y = 0;
};

struct C3Point {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

struct C3RPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct gCRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct gCRRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};
