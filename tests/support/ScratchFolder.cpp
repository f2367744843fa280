#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

ScratchFolder::ScratchFolder()
{
    std::error_code ec;
    // The standard library reads TMPDIR (and falls back to /tmp).
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "pictova-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_sPath = pattern;
    else
        ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!m_sPath.empty())
        std::filesystem::remove_all(m_sPath, ec);
}

void ScratchFolder::Touch(const std::string& relative) const
{
    std::ofstream(*this / relative) << "x";
}
