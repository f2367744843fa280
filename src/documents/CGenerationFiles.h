#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The older copies of a painting file kept beside it: base + "_Gen" + a
// capital letter + the painting extension, base being the painting's path
// without its extension; A is the newest older copy, Z the oldest that can
// be kept.
//
// Advance shifts the copies so that the painting's own name is free for a
// new file, and remembers every move it made: until Commit, Revert (or the
// destructor) puts every file back where it was, the dropped oldest copy
// included, so that a save that fails after the shift leaves the painting
// and its generations as they were.
class CGenerationFiles {
public:
    static constexpr int32_t kMaxGenerations = 26;

    explicit CGenerationFiles(const std::string& painting);
    ~CGenerationFiles();
    CGenerationFiles(const CGenerationFiles&) = delete;
    CGenerationFiles& operator=(const CGenerationFiles&) = delete;

    // The generation with the letter 'A' + index.
    std::string Generation(int32_t index) const;
    // Keeps count generations (at most 26) with the painting as the newest:
    // the one of letter count is dropped, each other moves one letter on and
    // the painting becomes A. 0 with nothing done for a count of 0 or a
    // painting that does not exist; kErrFileReadWrite when a move fails,
    // after every earlier move is taken back.
    int Advance(uint32_t count);
    // Keeps the shift: the dropped oldest generation is deleted.
    void Commit();
    // Takes the shift back.
    void Revert();

    // Puts the bytes at the painting's name: written into a file beside it
    // and synced, then the generations advanced by keep, then renamed over
    // the name. 0, or kErrFileOpen when the new file cannot be made beside
    // the painting, else kErrFileReadWrite; on any failure the painting and
    // its generations are as they were.
    static int Replace(const std::string& painting, const void* bytes, size_t count, uint32_t keep);

    // How many generations of the painting exist, from A up to the first
    // missing letter. A path that is itself a generation counts those of
    // its painting.
    static int32_t Count(const std::string& path);

private:
    // Moves a file, remembering the move; false when it fails.
    bool Move(const std::string& from, const std::string& to);
    // Moves the file to a free name beside it, kept until Commit.
    bool Hold(const std::string& path);

    std::string m_strPainting;
    std::string m_strBase;
    std::vector<std::pair<std::string, std::string>> m_aMoves;
    std::string m_strHeld;
};
