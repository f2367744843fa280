#include "base/gCRecordFieldReader.h"

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

int gCRecordFieldReader::ReadGroup(gCStream* pStream, int nTag)
{
    if (!pStream)
        return kErrBadParam;
    unsigned int nRead = 0;
    int rc = pStream->ReadUint32(nRead);
    if (rc)
        return rc;
    if (int(nRead) != nTag)
        return kErrBadParam;
    long long nLength = 0;
    rc = pStream->ReadInt64(nLength);
    if (rc)
        return rc;
    m_rc = 0;
    rc = LoadPersistencyData(*pStream, nLength);
    return m_rc ? m_rc : rc;
}

int gCRecordFieldReader::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    if (!m_rc)
        m_rc = ParseField(stream, nTag, nLength);
    return m_rc;
}
