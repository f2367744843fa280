#pragma once
#include "ui/CPV3PushButton.h"

// A push button that names a font: set with kDataValue to a font's index
// (a float) in the installed fonts' list, its caption becomes string
// 3000000084, ": " and the font's name (the name stays off for an index
// outside the list).
class CPV4FontButton : public CPV3PushButton {
public:
    static constexpr uint32_t kStrFont = 3000000084u;

    CPV4FontButton();
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
};
