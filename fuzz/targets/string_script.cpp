// String scripts and resource-id lists, compiled as the string file compiler
// does: each source copied into a UTF-16 script, then parsed into a string
// file. The first byte is the length of the id list that ends the input
// (0: none); the script is what lies between. The files a script names are
// made below the scratch folder.
#include <algorithm>

#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "framework/CStringFileParser.h"

namespace {

// The source as a UTF-16 script in a file of the scratch folder, open and rewound.
bool MakeScript(const char* name, const uint8_t* data, size_t size, gCFile& script)
{
    fuzz::CInputFile source(name, data, size);
    const std::string path = source.Path() + ".utf16";
    return script.Open(fuzz::PathText(path), kOpenReadWrite) == 0 && script.SetLength(0) == 0 &&
           CStringFileParser::ScriptFromUtf8(source.File(), script) == 0 && script.Rewind() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::App();
    const size_t nList = std::min<size_t>(data[0], size - 1);
    const size_t nScript = size - 1 - nList;
    gCFile script, list;
    if (!MakeScript("script.strings", data + 1, nScript, script))
        return 0;
    const bool fList = nList > 0;
    if (fList && !MakeScript("ids.list", data + 1 + nScript, nList, list))
        return 0;
    CStringFileParser parser;
    if (parser.ParseOutput(fuzz::PathText(fuzz::ScratchFolder() + "/out.tsf")) == 0)
        parser.ParseFile(&script, fList ? &list : nullptr);
    return 0;
}
