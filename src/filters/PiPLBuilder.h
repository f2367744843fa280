#pragma once
// Writes filter property lists in the big-endian form the host reads: for
// plug-ins to export, and for tests that craft lists of their own.
#include <cstdint>
#include <string>
#include <vector>

class PiPLBuilder {
public:
    // A property of vendor "8BIM" with raw data (padded to 4 bytes).
    PiPLBuilder& Add(const char (&key)[5], const std::vector<uint8_t>& data)
    {
        return AddVendor("8BIM", key, data);
    }
    PiPLBuilder& AddVendor(const char (&vendor)[5], const char (&key)[5], const std::vector<uint8_t>& data,
                           uint32_t claimedLength = UINT32_MAX)
    {
        Code(vendor);
        Code(key);
        Word(0);
        Word(claimedLength == UINT32_MAX ? uint32_t(data.size()) : claimedLength);
        m_aProperties.insert(m_aProperties.end(), data.begin(), data.end());
        while (m_aProperties.size() % 4)
            m_aProperties.push_back(0);
        ++m_nCount;
        return *this;
    }
    PiPLBuilder& Text(const char (&key)[5], const std::string& text, size_t skip = 0)
    {
        std::vector<uint8_t> data(skip, 0);
        data.push_back(uint8_t(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return Add(key, data);
    }
    PiPLBuilder& Word(const char (&key)[5], uint32_t value)
    {
        return Add(key, {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
    }
    PiPLBuilder& Filter(const std::string& category, const std::string& name, const std::string& entry)
    {
        Add("kind", {'8', 'B', 'F', 'M'});
        Add("mode", {0x50, 0x00}); // gray and RGB
        Word("vers", 0x00040000);
        Text("catg", category);
        Text("name", name);
        return Text("mach", entry, 8);
    }
    // The list; count overrides the property count it claims.
    std::vector<uint8_t> Bytes(int64_t count = -1) const
    {
        std::vector<uint8_t> out;
        const uint32_t n = count < 0 ? m_nCount : uint32_t(count);
        for (uint32_t v : {0u, n})
            for (int s = 24; s >= 0; s -= 8)
                out.push_back(uint8_t(v >> s));
        out.insert(out.end(), m_aProperties.begin(), m_aProperties.end());
        return out;
    }

private:
    void Code(const char (&c)[5])
    {
        m_aProperties.insert(m_aProperties.end(), c, c + 4);
    }
    void Word(uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8)
            m_aProperties.push_back(uint8_t(v >> s));
    }

    std::vector<uint8_t> m_aProperties;
    uint32_t m_nCount = 0;
};
