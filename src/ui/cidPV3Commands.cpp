#include "ui/cidPV3Commands.h"
#include "app/AppStrings.h"
#include <array>

namespace {

using SRow = cidPV3Commands::SRow;

// A-Z become a-z; every other unit stays. The command strings are ASCII, so
// for them this is the lower-casing that case-blind comparison applies.
constexpr uint16_t Fold(uint16_t unit)
{
    return uint16_t(unit - u'A') < 26 ? uint16_t(unit + (u'a' - u'A')) : unit;
}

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

    // The first row whose command string folds to the same units, or -1.
    int Find(const uint16_t* units, size_t count) const
    {
        if (count == 0 || count > m_nLongest)
            return -1;
        const uint32_t hash = Hash(units, count);
        for (size_t at = hash & kMask;; at = (at + 1) & kMask) {
            const SSlot& slot = m_aSlots[at];
            if (slot.row < 0)
                return -1;
            if (slot.hash == hash && slot.length == count && Equal(slot.row, units, count))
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
    };

    static const uint16_t* Units(int row)
    {
        return reinterpret_cast<const uint16_t*>(cidPV3Commands::Rows()[size_t(row)].m_pszCommand);
    }

    static size_t Length(const uint16_t* units)
    {
        size_t n = 0;
        while (units[n])
            ++n;
        return n;
    }

    // FNV-1a over the folded units.
    static uint32_t Hash(const uint16_t* units, size_t count)
    {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < count; ++i)
            hash = (hash ^ Fold(units[i])) * 16777619u;
        return hash;
    }

    static bool Equal(int row, const uint16_t* units, size_t count)
    {
        const uint16_t* key = Units(row);
        for (size_t i = 0; i < count; ++i)
            if (Fold(key[i]) != Fold(units[i]))
                return false;
        return true;
    }

    void AddString(int16_t row)
    {
        const uint16_t* key = Units(row);
        const size_t count = Length(key);
        if (Find(key, count) >= 0)
            return;
        const uint32_t hash = Hash(key, count);
        size_t at = hash & kMask;
        while (m_aSlots[at].row >= 0)
            at = (at + 1) & kMask;
        m_aSlots[at] = {hash, row, uint16_t(count)};
        if (count > m_nLongest)
            m_nLongest = count;
    }

    std::array<SSlot, kSlots> m_aSlots{};
    std::array<int16_t, cidPV3Commands::kEndRowID - cidPV3Commands::kFirstCommandID> m_aByID{};
    size_t m_nLongest = 0;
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
    // Case-blind comparison ends at the first 0 unit.
    const uint16_t* units = text.Units();
    size_t count = 0;
    bool ascii = true;
    for (const size_t length = size_t(text.Length()); count < length && units[count]; ++count)
        ascii = ascii && units[count] < 0x80;
    if (ascii)
        return IDOfRow(Index().Find(units, count));
    // Full case mapping can turn other letters into ASCII ones (the Kelvin
    // sign becomes "k"), so such text is lowered the way comparison lowers it.
    gCString lowered;
    lowered = units;
    lowered.ToLower();
    return IDOfRow(Index().Find(lowered.Units(), size_t(lowered.Length())));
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
