#pragma once
// What the script window tests share: a saved script's text, and a file
// chooser told where to write one.
#include "window/WindowSession.h"

#include <string>
#include <vector>

// A script file's text as ASCII (it is UTF-16; other units become '?').
std::string ScriptText(const std::string& path);

// The chooser that comes up among the windows not KNOWN is told SCRIPT and
// answered: true once it has gone and the file is there.
bool ChooseScriptFile(WindowSession& session, const std::vector<WindowInfo>& known, const std::string& script);
