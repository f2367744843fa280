// pictova-rc SOURCE.rc OUTPUT.trf
// Compiles a resource source into a resource file; see CResourceCompiler.h
// for the source format. Exits 1 with a message when the source is wrong.
#include <cstdio>

#include "framework/CResourceCompiler.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pictova-rc SOURCE.rc OUTPUT.trf\n");
        return 2;
    }
    CResourceCompiler compiler;
    const int rc = compiler.CompileFile(argv[1], argv[2]);
    if (rc) {
        std::fprintf(stderr, "%s: %s (error %d)\n", argv[1], compiler.Error().c_str(), rc);
        return 1;
    }
    return 0;
}
