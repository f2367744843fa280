// Text layer engine data: read into a rich text, which is then written back
// in both type tool forms; the read ends with a code, never a hang or crash.
#include "FuzzSupport.h"
#include "formats/gCPsdIOTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CRichText text;
    gCPsdIOTextParser parser;
    if (parser.ParseTextBlock(input.Stream(), text, 0) != 0)
        return 0;
    gCMemFile engine, old;
    gCPsdIOTextParser::WriteTextToPhotoshopEngineDataBlock(engine, text);
    gCPsdIOTextParser::WriteTextToPhotoshopV5(old, text);
    return 0;
}
