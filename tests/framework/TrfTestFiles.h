#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/gFourCC.h"
#include "support/ScratchFolder.h"

// Builds resource (".trf") and string (".tsf") files byte by byte, in the
// frame the readers expect: little-endian integers, names as UTF-16LE units
// closed by CR LF.
class TrfBytes {
public:
    TrfBytes& Int32(int32_t v) { return Raw(&v, 4); }
    TrfBytes& Uint32(uint32_t v) { return Raw(&v, 4); }
    TrfBytes& Line(const std::u16string& text) {
        for (char16_t u : text + u"\r\n")
            Raw(&u, 2);
        return *this;
    }
    TrfBytes& Bytes(const std::string& data) { return Raw(data.data(), data.size()); }
    // One object record: type, length, id, name line, data.
    TrfBytes& Record(const char (&type)[5], int32_t id, const std::u16string& name, const std::string& data = "") {
        Uint32(gFourCC(type)).Int32(int32_t(4 + 2 * (name.size() + 2) + data.size())).Int32(id).Line(name);
        return Bytes(data);
    }
    TrfBytes& Version(int32_t version) { return Uint32(gFourCC("vers")).Int32(4).Int32(version); }
    // One string-table entry: id, length of the two lines, name line, text line.
    TrfBytes& String(uint32_t id, const std::u16string& name, const std::u16string& text) {
        return Uint32(id).Int32(int32_t(2 * (name.size() + text.size() + 4))).Line(name).Line(text);
    }
    const std::string& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }
    void WriteTo(const std::filesystem::path& path) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(m_data.data(), std::streamsize(m_data.size()));
    }

private:
    TrfBytes& Raw(const void* p, size_t n) {
        m_data.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_data;
};
