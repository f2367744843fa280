// window-gradient-points FILE [midpoints]
// Prints the current gradient a saved painting carries, read with the
// program's own reader: one line of colour point positions and one of alpha
// point positions, in order ("colour 0 0.5 1", "alpha 0 1"); asked for, a
// third of the colour points' midpoints rounded to hundredths.
#include <cstdio>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/gCMemFile.h"
#include "gradients/CGradientManager.h"

namespace {

template <class Points, class Value>
void Print(const char* kind, const Points& points, Value value)
{
    std::printf("%s", kind);
    for (int i = 0; i < points.GetSize(); ++i)
        std::printf(" %g", value(points[i]));
    std::printf("\n");
}

double Position(const CGradientManager::CPVGradientPointBase& point) { return double(point.m_rPosition); }

} // namespace

int main(int argc, char** argv)
{
    const bool midpoints = argc == 3 && std::strcmp(argv[2], "midpoints") == 0;
    if (argc != 2 && !midpoints) {
        std::fprintf(stderr, "usage: window-gradient-points FILE [midpoints]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const uint32_t tag = CGradientManager::kTagCurrent;
    // The painting's last block of the tag whose payload reads as a gradient.
    for (size_t at = bytes.size() >= 12 ? bytes.size() - 12 : 0; at-- > 0;) {
        uint32_t found = 0;
        int64_t length = 0;
        std::memcpy(&found, bytes.data() + at, 4);
        std::memcpy(&length, bytes.data() + at + 4, 8);
        if (found != tag || length < 1 || uint64_t(length) > bytes.size() - at - 12)
            continue;
        gCMemFile payload;
        CGradientManager::CPVGradient gradient;
        if (payload.WriteBlock(bytes.data() + at + 12, length) || payload.SetFilePos(0) ||
            gradient.LoadGradient(payload, length))
            continue;
        Print("colour", gradient.m_aColourPoints, Position);
        Print("alpha", gradient.m_aAlphaPoints, Position);
        if (midpoints)
            Print("midpoints", gradient.m_aColourPoints, [](const CGradientManager::CPVGradientPoint& point) {
                return std::round(double(point.m_rMidpoint) * 100) / 100;
            });
        return 0;
    }
    std::fprintf(stderr, "window-gradient-points: no current gradient in %s\n", argv[1]);
    return 1;
}
