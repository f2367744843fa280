#pragma once
#include "tools/BlendModeChoice.h"

// The ink pen's blend-mode choice is the tools' shared one.
namespace inkblend = blendchoice;
