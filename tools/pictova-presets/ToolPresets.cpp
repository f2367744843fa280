// The tool presets: a few for each tool that keeps presets, each made by
// setting the tool's own settings by their labels and writing the preset
// with the program's preset writer, so that a preset holds the settings
// block exactly as the tool writes it. The custom brush's presets carry a
// shipped brush head.
#include "pictova-presets/Library.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStrings.h"
#include "app/CBackboneTool.h"
#include "base/gCArray.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3ToolPreset.h"
#include "stickers/CBitmapBrush.h"
#include "stickers/CStickerParts.h"
#include "tools/CToolBase.h"
#include "tools/CToolProperty.h"
#include "ui/cidPV3Commands.h"

namespace presets {
namespace {

// The library's tool preset and brush head folders (their second parts are
// the folders' own names) and the presets' file suffix.
constexpr uint32_t kStrFolder = 234, kStrHeadFolder = 150174, kStrSuffix = 283;

struct SSetting {
    const char* label;
    float value;
};

struct SPreset {
    const char* tool;
    const char* category;
    const char* name;
    float size;
    std::vector<SSetting> settings;
    // The custom brush's head: "<category>/<name>" of a shipped brush head.
    const char* head = nullptr;
};

const std::vector<SPreset>& Presets()
{
    static const std::vector<SPreset> presets = {
        {"Oil Brush", "Basics", "Soft Round", 0.25f, {{"Thinners", 0.45f}, {"Paint Load", 0.7f}, {"Head Aspect", 1}}},
        {"Oil Brush", "Basics", "Dry Bristle", 0.3f, {{"Thinners", 0}, {"Paint Load", 0.25f}, {"Dry Paint", 1},
                                                      {"Bristle Texture", 1}}},
        {"Oil Brush", "Basics", "Thick Impasto", 0.4f, {{"Thinners", 0}, {"Paint Load", 1}, {"Paint Body", 1}}},
        {"Oil Brush", "Basics", "Wet Glaze", 0.5f, {{"Thinners", 1}, {"Paint Load", 0.5f}, {"Paint Body", 0}}},
        {"Oil Brush", "Basics", "Flat Chisel", 0.3f, {{"Head Aspect", 0.25f}, {"Head Angle", 0.25f}}},
    };
    return presets;
}

// The tool's setting of the label: its id, or false when it has none.
bool SettingId(CToolBase& tool, const std::string& label, int32_t& id)
{
    gCArray<CToolProperty*> list;
    (void)tool.GetPropertyList(&list);
    bool found = false;
    for (int i = 0; i < list.GetSize() && !found; ++i)
        if (list[i]->m_nId != CToolProperty::kSeparatorId && AppString(uint32_t(list[i]->m_nId)).Utf8() == label) {
            id = list[i]->m_nId;
            found = true;
        }
    if (!found) {
        std::fprintf(stderr, "pictova-presets: the tool has no setting \"%s\"; it has:", label.c_str());
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i]->m_nId != CToolProperty::kSeparatorId)
                std::fprintf(stderr, " \"%s\"", AppString(uint32_t(list[i]->m_nId)).Utf8().c_str());
        std::fprintf(stderr, "\n");
    }
    CToolProperty::FreeList(list);
    return found;
}

// The tool of the command's name, as the program makes it.
std::unique_ptr<CToolBase> MakeTool(const char* name)
{
    gCString command;
    command.CopyStringUtf8(name);
    const int32_t type = cidPV3Commands::GetToolIDFromToolCommand(cidPV3Commands::GetCommandIDForCommandString(command));
    CStickerParts parts;
    std::unique_ptr<CBackboneTool> made = type == -1 ? nullptr : parts.NewTool(type);
    auto* tool = dynamic_cast<CToolBase*>(made.get());
    if (!tool || !tool->CanCreatePresets())
        return nullptr;
    (void)made.release();
    return std::unique_ptr<CToolBase>(tool);
}

// The preset's settings on a freshly reset tool.
bool Apply(const SPreset& preset, CToolBase& tool, const std::string& library)
{
    tool.ResetTool();
    tool.SetToolSize(preset.size);
    for (const SSetting& setting : preset.settings) {
        int32_t id = 0;
        if (!SettingId(tool, setting.label, id))
            return false;
        (void)tool.SetToolProperty(id, setting.value);
    }
    if (!preset.head)
        return true;
    auto* brush = dynamic_cast<CBitmapBrush*>(&tool);
    gCString path;
    path.CopyStringUtf8(library + "/" + AppString(kStrHeadFolder, 1).Utf8() + "/" + preset.head + ".png");
    gCFRef head(path);
    return brush && brush->LoadBitmapBrushHead(CBitmapBrush::kHead, &head) == 0;
}

bool Write(const SPreset& preset, CToolBase& tool, const std::string& library)
{
    if (!Apply(preset, tool, library))
        return false;
    CPV3ToolPreset file;
    file.m_fIncludeSize = 1;
    gCMemFile bytes;
    if (file.WritePreset(&bytes, &tool) != 0)
        return false;
    const std::string folder = library + "/" + AppString(kStrFolder, 1).Utf8() + "/" + preset.tool + "/" +
                               preset.category;
    return MakeFolder(folder) &&
           WriteBytes(folder + "/" + preset.name + AppString(kStrSuffix).Utf8(), bytes.Data(), bytes.Length());
}

} // namespace

bool WriteToolPresets(const std::string& library)
{
    for (const SPreset& preset : Presets()) {
        std::unique_ptr<CToolBase> tool = MakeTool(preset.tool);
        if (!tool || !Write(preset, *tool, library)) {
            std::fprintf(stderr, "pictova-presets: cannot write the %s preset %s\n", preset.tool, preset.name);
            return false;
        }
    }
    return true;
}

} // namespace presets
