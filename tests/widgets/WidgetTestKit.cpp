/*
 * Writes scratch files for the tests and makes resource files out of source text. The source is
 * compiled in memory, written to the object's own folder and opened from there, and Ok stays false
 * if compiling or opening fails.
 */
#include "WidgetTestKit.h"

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "framework/CResourceCompiler.h"

std::string WriteScratchFile(const ScratchFolder& folder, const std::string& bytes)
{
    // Shared by all folders and atomic, so each call gets a new name, even from several threads.
    static std::atomic<int> nFiles{0};
    const std::string path = folder / ("file" + std::to_string(++nFiles));
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

CompiledResources::CompiledResources(const std::string& source)
{
    CResourceCompiler compiler;
    if (compiler.Compile(source, "") != 0) {
        // ASSERT macros cannot be used in a constructor, so the failure is recorded and Ok tells
        // the caller.
        ADD_FAILURE() << compiler.Error();
        return;
    }
    const gCMemFile& out = compiler.Output();
    const std::string path = WriteScratchFile(m_Folder, std::string(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize())));
    gCString name;
    name.CopyStringUtf8(path);
    m_fOk = m_File.Open(name, kOpenReadOnly) == 0;
}
