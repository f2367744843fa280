#pragma once
#include "ui/IGradientFileReader.h"

// Hands the gradient of one of the program's gradient files to whoever
// asked the user interface's manager for a gradient file.
class CGradientFileDelivery : public IGradientFileReader {
public:
    int Deliver(const gCFRef& file, gCCmdTarget* target, gCCmdTarget* sender) override;
};
