/*
 * Keeps the list of playing sounds and at most one recording. Play and Loop build an instance,
 * which starts itself, and hand it to Add; the abort calls and GarbageCollection delete through
 * DeleteWhere. A sound that has played out stays in the list until one of those calls takes it
 * out, so GarbageCollection has to run from time to time.
 */
#include "framework/CPlatformAudioManager.h"

#include "base/ErrorCodes.h"

CPlatformAudioManager::~CPlatformAudioManager() { AbortAll(); }

// Takes over the instance. One that failed to start is listed too: it is already finished and its
// id is -1, so the caller gets -1 and the next GarbageCollection deletes it.
int CPlatformAudioManager::Add(CPlaybackInstance* instance) {
    if (m_aInstances.Add(instance) != kErrNone) {
        delete instance;
        return -1;
    }
    return instance->ID();
}

int CPlatformAudioManager::Play(CSound* sound, CMusic::ENote note) { return Loop(sound, 1, note); }

int CPlatformAudioManager::Loop(CSound* sound, int count, CMusic::ENote note) {
    return Add(new CPlaybackInstance(sound, count, note));
}

// From the last instance to the first, so that removals keep the indices
// still to visit.
template <class Match> void CPlatformAudioManager::DeleteWhere(Match match) {
    for (int i = m_aInstances.GetSize() - 1; i >= 0; --i) {
        if (match(*m_aInstances[i])) {
            delete m_aInstances[i];
            m_aInstances.RemoveAt(i);
        }
    }
}

void CPlatformAudioManager::Abort(CSound* sound) {
    DeleteWhere([sound](const CPlaybackInstance& p) { return p.Sound() == sound; });
}

void CPlatformAudioManager::Abort(int id) {
    DeleteWhere([id](const CPlaybackInstance& p) { return p.ID() == id; });
}

void CPlatformAudioManager::AbortAll() {
    DeleteWhere([](const CPlaybackInstance&) { return true; });
    m_aInstances.RemoveAll();
    StopRecording();
}

void CPlatformAudioManager::GarbageCollection() {
    DeleteWhere([](const CPlaybackInstance& p) { return p.IsFinished() != 0; });
}

int CPlatformAudioManager::Busy(CSound* sound) const {
    for (int i = 0; i < m_aInstances.GetSize(); ++i)
        if (m_aInstances[i]->Sound() == sound && !m_aInstances[i]->IsFinished())
            return 1;
    return 0;
}

int CPlatformAudioManager::Busy(int id) const {
    for (int i = m_aInstances.GetSize() - 1; i >= 0; --i)
        if (m_aInstances[i]->ID() == id)
            return !m_aInstances[i]->IsFinished();
    return 0;
}

int CPlatformAudioManager::StartRecording(gCStream* stream, int rate, int f16Bit, int stereo) {
    // The old recording ends first, so its size fields are written before the new header is. If
    // the new one then fails, no recording is left.
    StopRecording();
    auto* recording = new CRecordInstance(stream, rate, f16Bit, stereo);
    if (int r = recording->Result()) {
        delete recording;
        return r;
    }
    m_pRecording = recording;
    return kErrNone;
}

int CPlatformAudioManager::StopRecording() {
    delete m_pRecording;
    m_pRecording = nullptr;
    return kErrNone;
}
