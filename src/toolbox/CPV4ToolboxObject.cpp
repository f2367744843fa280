/*
 * Gives a toolbox entry its identity, its shown name and its saved form. Each object takes a fresh
 * UID from a shared counter when made. Saving nests the name, the slot and the subclass's records
 * inside one data record, and reading hands back to the subclass whatever tags the base does not
 * know.
 */
#include "toolbox/CPV4ToolboxObject.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "toolbox/ToolboxRecords.h"

namespace rec = toolboxrecords;

bool SameTextNoCase(const gCString& a, const gCString& b)
{
    return (a.IsEmpty() && b.IsEmpty()) || (!a.IsEmpty() && !b.IsEmpty() && gCString::CompareStringsNoCase(a, b) == 0);
}

CPV4ToolboxObject::CPV4ToolboxObject(int32_t type) : m_nType(type), m_nUID(m_nNextUserObjectUID++) {}

CPV4ToolboxObject::~CPV4ToolboxObject() = default;

int CPV4ToolboxObject::Matches(const CPV4ToolboxObject* other) const
{
    // The type is compared first because LocalMatches may cast the other object to its own class.
    return other && other->m_nType == m_nType ? LocalMatches(*other) : 0;
}

gCString CPV4ToolboxObject::ShownName() const
{
    return m_csName.IsEmpty() ? LocalObjectName() : m_csName;
}

int CPV4ToolboxObject::WritePersistencyData(gCStream* stream, int) const
{
    if (!stream)
        return kErrBadParam;
    // Gathered in memory first, so a failing step leaves the stream untouched.
    gCMemFile data;
    int rc = m_csName.IsEmpty() ? int(kErrNone) : gCPersistencyUtils::WritePersistencyData(&data, kTagName, m_csName);
    rc = rc ? rc : gCPersistencyUtils::WritePersistencyData(&data, kTagSlot, int(m_nPinboardSlot));
    rc = rc ? rc : LocalWritePersistencyData(data);
    return rc ? rc : rec::WriteRecord(*stream, kTagData, data);
}

int CPV4ToolboxObject::ReadPersistencyData(gCStream* stream)
{
    if (!stream)
        return kErrBadParam;
    // Tags 0 and 1 are taken here, so a subclass never sees them.
    return rec::EachRecord(*stream, [&](const rec::SRecord& record) {
        if (record.nTag == kTagName)
            return rec::ReadString(*stream, record.nLength, m_csName);
        if (record.nTag == kTagSlot)
            return rec::ReadInt32(*stream, record.nLength, m_nPinboardSlot);
        return LocalParsePersistencyBlock(record.nTag, record.nLength, *stream);
    });
}
