#pragma once
// Where a category's button lies in a library pane (stickers, gradients,
// colour pickers, ...): the pane's category column lists the categories the
// program ships in the library folder, those the user adds, and the user
// library's own root (named as the folder), sorted ignoring case, one
// button a row below the favourites.
#include "support/ShippedLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace librarycategories {

// The row of the Library and Received tabs that live painting puts over a
// library pane's categories, moving them down.
constexpr int kTabsHeight = 35;
// Inside the pane's window: the middle of the first category's button (under
// the tabs), and the rows' step.
constexpr int kButtonX = 80, kFirstButtonY = 113 + kTabsHeight, kRowStep = 27;

inline std::string Folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The categories the program ships in the library folder.
inline std::vector<std::string> Shipped(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path shipped = shippedlibrary::Folder() / folder;
    for (const auto& entry : std::filesystem::directory_iterator(shipped, error))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    return names;
}

// The row (0 the first) of the category named among the shipped categories
// of the library folder and those added, or -1 when it is none of them.
inline int Row(const std::string& folder, const std::vector<std::string>& added, const std::string& name)
{
    std::vector<std::string> names = Shipped(folder);
    names.insert(names.end(), added.begin(), added.end());
    names.push_back(folder);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Folded(a) < Folded(b); });
    names.erase(std::unique(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                    return Folded(a) == Folded(b);
                }),
                names.end());
    const auto at = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return Folded(n) == Folded(name); });
    return at == names.end() ? -1 : int(at - names.begin());
}

// The middle of the button of the category named, inside the pane's window.
inline int ButtonY(const std::string& folder, const std::vector<std::string>& added, const std::string& name)
{
    return kFirstButtonY + kRowStep * Row(folder, added, name);
}

} // namespace librarycategories
