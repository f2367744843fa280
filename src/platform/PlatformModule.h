#pragma once
#include <string>

namespace platform {

// Shared objects of code loaded at run time (filter plug-ins).

// The opened module, or null (the reason in *pError when given).
void* OpenModule(const std::string& path, std::string* pError = nullptr);
// The address of an exported symbol, or null.
void* ModuleSymbol(void* module, const char* name);
void CloseModule(void* module);

// Whether a file found in a plug-in folder may be loaded: a regular file
// (a link only when what it names is one) whose real place lies inside the
// folder's real place, that no one but the user (or the system) owns and
// that others may not change, in a folder others may not change either.
// *pReal receives the resolved path.
bool MayLoadModule(const std::string& path, const std::string& folder, std::string* pReal);

} // namespace platform
