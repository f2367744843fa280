/*
 * Runs the window-layer-stack helper on a saved painting and parses each tab-parted line it prints
 * into an SLayerLine, keeping the printed order.
 */
#include "window/LayerStack.h"
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <sstream>

std::vector<SLayerLine> LayerStackOf(const std::string& path)
{
    std::string output;
    // A failed run marks the test failed but does not stop here: whatever was printed is still
    // parsed.
    EXPECT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-layer-stack", path}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    std::vector<SLayerLine> lines;
    std::istringstream in(output);
    // The name may hold tabs of its own: the numbers are the last two fields.
    for (std::string line; std::getline(in, line);) {
        const size_t second = line.rfind('\t');
        // With the last tab at 0, second - 1 would wrap round and search the whole line again.
        const size_t first = second == std::string::npos || second == 0 ? std::string::npos : line.rfind('\t', second - 1);
        if (first != std::string::npos)
            lines.push_back({line.substr(0, first), std::stoi(line.substr(first + 1, second - first - 1)),
                             std::stoi(line.substr(second + 1))});
    }
    return lines;
}
