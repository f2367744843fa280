#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"

// Exchanges the nUnits units of a unit record stored from nAt in the file:
// each unit is read and handed to the exchange, which trades its contents
// with the image's and says whether it touched anything; then the unit's
// contents after its block column and row go back in place, so that the
// record holds what the other direction needs. 0, or the first read or
// write code.
template <class TUnit, class FExchange>
int UnitRecordSwap(gCFile& file, int64_t nAt, int64_t nUnits, FExchange exchange)
{
    constexpr int64_t kUnitBytes = sizeof(TUnit);
    constexpr int64_t kPlaceBytes = 8; // block column and row
    TUnit unit;
    int rc = kErrNone;
    for (int64_t i = 0; i < nUnits && rc == kErrNone; ++i) {
        const int64_t nUnitAt = nAt + i * kUnitBytes;
        rc = file.SetFilePos(nUnitAt);
        if (rc == kErrNone)
            rc = file.ReadBlock(&unit, kUnitBytes);
        if (rc != kErrNone || !exchange(unit))
            continue;
        rc = file.SetFilePos(nUnitAt + kPlaceBytes);
        if (rc == kErrNone)
            rc = file.WriteBlock(reinterpret_cast<const uint8_t*>(&unit) + kPlaceBytes, kUnitBytes - kPlaceBytes);
    }
    return rc;
}
