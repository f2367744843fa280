#pragma once
#include "base/gCGeometry.h"

// The running state of a trackpad gesture: its scale (1 at the start), its
// rotation in turns and its offset.
struct CGestureData {
    float m_rScale = 1.0f;
    float m_rRotation = 0;
    gCRPoint m_ptOffset;
};

// Where a gesture stands when the window passes it on.
enum EGestureState { kGestureBegan = 0, kGestureChanged = 1, kGestureEnded = 2 };
