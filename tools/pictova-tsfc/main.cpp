// pictova-tsfc SCRIPT OUTPUT.tsf [ID-LIST]
// Compiles a string script into a string file. Scripts and id lists may be
// UTF-8 (so that they can be edited and reviewed as plain text) or UTF-16
// with a byte-order mark; UTF-8 is turned into UTF-16 in a temporary file
// beside the output first. Exits 1 with a message when compiling fails, and
// then leaves no output behind. A name given two texts, an id given two
// names, or an id without its "+type" line fails too: merged lists would
// otherwise keep whichever came last, or lose the text.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "base/gCFile.h"
#include "framework/CStringFileParser.h"

namespace {

gCString Utf8Text(const std::string& s)
{
    gCString text;
    text.CopyStringUtf8(s);
    return text;
}

// A UTF-16 copy of a text file, removed again when it goes out of scope.
class CUtf16Copy {
public:
    int Make(const std::string& source, const std::string& besidePath)
    {
        std::string name = besidePath + ".XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            return kErrFileOpen;
        close(fd);
        m_path = name;
        gCFile in;
        int rc = in.Open(Utf8Text(source), kOpenReadOnly);
        if (!rc)
            rc = file.Open(Utf8Text(m_path), kOpenReadWrite);
        if (!rc)
            rc = CStringFileParser::ScriptFromUtf8(in, file);
        return rc ? rc : file.Rewind();
    }
    ~CUtf16Copy()
    {
        (void)file.Close(); // the copy is removed next
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    gCFile file;

private:
    std::string m_path;
};

// The key a line defines: "name" of "name=text" in a script, "id" of
// "id-name" in an id list; empty for comments, section marks and blank lines.
std::string KeyOf(const std::string& line, bool idList)
{
    if (line.empty() || line[0] == '+' || line.rfind("//", 0) == 0)
        return {};
    const size_t end = line.find(idList ? '-' : '=');
    if (end == std::string::npos || (idList && !std::isdigit(static_cast<unsigned char>(line[0]))))
        return {};
    return line.substr(0, end);
}

// What is wrong with a source, or empty: a key defined twice, or in an id
// list an id without the "+type" line that must come before it (the
// compiler skips such an id, and its text is then missing). An id list's
// "+type" lines say what kind of resource the next id is; one id may name
// one of each.
std::string FirstFault(const char* pszPath, bool idList)
{
    std::ifstream in(pszPath);
    std::set<std::string> seen;
    std::string kind, previous;
    for (std::string line; std::getline(in, line); previous = line) {
        if (idList && !line.empty() && line[0] == '+')
            kind = line;
        const std::string key = KeyOf(line, idList);
        if (key.empty())
            continue;
        if (idList && (previous.empty() || previous[0] != '+'))
            return "\"" + line + "\" has no \"+type\" line before it";
        if (!seen.insert(kind + key).second)
            return "\"" + key + "\" is defined twice";
    }
    return {};
}

bool ReportFaults(const char* pszScript, const char* pszList)
{
    for (const auto& [path, idList] : {std::pair{pszScript, false}, std::pair{pszList, true}}) {
        const std::string fault = path ? FirstFault(path, idList) : std::string();
        if (!fault.empty()) {
            std::fprintf(stderr, "%s: %s\n", path, fault.c_str());
            return true;
        }
    }
    return false;
}

const char* Explain(int rc)
{
    switch (rc) {
    case kErrBadParam: return "a source is not valid UTF-8 text";
    case kErrFileOpen: return "a file cannot be opened";
    case kErrFileReadWrite: return "the script ends before its \"+strings\" line, or a file cannot be read or written";
    case kErrCreateObject: return "no output file";
    default: return "compiling failed";
    }
}

int Compile(const char* pszScript, const std::string& output, const char* pszList)
{
    CUtf16Copy script, list;
    int rc = script.Make(pszScript, output);
    if (!rc && pszList)
        rc = list.Make(pszList, output);
    if (rc)
        return rc;
    CStringFileParser parser;
    rc = parser.ParseOutput(Utf8Text(output));
    return rc ? rc : parser.ParseFile(&script.file, pszList ? &list.file : nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pictova-tsfc SCRIPT OUTPUT.tsf [ID-LIST]\n");
        return 2;
    }
    const std::string output = argv[2];
    if (ReportFaults(argv[1], argc == 4 ? argv[3] : nullptr))
        return 1;
    const int rc = Compile(argv[1], output, argc == 4 ? argv[3] : nullptr);
    if (rc) {
        unlink(output.c_str()); // a failed compile may have replaced it with a partial file
        std::fprintf(stderr, "%s: %s (error %d)\n", argv[1], Explain(rc), rc);
        return 1;
    }
    return 0;
}
