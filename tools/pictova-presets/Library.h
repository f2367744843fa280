#pragma once
// The parts of the shipped library that pictova-presets writes, each into
// its own folder under the library folder given. Each answers false after
// telling on stderr what could not be made.
#include <string>

namespace presets {

// Brush Heads/<category>/<name>.png: 8-bit masks, full paint at 255.
bool WriteBrushHeads(const std::string& library);
// Tool Presets/<tool>/<name>.pvtp, from each tool's own settings.
bool WriteToolPresets(const std::string& library);
// Size Presets/<category>/<name>.pvsp.
bool WriteSizePresets(const std::string& library);

// The folder made with its parents: false when it cannot be.
bool MakeFolder(const std::string& path);
// The folder and all it holds removed, so that nothing an earlier run
// wrote stays behind: false when it is still there.
bool RemoveFolder(const std::string& path);
// The bytes written to the file (replaced): false when they cannot be.
bool WriteBytes(const std::string& path, const unsigned char* data, long long length);

} // namespace presets
