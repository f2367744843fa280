// The script interpreter on one small program (100,000 passes of int and
// real arithmetic, a condition, a string append and a function call),
// beside Lua 5.4 running the same program and a memcpy of the script's bytes.
// And the binary data lines of a recording: 8 MB of payload read from its
// file and decoded, beside reading the same file alone.
#include "MemcpyBench.h"
#include "framework/gCCmdTarget.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/ScriptBinaryLines.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef PICTOVA_HAVE_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif

namespace {

// BM_LuaProgram runs the same steps from kLua, so a change to one text needs the same change in
// the other. Here n ends at 299995 (14285 full rounds of 0 to 6, then 0 to 4), r settles towards
// 2.5, and s is emptied whenever it reaches 65 characters.
constexpr const char* kScript = "int Add(int a, int b) { return a + b; }\n"
                                "int n = 0;\n"
                                "real r = 0.0;\n"
                                "string s = \"\";\n"
                                "int i = 0;\n"
                                "while (i < 100000) {\n"
                                "    n = Add(n, i % 7);\n"
                                "    r = r * 0.5 + 1.25;\n"
                                "    if (n % 3 == 0) { s += \"x\"; }\n"
                                "    if (s.Length() > 64) { s = \"\"; }\n"
                                "    i++;\n"
                                "}\n";

// The returned n is what BM_LuaProgram reads from the top of the stack. All variables are local,
// so nothing carries over from one run to the next in the shared state.
constexpr const char* kLua = "local function add(a, b) return a + b end\n"
                             "local n, r, s, i = 0, 0.0, '', 0\n"
                             "while i < 100000 do\n"
                             "    n = add(n, i % 7)\n"
                             "    r = r * 0.5 + 1.25\n"
                             "    if n % 3 == 0 then s = s .. 'x' end\n"
                             "    if #s > 64 then s = '' end\n"
                             "    i = i + 1\n"
                             "end\n"
                             "return n\n";

void Quiet(const gCString&, const gCString&) {}
void QuietError(int, const gCString&) {}
// SetSink is given this object's address; static storage keeps it valid for as long as the sink is
// set.
constexpr CScriptMessages::Sink kQuiet{&Quiet, &QuietError};

void BM_ScriptProgram(benchmark::State& state)
{
    CScriptMessages::SetSink(&kQuiet);
    const std::string text = kScript;
    CScriptManager manager;
    // Loading happens once, ahead of the timed loop, so only playing is measured. A result other
    // than 0 means the load failed.
    if (manager.LoadScriptBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), ScriptString(u"bench")) != 0) {
        state.SkipWithError("the script did not load");
        return;
    }
    int64_t beats = 0;
    for (auto _ : state) {
        manager.Play(0);
        // Play only starts the program; the heartbeats carry it on, and the loop ends once the
        // manager leaves the playing state.
        while (manager.State() == CScriptManager::eScriptPlaying) {
            manager.Heartbeat();
            ++beats;
        }
    }
    // kAvgIterations divides the total by the iterations, so the counter shows the heartbeats of
    // one run of the program.
    state.counters["heartbeats"] = benchmark::Counter(double(beats), benchmark::Counter::kAvgIterations);
    CScriptMessages::SetSink(nullptr);
}
BENCHMARK(BM_ScriptProgram)->Unit(benchmark::kMillisecond);

