#include "WidgetTestKit.h"

#include <cstdlib>
#include <fstream>

#include "framework/CResourceCompiler.h"

CompiledResources::CompiledResources(const std::string& source)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pictova-widgets-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    m_Folder = pattern;
    CResourceCompiler compiler;
    if (compiler.Compile(source, "") != 0) {
        ADD_FAILURE() << compiler.Error();
        return;
    }
    const std::filesystem::path path = m_Folder / "test.trf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(compiler.Output().Data()), std::streamsize(compiler.Output().GetSize()));
    gCString name;
    name.CopyStringUtf8(path.string());
    m_fOk = m_File.Open(name, 1) == 0;
}

CompiledResources::~CompiledResources()
{
    m_File.Close();
    std::error_code ec;
    if (!m_Folder.empty())
        std::filesystem::remove_all(m_Folder, ec);
}
