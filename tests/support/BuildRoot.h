#pragma once
// Where the build lies: PICTOVA_BUILD_ROOT, a C string.
#include "support/TestRoots.h"

#define PICTOVA_BUILD_ROOT (TestBuildRoot())
