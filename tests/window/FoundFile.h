#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The first file of that name anywhere below the folder (a data folder the
// program writes into while the test looks); none while there is none.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& root, const std::string& name);
