// Reads arbitrary bytes as RTF, as 8-bit text and as UTF-16, and writes back
// what was read; the read must end with a code, never hang or crash.
#include <cstddef>
#include <cstdint>

#include "base/gCMemFile.h"
#include "formats/CRTFParser.h"
#include "formats/CRichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int ascii = 0; ascii < 2; ++ascii) {
        gCMemFile in;
        if (size > 0 && in.WriteBlock(data, (long long)size) != 0)
            return 0;
        in.Rewind();
        in.SetReadWriteTextAsAscii(ascii);
        CRichText text;
        CRTFParser reader;
        if (reader.ReadRTF(in, text, 0) != 0)
            continue;
        gCMemFile out;
        CRTFParser writer;
        writer.WriteRTF(out, text, 0, text.Length() - 1);
    }
    return 0;
}
