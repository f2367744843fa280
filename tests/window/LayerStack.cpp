#include "window/LayerStack.h"
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <sstream>

std::vector<SLayerLine> LayerStackOf(const std::string& path)
{
    std::string output;
    EXPECT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-layer-stack", path}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    std::vector<SLayerLine> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.rfind('\t');
        if (tab != std::string::npos)
            lines.push_back({line.substr(0, tab), std::stoi(line.substr(tab + 1))});
    }
    return lines;
}
