// An outside library that only mid may use, and headers the standard library holds.
#include <vector>
#include <png.h>
#include "high/High.h"
