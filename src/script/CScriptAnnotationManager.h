#pragma once
#include "framework/gCCmdTarget.h"
#include "script/CScriptManager.h"
#include <cstdint>
#include <memory>
#include <string>

class CMemBlock;
class CSound;
class gCFile;
class gCStream;

// What a script carries besides painting events: sound files played for
// PlaySoundFile, audio notes stored in the script, voice notes recorded
// from the microphone into the script being recorded, and the author block
// a saved recording gets. Insertions go to a new file beside the script,
// which replaces it only when complete: a failure keeps the old file.
class CScriptAnnotationManager : public gCCmdTarget {
public:
    CScriptAnnotationManager();
    ~CScriptAnnotationManager() override;

    // Stops what plays, then plays the sound file at the path: 0 or the code of opening or reading it.
    int PlaySoundFile(const gCString& path);
    // Stops every sound and audio note and drops a voice note being recorded.
    int StopSound();
    // A WAV held in memory: 0, the reader's code, or 16 when it cannot be played.
    int PlayAudioNote(CMemBlock& data);
    bool Idle() const { return m_fIdle != 0; }

    // Starts recording a voice note (8000 samples a second, 8 bits, mono) to
    // go into the script at its stream's position: 0, or the code of the
    // scratch file or of a microphone that does not start.
    int RecordVoiceAnnotationStart(gCStream* script);
    // Ends it; without discard its data goes into the script file at the
    // noted position as binary lines. 0 or a code (the script file kept).
    int RecordVoiceAnnotationEnd(int discard, const std::string& scriptPath);
    bool Recording() const { return m_pRecordingFile != nullptr; }

    // A new empty file in the session's private scratch folder, its name
    // beginning with "PVRec": 0, or kErrFileOpen.
    static int CreateTempFileRef(std::string& path);
    // The author block's lines, each with CR LF.
    static std::u16string AuthorBlock(const CScriptManager::CScriptHeaderInfo& header);
    // The author block into the script file at position: nothing for 0, 6
    // for a position outside 1 .. the file's length (a damaged painting
    // record), else 0 or the code of the copy.
    static int InsertScriptAuthorDetails(const CScriptManager::CScriptHeaderInfo& header, int64_t position,
                                         const std::string& scriptPath);
    // Writes the units (UTF-16 LE) into the file at position through a new
    // file beside it that then replaces it.
    static int InsertAt(const std::string& path, int64_t position, const std::u16string& units);

private:
    std::unique_ptr<gCFile> m_pRecordingFile;
    std::string m_sRecordingPath;
    int64_t m_nInsertionPos = 0;
    std::unique_ptr<CSound> m_pSound;
    std::unique_ptr<CSound> m_pAudioNote;
    std::unique_ptr<gCFile> m_pSoundFile;
    int32_t m_fIdle = 1;
};
