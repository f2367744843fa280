#include "WidgetTestKit.h"

#include <cstdlib>
#include <fstream>

#include "framework/CResourceCompiler.h"

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pictova-widgets-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_Path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ec);
}

std::string ScratchFolder::Write(const std::string& bytes)
{
    const std::filesystem::path path = m_Path / ("file" + std::to_string(++m_nFiles));
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path.string();
}

CompiledResources::CompiledResources(const std::string& source)
{
    CResourceCompiler compiler;
    if (compiler.Compile(source, "") != 0) {
        ADD_FAILURE() << compiler.Error();
        return;
    }
    const gCMemFile& out = compiler.Output();
    const std::string path = m_Folder.Write(std::string(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize())));
    gCString name;
    name.CopyStringUtf8(path);
    m_fOk = m_File.Open(name, 1) == 0;
}