#ifdef PICTOVA_HAVE_LUA
void BM_LuaProgram(benchmark::State& state)
{
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    for (auto _ : state) {
        // luaL_dostring compiles the text on every pass, so this time includes compilation. On
        // failure the message lies on top of the stack; the loop is left by break so that
        // lua_close still runs.
        if (luaL_dostring(lua, kLua) != LUA_OK) {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
        benchmark::DoNotOptimize(lua_tointeger(lua, -1));
        // Drops the returned n, or the stack would grow by one value with each pass.
        lua_settop(lua, 0);
    }
    lua_close(lua);
}
BENCHMARK(BM_LuaProgram)->Unit(benchmark::kMillisecond);
#endif

// A file of binary lines holding 8 MB of payload, written once and removed
// when the program ends.
class CLinesFile {
public:
    // m_sPath is set only once the whole file is written. After any failure it stays empty,
    // ReadUnits cannot open it, and the benchmarks report an error instead of timing a partial
    // file.
    CLinesFile()
    {
        std::vector<uint8_t> payload(size_t(8) << 20);
        // The fixed seed gives the same payload in every run, which keeps timings comparable.
        std::mt19937 random(7);
        for (uint8_t& byte : payload)
            byte = uint8_t(random());
        std::u16string lines;
        ScriptBinaryLines::Encode(payload.data(), payload.size(), lines);
        std::string name = "/tmp/pictova-binary-lines-XXXXXX";
        // mkstemp replaces the X's in place, so name holds the real path afterwards.
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return;
        // UTF-16 units take two bytes each. A short write counts as a failure, and the file is
        // then removed.
        const bool written = ::write(fd, lines.data(), lines.size() * 2) == ssize_t(lines.size() * 2);
        ::close(fd);
        if (written)
            m_sPath = name;
        else
            std::remove(name.c_str());
    }
    ~CLinesFile()
    {
        if (!m_sPath.empty())
            std::remove(m_sPath.c_str());
    }
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

const std::string& BinaryLinesFile()
{
    // Built on the first call and shared by all the benchmarks here; its destructor removes the
    // file at program exit, so the returned reference holds until then.
    static const CLinesFile file;
    return file.Path();
}

// The file's UTF-16 units, read whole.
bool ReadUnits(const std::string& path, std::u16string& units)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // A caller that passes the same string again reuses its storage, so only the first read has to
    // allocate.
    units.resize(size_t(size) / 2);
    // pread takes its own offset, so the seek to the end above needs no seek back. A short read
    // counts as a failure.
    const bool read = ::pread(fd, units.data(), units.size() * 2, 0) == ssize_t(units.size() * 2);
    ::close(fd);
    return read;
}

void BM_ReadBinaryLinesFile(benchmark::State& state)
{
    std::u16string units;
    for (auto _ : state) {
        if (!ReadUnits(BinaryLinesFile(), units)) {
            state.SkipWithError("the file could not be read");
            return;
        }
        benchmark::DoNotOptimize(units.data());
    }
    // Counts the bytes of the file, not of the payload, as the decoding benchmarks do, so their
    // rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * int64_t(units.size() * 2));
}
BENCHMARK(BM_ReadBinaryLinesFile)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecodeBinaryLines(benchmark::State& state)
{
    std::u16string units;
    std::unique_ptr<uint8_t[]> payload;
    for (auto _ : state) {
        if (!ReadUnits(BinaryLinesFile(), units)) {
            state.SkipWithError("the file could not be read");
            return;
        }
        // One byte per unit is enough room, since a payload byte takes one unit and each line adds
        // four more. It is allocated once and left uninitialised, which keeps clearing out of the
        // time.
        if (!payload)
            payload.reset(new uint8_t[units.size()]);
        if (ScriptBinaryLines::DecodeLines(units, payload.get()) != int64_t(8) << 20) {
            state.SkipWithError("the lines could not be decoded");
            return;
        }
        benchmark::DoNotOptimize(payload.get());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(units.size() * 2));
}
BENCHMARK(BM_ReadAndDecodeBinaryLines)->Unit(benchmark::kMillisecond);

// The decoding alone, of lines already in memory: the vector code and its reference.
template <bool Vector>
void DecodeInMemory(benchmark::State& state)
{
    std::u16string units;
    // Read ahead of the loop, so no file access is timed.
    if (!ReadUnits(BinaryLinesFile(), units)) {
        state.SkipWithError("the file could not be read");
        return;
    }
    std::unique_ptr<uint8_t[]> payload(new uint8_t[units.size()]);
    for (auto _ : state) {
        if constexpr (Vector) {
            benchmark::DoNotOptimize(ScriptBinaryLines::DecodeLines(units, payload.get()));
        } else {
            // Line by line through the reference: tabs, run, line end.
            size_t at = 0, to = 0;
            // Each line is two units, the run, then two units of line end: a run of 200 moves `at`
            // by 204 and `to` by 200. The condition keeps the remaining length from wrapping below
            // zero, and the added 4 ends the loop even if a run decodes to nothing.
            while (at + 2 < units.size()) {
                const size_t run = ScriptBinaryLines::DecodeRunReference(units.data() + at + 2, units.size() - at - 2,
                                                                         payload.get() + to);
                to += run;
                at += run + 4;
            }
            benchmark::DoNotOptimize(to);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(units.size() * 2));
}
void BM_DecodeBinaryLinesInMemory(benchmark::State& state) { DecodeInMemory<true>(state); }
void BM_DecodeBinaryLinesInMemoryReference(benchmark::State& state) { DecodeInMemory<false>(state); }
BENCHMARK(BM_DecodeBinaryLinesInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBinaryLinesInMemoryReference)->Unit(benchmark::kMillisecond);

void BM_MemcpyBinaryLinesBytes(benchmark::State& state)
{
    // The file's size worked out at 200 payload bytes and four extra units a line: 8388608 + 41943
    // * 4 = 8556380 units, or 17112760 bytes. The division drops the last, partial line's extra
    // units.
    benchlimit::MemcpyBytes(state, int64_t(((size_t(8) << 20) + (size_t(8) << 20) / 200 * 4) * 2));
}
BENCHMARK(BM_MemcpyBinaryLinesBytes)->Unit(benchmark::kMillisecond);

void BM_MemcpyScriptBytes(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(std::string(kScript).size() * 2));
}
BENCHMARK(BM_MemcpyScriptBytes);

} // namespace
