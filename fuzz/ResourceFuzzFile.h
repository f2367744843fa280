// The fuzz input as a resource file on disk, opened and indexed, for the
// record readers that read from resource files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/gCFile.h"
#include "base/gCString.h"
#include "framework/gCResourceIndex.h"

class ResourceFuzzFile {
public:
    ResourceFuzzFile(const uint8_t* data, size_t size)
    {
        char path[] = "/tmp/pictova-fuzz-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return;
        m_sPath = path;
        const bool written = size == 0 || write(fd, data, size) == ssize_t(size);
        close(fd);
        gCString name;
        name.CopyStringUtf8(m_sPath);
        m_fOpen = written && m_File.Open(name, kOpenReadOnly) == 0;
        if (m_fOpen)
            m_Index.SetupIndex(&m_File);
    }
    ~ResourceFuzzFile()
    {
        (void)m_File.Close(); // the file is removed next
        if (!m_sPath.empty())
            std::remove(m_sPath.c_str());
    }
    bool IsOpen() const { return m_fOpen; }
    gCFile* File() { return &m_File; }
    gCResourceIndex* Index() { return &m_Index; }

private:
    std::string m_sPath;
    gCFile m_File;
    gCResourceIndex m_Index;
    bool m_fOpen = false;
};
