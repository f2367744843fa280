#pragma once
// The tool presets the first start copied into the user's library, removed
// as a user may remove them, for cases that start from tools without any.
#include "app/CPV3FileLocationManager.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3PresetManager.h"
#include <filesystem>
#include <string>
#include <system_error>

// The user's tool preset folder, emptied: its path, or "" when it has none.
inline std::string RemoveShippedToolPresets()
{
    gCFolderRef folder;
    if (CPV3FileLocationManager::GetUserFolderForID(CPV3PresetManager::kUserLocation, &folder, 1) != 0)
        return std::string();
    const std::filesystem::path path = folder.Reference().Utf8();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        std::filesystem::remove_all(entry.path(), error);
    return path.string();
}
