#pragma once
// Where the build that made the running test program lies, and the sources
// it was configured from: found at run time from the build's CMakeCache.txt
// in a folder above the program. No object holds a path of its own, so the
// tests compiled in one clone are the compile cache's for every other.
const char* TestBuildRoot();
const char* TestSourceRoot();
