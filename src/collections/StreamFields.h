#pragma once
#include "base/gCStream.h"
#include "base/gCString.h"

// Fields of the files whose layout fixes every byte.

// UTF-16 units ended by CR LF (a line) or by one 0 unit, the same on every
// kind of stream (the streams' own string writer closes texts on memory
// streams only).
int WriteUtf16Line(gCStream& stream, const gCString& text);
int WriteUtf16Text(gCStream& stream, const gCString& text);
// A float read from outside: a finite value becomes the target, anything
// else leaves it. The read's result.
int ReadFinite(gCStream& stream, float& target);
