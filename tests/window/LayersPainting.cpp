/*
 * Has a helper program write the test painting, so that the test process only handles its path.
 */
#include "window/LayersPainting.h"
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

std::string WriteLayersPainting(const ScratchFolder& files)
{
    const std::string path = files / "layers.ptg";
    std::string output;
    const int rc = RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-layers-painting", path}, &output,
                              WindowSession::kStartLimit);
    if (rc == 0)
        return path;
    // This marks the test failed without ending it, so callers must check for the empty path.
    ADD_FAILURE() << "window-layers-painting answered " << rc << ": " << output;
    return {};
}
