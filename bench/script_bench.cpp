// The script interpreter on one small program (100,000 passes of int and
// real arithmetic, a condition, a string append and a function call),
// beside Lua 5.4 running the same program and a memcpy of the script's bytes.
#include "MemcpyBench.h"
#include "framework/gCCmdTarget.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

#include <benchmark/benchmark.h>

#include <string>

#ifdef PICTOVA_HAVE_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif

namespace {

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
constexpr CScriptMessages::Sink kQuiet{&Quiet, &QuietError};

void BM_ScriptProgram(benchmark::State& state)
{
    CScriptMessages::SetSink(&kQuiet);
    const std::string text = kScript;
    CScriptManager manager;
    if (manager.LoadScriptBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), ScriptString(u"bench")) != 0) {
        state.SkipWithError("the script did not load");
        return;
    }
    int64_t beats = 0;
    for (auto _ : state) {
        manager.Play(0);
        while (manager.State() == CScriptManager::eScriptPlaying) {
            manager.Heartbeat();
            ++beats;
        }
    }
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
        if (luaL_dostring(lua, kLua) != LUA_OK) {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
        benchmark::DoNotOptimize(lua_tointeger(lua, -1));
        lua_settop(lua, 0);
    }
    lua_close(lua);
}
BENCHMARK(BM_LuaProgram)->Unit(benchmark::kMillisecond);
#endif

void BM_MemcpyScriptBytes(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(std::string(kScript).size() * 2));
}
BENCHMARK(BM_MemcpyScriptBytes);

} // namespace
