// Painting files: telling the files the user opens apart.
#include "base/gCFile.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCPsdIO.h"
#include "framework/gCCmdTarget.h"
#include <string>

namespace {

enum : int { kIdRecentRemove = int(0xFF0010D1) };

// The longest head line looked at; a head line is far shorter.
constexpr int kMostLineBytes = 64;

// One 8-bit line up to and including its line-end byte (CR or LF, the second
// byte of a CR LF or LF CR pair consumed), a 0 byte or the end of the file.
int ReadHeadLine(gCStream& stream, std::string& line)
{
    line.clear();
    char c = 0;
    while (int(line.size()) < kMostLineBytes) {
        if (stream.ReadInt8(c))
            return line.empty() ? kErrGeneric : kErrNone;
        if (c == 0)
            return kErrNone;
        line.push_back(c);
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            const long long at = stream.GetFilePos();
            if (stream.ReadInt8(c) || c != pair)
                return stream.SetFilePos(at);
            return kErrNone;
        }
    }
    return kErrNone;
}

std::string Trimmed(const std::string& line)
{
    const char* blanks = "\t \n\r";
    const size_t first = line.find_first_not_of(blanks);
    return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// 0 for a current painting file, 1 for one of an older release, 17 for
// anything else, or 1 (kErrGeneric) when the head cannot be read.
int PaintingKind(gCStream& stream, bool& fCurrent)
{
    std::string line;
    if (ReadHeadLine(stream, line))
        return kErrGeneric;
    if (line.empty() || line.substr(0, line.size() - 1) != CPV3ProjectIO::kMakerText)
        return kErrInvalidFile;
    if (ReadHeadLine(stream, line))
        return kErrGeneric;
    line = Trimmed(line);
    fCurrent = line == CPV3ProjectIO::kFormatText;
    return fCurrent || line == "Pictova" || line == "Hueframe" ? kErrNone : kErrInvalidFile;
}

} // namespace

int CPV3ProjectIO::ImportV1Project(CProjectInfo* info)
{
    m_fProjectFileIOActive = 1;
    m_fProjectLoading = 1;
    int rc = info && ActiveDocument() ? kErrNone : kErrInvalidObject;
    if (!rc) {
        m_fLayerDataLoaded = 0;
        gCFile file;
        // A file that cannot be opened shows through the reads below.
        (void)file.Open(&info->m_FileRef, kOpenReadOnly);
        const gCString path = info->m_FileRef.FileReference();
        gCCmdTarget::SetBackboneData(kIdRecentRemove, &path, sizeof path);
        bool fCurrent = false;
        if (file.IsOpen() && gCPsdIO::TypeOf(file)) {
            rc = ImportPSDProject(file, info);
        } else if (!(rc = PaintingKind(file, fCurrent)) && !fCurrent) {
            rc = ImportOlderProject(file, info);
        } else if (!rc) {
            if (file.IsOpen())
                (void)file.Close();
            rc = LoadProject(info);
        }
    }
    EndLoad();
    return rc;
}
