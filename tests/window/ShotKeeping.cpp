/*
 * Writes a test's picture to disk, making its folder first.
 */
#include "window/ShotKeeping.h"
#include "support/BuildRoot.h"

#include <filesystem>

void KeepShot(const Screenshot& shot, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PICTOVA_BUILD_ROOT) / "window-shots";
    // Given this argument, create_directories reports failure without throwing.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    shot.Save((folder / name).string());
}
