// The tool presets: a few for each tool that keeps presets (the move,
// rotate and scale tools keep nothing a preset could bring back), each made by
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

// A setting by the label the tool's settings show, and its value.
struct SSetting {
    const char* label;
    float value;
};

// A preset: its tool by its command's name, its own name, the brush's size
// (a share of the tool's range) and its settings.
struct SPreset {
    const char* tool;
    const char* name;
    float size;
    std::vector<SSetting> settings;
    // The custom brush's head: "<category>/<name>" of a shipped brush head.
    const char* head = nullptr;
};

const std::vector<SPreset>& Presets()
{
    static const std::vector<SPreset> presets = {
        {"Oil Brush", "Soft Round", 0.25f, {{"Thinners", 0.45f}, {"Paint Load", 0.7f}, {"Head Aspect", 1}}},
        {"Oil Brush", "Dry Bristle", 0.3f, {{"Thinners", 0}, {"Paint Load", 0.25f}, {"Dry Paint", 1},
                                                      {"Bristle Texture", 1}}},
        {"Oil Brush", "Thick Impasto", 0.4f, {{"Thinners", 0}, {"Paint Load", 1}, {"Paint Body", 1}}},
        {"Oil Brush", "Wet Glaze", 0.5f, {{"Thinners", 1}, {"Paint Load", 0.5f}, {"Paint Body", 0}}},
        {"Oil Brush", "Flat Chisel", 0.3f, {{"Head Aspect", 0.25f}, {"Head Angle", 0.25f}}},
        {"Pencil", "Hard Sketch", 0.15f, {{"Softness", 0.1f}, {"Pressure", 0.5f}}},
        {"Pencil", "Soft Shading", 0.8f, {{"Softness", 0.9f}, {"Pressure", 0.8f}}},
        {"Pencil", "Fine Detail", 0.05f, {{"Softness", 0.3f}, {"Precise", 1}}},
        {"Pastel", "Soft Pastel", 0.6f, {{"Softness", 0.9f}, {"Noise Amount", 0.3f}}},
        {"Pastel", "Hard Pastel", 0.3f, {{"Softness", 0.2f}, {"Noise Amount", 0.1f}}},
        {"Pastel", "Grainy Stick", 0.45f, {{"Noise Amount", 0.9f}, {"Noise Size", 0.6f}}},
        {"Pen", "Fine Liner", 0.1f, {{"Softness", 0}, {"Opaque Ink", 1}}},
        {"Pen", "Felt Marker", 0.5f, {{"Softness", 0.4f}, {"Wetness", 0.6f}}},
        {"Pen", "Wet Ink", 0.3f, {{"Wetness", 1}, {"Opaque Ink", 0}}},
        {"Knife", "Smooth Blend", 0.4f, {{"Paint Load", 0}, {"Pressure", 0.5f}}},
        {"Knife", "Loaded Spread", 0.5f, {{"Paint Load", 1}, {"Pressure", 0.9f}}},
        {"Knife", "Clean Scrape", 0.3f, {{"Paint Load", 0}, {"Auto Clean", 1}}},
        {"Eraser", "Hard Eraser", 0.3f, {{"Softness", 0}}},
        {"Eraser", "Soft Eraser", 0.6f, {{"Softness", 1}, {"Pressure", 0.6f}}},
        {"Eraser", "Detail Eraser", 0.05f, {{"Softness", 0.2f}}},
        {"Tube", "Thick Squeeze", 0.5f, {{"Pressure", 1}}},
        {"Tube", "Glossy Line", 0.25f, {{"Shine", 1}}},
        {"Tube", "Matte Line", 0.25f, {{"Shine", 0}}},
        {"Sampler", "Colour Only", 0.3f, {{"Hue", 1}, {"Lightness", 1}, {"Saturation", 1}}},
        {"Sampler", "Hue Only", 0.3f, {{"Hue", 1}, {"Lightness", 0}, {"Saturation", 0}}},
        {"Sampler", "Paint With Relief", 0.3f, {{"Clone Paint", 1}, {"Sample Lighting", 1}}},
        {"Glitter", "Fine Sparkle", 0.3f, {{"Flake Size", 0.1f}, {"Colour Variation", 0.3f}}},
        {"Glitter", "Chunky Flakes", 0.5f, {{"Flake Size", 0.9f}, {"Colour Variation", 0.1f}}},
        {"Glitter", "Rainbow Dust", 0.4f, {{"Flake Size", 0.3f}, {"Colour Variation", 1}}},
        {"Airbrush", "Soft Mist", 0.6f, {{"Hardness", 0}, {"Opacity", 0.4f}}},
        {"Airbrush", "Hard Spray", 0.3f, {{"Hardness", 0.9f}, {"Opacity", 1}}},
        {"Airbrush", "Spatter", 0.5f, {{"Spatter", 1}, {"Hardness", 0.6f}}},
        {"Roller", "Even Coat", 0.6f, {{"Thinners", 0.3f}, {"Paint Load", 1}}},
        {"Roller", "Thin Wash", 0.6f, {{"Thinners", 1}, {"Paint Load", 0.6f}}},
        {"Roller", "Dry Roller", 0.5f, {{"Thinners", 0}, {"Paint Load", 0.2f}}},
        {"Watercolor", "Wet Wash", 0.6f, {{"Thinners", 0.8f}, {"Paint Load", 0.7f}}},
        {"Watercolor", "Dry Brush", 0.3f, {{"Dry Paint", 1}, {"Paint Load", 0.4f}}},
        {"Watercolor", "Glaze", 0.5f, {{"Thinners", 1}, {"Pick Up", 0}}},
        {"Ink Pen", "Calligraphy Nib", 0.3f, {{"Head Aspect", 0.2f}, {"Head Angle", 0.125f}}},
        {"Ink Pen", "Tapered Line", 0.2f, {{"Taper", 1}, {"Smoothing", 0.5f}}},
        {"Ink Pen", "Soft Brush Pen", 0.4f, {{"Soft Edge", 1}, {"Taper", 0.5f}}},
        {"Gloop Pen", "Thin Gloop", 0.2f, {{"Core", 0.3f}, {"Plateau", 0.3f}}},
        {"Gloop Pen", "Fat Gloop", 0.6f, {{"Core", 1}, {"Plateau", 0.8f}}},
        {"Gloop Pen", "Soft Gloop", 0.4f, {{"Ramp", 1}, {"Fall", 1}}},
        {"Text", "Bold Heading", 0.3f, {{"Bold", 1}}},
        {"Text", "Italic Note", 0.3f, {{"Italic", 1}}},
        {"Sticker Spray", "Scattered", 0.4f, {{"Spacing", 0.8f}}},
        {"Sticker Spray", "Dense Trail", 0.3f, {{"Spacing", 0.1f}}},
        {"Sticker Spray", "With Shadows", 0.4f, {{"Drop Shadow", 1}}},
        {"Fill", "Exact Fill", 0.3f, {{"Tolerance", 0}, {"Soft Edge", 0}}},
        {"Fill", "Loose Fill", 0.3f, {{"Tolerance", 0.5f}, {"Gap Size", 0.5f}}},
        {"Fill", "Soft Fill", 0.3f, {{"Tolerance", 0.2f}, {"Soft Edge", 1}}},
        {"Selection", "Hard Edge", 0.3f, {{"Feather", 0}}},
        {"Selection", "Feathered", 0.3f, {{"Feather", 0.5f}}},
        {"Cloner", "Soft Clone", 0.5f, {{"Hardness", 0}, {"Opacity", 0.6f}}},
        {"Cloner", "Hard Clone", 0.3f, {{"Hardness", 1}, {"Opacity", 1}}},
        {"Cloner", "Clone All Layers", 0.4f, {{"All Layers", 1}}},
        {"Custom Brush", "Star Stamp", 0.3f, {{"Opacity", 1}}, "Shapes/Star"},
        {"Custom Brush", "Dry Bristle", 0.4f, {{"Opacity", 0.8f}}, "Bristle/Dry Bristle"},
        {"Custom Brush", "Sponge Dabber", 0.5f, {{"Opacity", 0.7f}}, "Texture/Sponge"},
        {"Custom Brush", "Chalky Round", 0.4f, {{"Opacity", 0.9f}}, "Texture/Chalk"},
        {"Warp Brush", "Small Push", 0.1f, {}},
        {"Warp Brush", "Wide Push", 0.6f, {}},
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
    // A tool's own folder is its first category, named after the tool.
    const std::string folder = library + "/" + AppString(kStrFolder, 1).Utf8() + "/" + preset.tool;
    return MakeFolder(folder) &&
           WriteBytes(folder + "/" + preset.name + AppString(kStrSuffix).Utf8(), bytes.Data(), bytes.Length());
}

} // namespace

bool WriteToolPresets(const std::string& library)
{
    if (!RemoveFolder(library + "/" + AppString(kStrFolder, 1).Utf8()))
        return false;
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
