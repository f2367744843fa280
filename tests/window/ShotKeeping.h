#pragma once
#include "window/Screenshot.h"
#include <string>

// Keeps a picture under <build>/window-shots/<name>, to look at after a run.
void KeepShot(const Screenshot& shot, const std::string& name);
