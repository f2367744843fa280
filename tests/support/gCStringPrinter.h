#pragma once
#include "base/gCString.h"
#include <ostream>

// Lets test failures show a string as its UTF-8 text.
void PrintTo(const gCString& s, std::ostream* os);
