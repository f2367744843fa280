#include "ui/cidPV3Commands.h"
#include "app/AppStrings.h"
#include <array>
#include <cstring>
#include <vector>

namespace {

using SRow = cidPV3Commands::SRow;

// A-Z become a-z; every other unit stays. The command strings are ASCII, so
// for them this is the lower-casing that case-blind comparison applies.
constexpr uint16_t Fold(uint16_t unit)
{
    return uint16_t(unit - u'A') < 26 ? uint16_t(unit + (u'a' - u'A')) : unit;
}

// A text's units up to its first 0 unit, case-folded and read four to a
// word, with zeros after the last: the form in which the index keeps and
// compares keys.
struct SKey {
    // Longer than every command string.
    static constexpr size_t kMaxUnits = 48;
    enum EKind { kAscii, kTooLong, kOther };

    // Folds the units: kAscii, kOther when one lies outside ASCII, kTooLong
    // for text longer than any key (lowering never makes text shorter and
    // ASCII at once, so that holds whatever the units).
    EKind Set(const uint16_t* text, size_t length)
    {
        uint16_t seen = 0;
        for (count = 0; count < length && text[count]; ++count) {
            if (count == kMaxUnits)
                return kTooLong;
            seen |= text[count];
            units[count] = Fold(text[count]);
        }
        for (size_t pad = count; pad % 4; ++pad)
            units[pad] = 0;
        return seen < 0x80 ? kAscii : kOther;
    }

    size_t Words() const { return (count + 3) / 4; }
    uint64_t Word(size_t i) const
    {
        uint64_t word;
        std::memcpy(&word, units + 4 * i, sizeof word);
        return word;
    }

    uint32_t Hash() const
    {
        uint64_t hash = count;
        for (size_t i = 0; i < Words(); ++i)
            hash = (hash ^ Word(i)) * 0x9E3779B97F4A7C15u;
        return uint32_t(hash >> 32);
    }

    // Left unset: Set writes what the words read.
    uint16_t units[kMaxUnits];
    size_t count = 0;
};

// The rows by id and by case-folded command string, built once from the
// rows up to the end row; where ids or strings repeat, the first row wins,
// as a scan from the top would find it.
class CCommandIndex {
public:
    CCommandIndex()
    {
        m_aByID.fill(-1);
        const std::span<const SRow> rows = cidPV3Commands::Rows();
        for (size_t i = 0; i < rows.size() && rows[i].m_nCommandID < cidPV3Commands::kEndRowID; ++i) {
            int16_t& byID = m_aByID[rows[i].m_nCommandID - cidPV3Commands::kFirstCommandID];
            if (byID < 0)
                byID = int16_t(i);
            AddString(int16_t(i));
        }
    }

    // The row of the id, or -1.
    int Row(uint32_t id) const
    {
        const uint32_t at = id - cidPV3Commands::kFirstCommandID;
        return at < m_aByID.size() ? m_aByID[at] : -1;
    }

    // The first row whose command string folds to the key, or -1.
    int Find(const SKey& key) const
    {
        if (key.count == 0)
            return -1;
        const uint32_t hash = key.Hash();
        for (size_t at = hash & kMask;; at = (at + 1) & kMask) {
            const SSlot& slot = m_aSlots[at];
            if (slot.row < 0)
                return -1;
            if (slot.hash == hash && slot.length == key.count && SameWords(key, &m_aKeyWords[slot.words]))
                return slot.row;
        }
    }

private:
    // A power of two, about twice the rows, so probe runs stay short.
    static constexpr size_t kSlots = 1024, kMask = kSlots - 1;
    struct SSlot {
        uint32_t hash = 0;
        int16_t row = -1;
        uint16_t length = 0;
        uint32_t words = 0; // where the key's words begin in m_aKeyWords
    };

    static bool SameWords(const SKey& key, const uint64_t* words)
    {
        for (size_t i = 0; i < key.Words(); ++i)
            if (key.Word(i) != words[i])
                return false;
        return true;
    }

    void AddString(int16_t row)
    {
        SKey key;
        if (key.Set(reinterpret_cast<const uint16_t*>(cidPV3Commands::Rows()[size_t(row)].m_pszCommand),
                    SKey::kMaxUnits + 1) != SKey::kAscii ||
            Find(key) >= 0)
            return;
        const uint32_t hash = key.Hash();
        size_t at = hash & kMask;
        while (m_aSlots[at].row >= 0)
            at = (at + 1) & kMask;
        m_aSlots[at] = {hash, row, uint16_t(key.count), uint32_t(m_aKeyWords.size())};
        for (size_t i = 0; i < key.Words(); ++i)
            m_aKeyWords.push_back(key.Word(i));
    }

    std::array<SSlot, kSlots> m_aSlots{};
    std::vector<uint64_t> m_aKeyWords;
    std::array<int16_t, cidPV3Commands::kEndRowID - cidPV3Commands::kFirstCommandID> m_aByID{};
};

const CCommandIndex& Index()
{
    static const CCommandIndex index;
    return index;
}

const SRow* RowOf(uint32_t id)
{
    const int row = Index().Row(id);
    return row < 0 ? nullptr : &cidPV3Commands::Rows()[size_t(row)];
}

uint32_t IDOfRow(int row)
{
    return row < 0 ? cidPV3Commands::kNoCommand : cidPV3Commands::Rows()[size_t(row)].m_nCommandID;
}

} // namespace

gCString cidPV3Commands::GetCommandStringForCommandID(uint32_t id)
{
    const SRow* row = RowOf(id);
    return row ? TextOf(row->m_pszCommand) : gCString();
}

uint32_t cidPV3Commands::GetCommandIDForCommandString(const gCString& text)
{
    SKey key;
    switch (key.Set(text.Units(), size_t(text.Length()))) {
    case SKey::kAscii:
        return IDOfRow(Index().Find(key));
    case SKey::kTooLong:
        return kNoCommand;
    case SKey::kOther:
        break;
    }
    // Full case mapping can turn other letters into ASCII ones (the Kelvin
    // sign becomes "k"), never more than one from one, so such text is
    // lowered the way comparison lowers it and looked up when that leaves
    // ASCII; comparison too ends at the first 0 unit.
    gCString lowered;
    lowered = text.Units();
    lowered.ToLower();
    return key.Set(lowered.Units(), size_t(lowered.Length())) == SKey::kAscii ? IDOfRow(Index().Find(key))
                                                                                : kNoCommand;
}

int32_t cidPV3Commands::GetImageIDForCommand(uint32_t id)
{
    const SRow* row = RowOf(id);
    return row ? row->m_nImageID : -1;
}

int32_t cidPV3Commands::GetControlTypeForCommand(uint32_t id)
{
    const SRow* row = RowOf(id);
    return row ? row->m_nControlType : -1;
}

uint32_t cidPV3Commands::GetGroupForCommand(uint32_t id)
{
    const SRow* row = RowOf(id);
    return row ? row->m_nGroup : 0;
}
