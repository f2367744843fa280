#pragma once
// A value of the bottom layer.
struct Low {
    int value = 0;
};
