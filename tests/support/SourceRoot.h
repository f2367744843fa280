#pragma once
// Where the sources lie: PICTOVA_SOURCE_ROOT, a C string.
#include "support/TestRoots.h"

#define PICTOVA_SOURCE_ROOT (TestSourceRoot())
