// The thumbnailer as file managers meet it: installed with its entry and
// its file type, the type told by GIO, the entry's command line run.
#include "PaintingBytes.h"
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ProgramOnPath.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, which the checks on the text then catch.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before any
// program is started on the file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs args with the environment to its end: the exit code (-1 when it
// could not run or overran), its output in *output.
int RunWith(const std::vector<std::string>& args, const std::vector<std::string>& environment, const ScratchFolder& folder,
        std::string* output = nullptr) {
    ChildProcess child;
    ChildProcess::Options options;
    options.environment = environment;
    options.outputPath = folder / "output.txt";
    // The output path is the same for each run in a folder, so an old file is removed first;
    // otherwise a run that writes nothing could seem to repeat the last one's output.
    std::remove(options.outputPath.c_str());
    int status = 0;
    // The order matters: status means something only after a successful wait, and WEXITSTATUS only
    // for a normal exit. A program ended by a signal therefore counts as -1.
    if (!child.Start(args, options) || !child.WaitExit(60s, &status) || !WIFEXITED(status))
        return -1;
    if (output)
        *output = ReadText(options.outputPath);
    return WEXITSTATUS(status);
}

// The words of the entry's Exec line with %s, %i and %o filled in, the
// program found in the installed programs' folder as on the user's $PATH.
std::vector<std::string> ExecLine(const std::string& entry, const std::string& bin, const std::string& size,
                                  const std::string& input, const std::string& output) {
    // The leading newline ties the match to the start of a line, so a TryExec key is not taken for
    // it. The searched text is 6 characters long, hence the steps of 6 to reach the command.
    const size_t at = entry.find("\nExec=");
    EXPECT_NE(at, std::string::npos);
    std::istringstream line(entry.substr(at + 6, entry.find('\n', at + 6) - at - 6));
    std::vector<std::string> words;
    // The line is split at blanks before the fields are filled in, so a path containing a blank
    // remains one argument. A field is replaced only when it is a whole word.
    for (std::string word; line >> word;)
        words.push_back(word == "%s" ? size : word == "%i" ? input : word == "%o" ? output : word);
    if (!words.empty() && words[0].find('/') == std::string::npos)
        words[0] = bin + "/" + words[0];
    return words;
}

TEST(ThumbnailerInstall, FileManagersFindTheTypeAndRunTheEntry) {
    for (const char* program : {"cmake", "update-mime-database", "gio"})
        ASSERT_TRUE(OnPath(program)) << program << " is missing: run scripts/setup";
    ScratchFolder folder;
    const std::string prefix = folder / "prefix";
    // The installed share folder comes before the system's, and the data home points into the
    // scratch folder, so types installed for the user running the test do not decide the result.
    const std::vector<std::string> environment =
        ChangedEnvironment({}, {"XDG_DATA_DIRS=" + prefix + "/share:/usr/share", "XDG_DATA_HOME=" + (folder / "home"),
                                "PATH=" + prefix + "/bin:/usr/bin:/bin"});
    ASSERT_EQ(RunWith({"cmake", "--install", PICTOVA_BUILD_ROOT, "--prefix", prefix, "--component", "thumbnailer"},
                  environment, folder),
              0);
    // GIO looks types up in the database this builds, so it has to run after the install and
    // before the first gio call.
    ASSERT_EQ(RunWith({"update-mime-database", prefix + "/share/mime"}, environment, folder), 0);

    const uint8_t blue[4] = {0, 0, 255, 255};
    const std::vector<uint8_t> painting =
        PaintingBytes("Pictova 2", {{kTagThumbnailV2, SolidPng(300, 200, blue)}, {kTagOther, {1}}});
    // The same bytes are written under two names. The one without a suffix can be recognised by
    // its content alone.
    for (const std::string name : {"painting.ptg", "painting"}) {
        WriteBytes(folder / name, painting);
        std::string info;
        ASSERT_EQ(RunWith({"gio", "info", "-a", "standard::content-type", folder / name}, environment, folder, &info), 0);
        EXPECT_NE(info.find("standard::content-type: application/x-pictova-painting"), std::string::npos)
            << name << ":\n" << info;
    }

    const std::string entry = ReadText(prefix + "/share/thumbnailers/pictova.thumbnailer");
    EXPECT_NE(entry.find("MimeType=application/x-pictova-painting;"), std::string::npos);
    const std::string thumbnail = folder / "thumbnail.png";
    ASSERT_EQ(RunWith(ExecLine(entry, prefix + "/bin", "128", folder / "painting.ptg", thumbnail), environment, folder), 0);
    const std::string png = ReadText(thumbnail);
    thumb::SImage image;
    ASSERT_TRUE(thumb::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
    EXPECT_EQ(image.m_nWidth, 128);
    // 300x200 fitted into 128 scales the height to 200 * 128 / 300 = 85.3, cut to 85.
    EXPECT_EQ(image.m_nHeight, 85);
    EXPECT_EQ(std::vector<uint8_t>(image.m_aPixels.begin(), image.m_aPixels.begin() + 4),
              (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(ThumbnailerInstall, ProgramRefusesWhatItCannotShow) {
    ScratchFolder folder;
    const std::string program = std::string(PICTOVA_BUILD_ROOT) + "/thumbnailer/pictova-thumbnailer";
    // The header is valid and a block follows, but none of the blocks is a picture.
    WriteBytes(folder / "empty.ptg", PaintingBytes("Pictova 2", {{kTagOther, {1}}}));
    WriteBytes(folder / "text.ptg", {'h', 'e', 'l', 'l', 'o'});
    struct SCase {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 1 stands for an input that is missing or gives no picture, 64 for a wrong command
    // line: a size of 0, a size with trailing letters, or no -s at all. The output names differ,
    // so a file left by one case cannot be blamed on another.
    const SCase cases[] = {
        {{program, "-s", "128", folder / "empty.ptg", folder / "a.png"}, 1},
        {{program, "-s", "128", folder / "text.ptg", folder / "b.png"}, 1},
        {{program, "-s", "128", folder / "missing.ptg", folder / "c.png"}, 1},
        {{program, "-s", "0", folder / "empty.ptg", folder / "d.png"}, 64},
        {{program, "-s", "12x", folder / "empty.ptg", folder / "e.png"}, 64},
        {{program, folder / "empty.ptg", folder / "f.png"}, 64},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(RunWith(c.args, {}, folder), c.exitCode) << c.args.back();
        // The last argument is the output path; a refusal must not leave a file there.
        EXPECT_NE(access(c.args.back().c_str(), F_OK), 0) << c.args.back();
    }
}

} // namespace
