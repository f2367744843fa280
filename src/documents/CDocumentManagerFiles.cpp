// Painting files and the documents that show them.
#include "documents/CDocumentManager.h"
#include "documents/CPV3ProjectIO.h"
#include <filesystem>
#include <string>

namespace {

// The file's path with links, "." and ".." resolved as far as the path
// exists; the path as given when it cannot be resolved.
std::string CanonicalPath(const gCFRef& file)
{
    const std::string path = file.Reference().Utf8();
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

// Two references to the same file, compared exactly, as the file system
// compares names. A painting never saved has no file and shows none.
bool SameFile(const gCFRef& a, const gCFRef& b)
{
    return !a.Reference().IsEmpty() && !b.Reference().IsEmpty() && CanonicalPath(a) == CanonicalPath(b);
}

} // namespace

int CDocumentManager::TestForOpenAndMakeActive(const CProjectInfo& info)
{
    for (int32_t i = 0; i < DocumentCount(); ++i)
        if (SameFile(m_aDocuments[size_t(i)]->Info().m_FileRef, info.m_FileRef)) {
            SetActiveDocument(i, 0);
            return 1;
        }
    return 0;
}

int CDocumentManager::ImportProject(CProjectInfo& info)
{
    return CPV3ProjectIO::ImportV1Project(&info);
}

int CDocumentManager::SaveProject(CProjectInfo& info)
{
    return CPV3ProjectIO::SaveProject(&info);
}
