// A script file's header as the script player reads it before anything
// plays: the version and header blocks, then what the player makes of them
// (the newer-program test, the author line, the fixed-size note).
#include "FuzzSupport.h"
#include "script/CPV3ScriptPlayer.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    CScriptManager manager;
    if (manager.LoadScriptBytes(data, size, ScriptString(u"player.pvscript")) != 0)
        return 0;
    const CScriptManager::CScriptHeaderInfo& header = manager.Header();
    gCString program;
    program.CopyStringUtf8("5.1.10");
    (void)CPV3ScriptPlayer::IsNewerScript(header.sScriptVersion, header.sAppBuild, program);
    (void)CPV3ScriptPlayer::AuthorLine(header.sAuthorName);
    (void)CPV3ScriptPlayer::FixedSizeLine(header.nPaintingWidth, header.nPaintingHeight);
    return 0;
}
