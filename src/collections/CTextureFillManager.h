#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/CBackboneParts.h"
#include "base/gCString.h"

class CFillTexture;
class CImage;
class CImNav;
class gCStream;

// The program's one current fill texture: the image the fill tool lays
// down in its texture mode, with its pyramid of prefiltered sizes. Kept in
// the preferences, in paintings and in the fill tool's settings.
class CTextureFillManager : public CBackboneModule {
public:
    // One texture: a name, the decoded image (with its pyramid) and a
    // scratch file holding the encoded bytes as they were loaded, so that
    // saving writes the same bytes again.
    class CTexture {
    public:
        CTexture() = default;
        ~CTexture() { Reset(); }
        CTexture(const CTexture&) = delete;
        CTexture& operator=(const CTexture&) = delete;

        // Deletes the scratch file, clears the name and drops the image.
        void Reset();
        // Replaces the image with the one encoded at the stream's position
        // (null: no image): 0 or the failing step's code.
        int SetImageFile(gCStream* pStream);
        // Takes an image that has no encoded bytes of its own (saved as PNG).
        void SetFillTexture(std::shared_ptr<const CFillTexture> pFill);
        int SaveTexture(gCStream& stream) const;
        // Reads a texture record of nLength bytes at the position and leaves
        // the position after it: 0; 16 when fewer bytes are left; 17 for a
        // child whose length is negative or runs past the record.
        int LoadTexture(gCStream& stream, int64_t nLength);
        int ParseLoadBlock(gCStream& stream, uint32_t nTag, int64_t nLength);
        // Draws nothing: 8 for a navigator without a lock or over a
        // run-length image, else 0.
        int RenderProxy(CImNav& nav, int nFlags) const;

        const CImage* Image() const;
        const std::shared_ptr<const CFillTexture>& Fill() const { return m_pFill; }
        const std::string& SourceFile() const { return m_SourcePath; }

        gCString m_Name;

    private:
        friend class CTextureFillManager;
        std::shared_ptr<const CFillTexture> m_pFill;
        std::string m_SourcePath;
    };

    static constexpr int kIdWritePreferences = int(0xFF001118);
    static constexpr int kIdCurrentTexture = int(0xFF0011A0);
    static constexpr int kIdTextureChanged = int(0xFF00119F);
    static constexpr uint32_t kTagTexture = 0xFF004480u;
    static constexpr uint32_t kTagName = 0xFF004481u;
    static constexpr uint32_t kTagImage = 0xFF004482u;

    int Initialise() { return 0; }
    void Reset() { m_Current.Reset(); }
    int ProcessData(int id, const void* data, int64_t size, int set) override;

    int SaveCurrentTexture(gCStream& stream) const;
    int LoadCurrentTexture(gCStream& stream, int64_t nLength);
    // The texture becomes the current one, taking over its image and
    // scratch file (the texture is left without them); the current texture
    // itself is left as it is.
    int MakeCurrent(CTexture& texture);
    // The reverse: the texture takes over the current one's name, image
    // and scratch file, and no texture is current.
    void TakeCurrent(CTexture& texture);

    const CTexture& Current() const { return m_Current; }

private:
    CTexture m_Current;
};
