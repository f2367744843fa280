// window-gradient-file FILE
// Writes a gradient file of the program's own kind with its own writer: the
// gradient "Dawn", colour points at 0, 0.4 and 1, alpha points at 0 and 1.
#include <cstdio>
#include <fstream>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "gradients/CGradientManager.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-gradient-file FILE\n");
        return 2;
    }
    CGradientManager::CPVGradient dawn;
    dawn.m_Name = u"Dawn";
    for (const float at : {0.0f, 0.4f, 1.0f}) {
        CGradientManager::CPVGradientPoint colour;
        colour.m_nColourType = CGradientManager::CPVGradientPoint::kOwnColour;
        colour.m_rPosition = at;
        colour.m_aColour[0] = at;
        dawn.m_aColourPoints.AddKey(colour);
    }
    for (const float at : {0.0f, 1.0f}) {
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = at;
        dawn.m_aAlphaPoints.AddKey(alpha);
    }
    gCMemFile bytes;
    if (dawn.ExportToPVGrad(&bytes) != kErrNone) {
        std::fprintf(stderr, "window-gradient-file: the gradient was not written\n");
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    return 0;
}
