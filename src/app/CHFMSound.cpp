/*
 * Keeps the interface sounds in an array whose index is the sound number, and plays one on
 * request.
 */
#include "app/CHFMSound.h"
#include "framework/CSound.h"

CHFMSound::~CHFMSound()
{
    for (int i = 0; i < m_aSounds.GetSize(); ++i)
        delete m_aSounds[i];
    m_aSounds.RemoveAll();
}

int CHFMSound::SetupObject()
{
    int rc = kErrNone;
    // Failed loads are appended too, or later sounds would change their number.
    for (int32_t i = 0; i < kSoundCount; ++i)
        rc = m_aSounds.Add(CSound::CreateFromRes(int(kFirstSoundID + i)));
    return rc;
}

CSound* CHFMSound::SoundAt(int index) const
{
    return index >= 0 && index < m_aSounds.GetSize() ? m_aSounds[index] : nullptr;
}

int CHFMSound::ProcessData(int id, const void* data, int64_t size, int)
{
    if (id != kIdPlaySound || !m_rSoundsOn || (data && size < int64_t(sizeof(int32_t))))
        return kErrNone;
    const int64_t index = data ? *static_cast<const int32_t*>(data) : size;
    // Checked in 64 bits, before the cast: 4294967297 would otherwise become 1.
    if (index < 0 || index >= kSoundCount)
        return kErrNone;
    if (CSound* sound = SoundAt(int(index)))
        sound->Play(CMusic::kOwnPitch);
    return kErrNone;
}
