#pragma once
// The pages of a PDF document as the tests read them: how many, and the
// media box of the first.
#include <regex>
#include <string>

struct SPdfPages {
    int count = 0;
    double width = 0, height = 0; // of the first page, points
};

inline SPdfPages PagesOf(const std::string& pdf) {
    SPdfPages pages;
    std::smatch m;
    if (std::regex_search(pdf, m, std::regex(R"(/MediaBox \[ *0 +0 +([0-9.]+) +([0-9.]+) *\])"))) {
        pages.width = std::stod(m[1]);
        pages.height = std::stod(m[2]);
    }
    if (std::regex_search(pdf, m, std::regex(R"(/Type /Pages[^>]*/Count (\d+))")))
        pages.count = std::stoi(m[1]);
    return pages;
}
