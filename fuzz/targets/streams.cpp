// Values read from streams, as every format of the system reads them, over
// a memory stream and over a file. The first 16 bytes choose the reads, the
// rest is the data.
#include <algorithm>

#include "FuzzSupport.h"

namespace {

void Read(gCStream& s, uint8_t op)
{
    int n = 0;
    float r = 0;
    long long ll = 0;
    gCString text;
    gCRect rc;
    gCRRect rrc;
    CLine line;
    C3RPoint p3;
    CPixel px;
    unsigned char block[256];
    switch (op % 16) {
    case 0: s.ReadInt32(n); break;
    case 1: s.ReadInt64(ll); break;
    case 2: s.ReadReal(r); break;
    case 3: s.ReadRealClamp(r, -1.0f, 1.0f); break;
    case 4: s.ReadInt32Clamp(n, -7, 7); break;
    case 5: s.ReadString(text); break;
    case 6: s.ReadString2(text); break;
    case 7: s.ReadAsciiString(text); break;
    case 8: s.ReadRect(rc); break;
    case 9: s.ReadRRect(rrc); break;
    case 10: s.ReadLine(line); break;
    case 11: s.Read3RPoint(p3); break;
    case 12: s.ReadPixel(px); break;
    case 13: s.ReadBlock(block, op >> 4 << 4); break;
    case 14: s.SetFilePos(s.GetFilePos() + (op >> 4) - 8); break;
    default: s.ReadUint32Flip(reinterpret_cast<unsigned&>(n)); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t nOps = std::min<size_t>(size, 16);
    fuzz::CInputStream memory(data + nOps, size - nOps);
    fuzz::CInputFile file("stream.bin", data + nOps, size - nOps);
    for (size_t i = 0; i < nOps; ++i) {
        Read(memory.Stream(), data[i]);
        Read(file.File(), data[i]);
    }
    gCString text;
    memory.Stream().ReadAsciiStringStopOnReturn(text);
    return 0;
}
