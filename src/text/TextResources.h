#pragma once
#include <cstdint>
#include <new>

#include "base/ErrorCodes.h"

class gCFile;
class gCResourceIndex;

// What the text and text-list records share.
constexpr uint32_t kTextRecordType = 0x74657874;     // 'text'
constexpr uint32_t kTextListRecordType = 0x74786C74; // 'txlt'

// A null file, or the application's main resource file, stands for that
// file with its index when the index holds entries, else without one.
void ChooseTextResourceFile(gCFile*& pFile, gCResourceIndex*& pIndex);
void ReportTextResourceError(int code, const char16_t* detail);

// A new object read by read(); null (and the object gone) when it fails.
template <class T, class Read> T* CreateTextResource(Read read)
{
    T* object = new (std::nothrow) T();
    if (object && read(*object) != kErrNone) {
        delete object;
        object = nullptr;
    }
    return object;
}
