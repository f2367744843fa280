/*
 * Converts between the bytes of a shortcut file and a list of CShortcutKeyData records. Reading
 * runs from ReadFile through Read and DecodeUnits to ParseLine, which takes each line apart at its
 * colon and commas; Write builds the same layout and WriteFile stores it. No state is kept between
 * calls: keywords and key names come from the caller's SShortcutWords in both directions.
 */
#include "menus/CPV3ShortcutFile.h"
#include "base/ErrorCodes.h"
#include "base/Utf16Text.h"
#include "base/gCFile.h"
#include "ui/cidPV3Commands.h"

namespace {

constexpr int32_t kBackspace = 8;
// Far more than every command with several shortcuts: anything larger is no shortcut file.
constexpr long long kMaxFileBytes = 1 << 20;

bool IsBlank(char16_t unit)
{
    return unit == u'\t' || unit == u' ' || unit == u'\n' || unit == u'\r';
}

std::u16string Trimmed(const std::u16string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A text shorter than the prefix simply compares unequal. An empty prefix matches everything, so
// the words must be loaded before ReadFields can tell fields apart.
bool StartsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::u16string& text, const std::u16string& suffix)
{
    // The size test has to come first: otherwise the unsigned subtraction would wrap and compare
    // would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives at least one piece, even for empty text.
std::vector<std::u16string> SplitAtCommas(const std::u16string& fields)
{
    std::vector<std::u16string> pieces;
    size_t start = 0;
    for (size_t comma = fields.find(u','); comma != std::u16string::npos; comma = fields.find(u',', start)) {
        pieces.push_back(fields.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.push_back(fields.substr(start));
    // The comma key: the keyword, the key, then the field's own comma.
    if (pieces.size() > 1 && pieces[1].empty()) {
        // "KEY,, CTRL" splits into "KEY", "" and " CTRL"; dropping the empty piece and putting its
        // comma back gives "KEY," and " CTRL".
        pieces.erase(pieces.begin() + 1);
        pieces[0] += u',';
    }
    return pieces;
}

// What the line's fields say: the key's name and the flags they set.
void ReadFields(const std::u16string& fields, const SShortcutWords& words, std::u16string& keyName, CShortcutKeyData& key)
{
    for (const std::u16string& raw : SplitAtCommas(fields)) {
        const std::u16string piece = Trimmed(raw);
        // Anything but the true word at the end counts as false. Because the flags are or-ed, a
        // repeated field can set a flag but not clear it again.
        const bool yes = EndsWith(piece, words.sTrue);
        if (StartsWith(piece, words.sKey)) {
            // With several key fields the last one that has a name wins.
            if (std::u16string name = Trimmed(piece.substr(words.sKey.size())); !name.empty())
                keyName = name;
        } else if (StartsWith(piece, words.sShift)) {
            key.m_fShift |= yes;
        } else if (StartsWith(piece, words.sOption)) {
            key.m_fAlt |= yes;
        } else if (StartsWith(piece, words.sCommand)) {
            key.m_fCtrl |= yes;
        }
    }
}

std::u16string Flag(const SShortcutWords& words, const std::u16string& keyword, int32_t set)
{
    // The separator also follows the line's last flag; when read back it leaves a blank piece that
    // matches no keyword.
    return keyword + (set ? words.sTrue : words.sFalse) + u", ";
}

} // namespace

std::u16string CPV3ShortcutFile::DecodeUnits(const uint8_t* bytes, size_t size)
{
    bool bigEndian = false;
    size_t at = 0;
    // The mark is skipped as well as obeyed: FE FF 00 41 gives "A", and so does 41 00 without a
    // mark.
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bigEndian = bytes[0] == 0xFE;
        at = 2;
    }
    std::u16string units;
    units.reserve((size - at) / 2);
    // An odd byte at the end is dropped.
    for (; at + 1 < size; at += 2)
        units.push_back(bigEndian ? char16_t(bytes[at] << 8 | bytes[at + 1]) : char16_t(bytes[at + 1] << 8 | bytes[at]));
    return units;
}

bool CPV3ShortcutFile::ParseLine(std::u16string line, const SShortcutWords& words, CShortcutKeyData& key)
{
    line = Trimmed(line);
    if (line.empty() || StartsWith(line, u"//"))
        return false;
    // Matching is done in upper case, so the words must be in upper case too, and a letter key is
    // stored as its capital.
    line = SShortcutWords::Upper(line);
    const size_t colon = line.find(u':');
    std::u16string keyName;
    key = CShortcutKeyData{};
    // The command stays -1 until the whole line has proved usable, so the key means nothing after
    // a false return.
    key.m_nCommandID = -1;
    // Only the first colon divides the line, which leaves a colon free to be the key. Without any
    // colon no key name is found and the line is refused below.
    if (colon != std::u16string::npos)
        ReadFields(line.substr(colon + 1), words, keyName, key);
    gCString command;
    command = Trimmed(line.substr(0, colon)).c_str();
    const uint32_t id = cidPV3Commands::GetCommandIDForCommandString(command);
    if (id == cidPV3Commands::kNoCommand || keyName.empty())
        return false;
    // Names are looked up first; failing that, a single character is its own code, so "A" gives
    // 65. A longer unknown name is refused.
    int32_t code = words.CodeOfName(keyName);
    if (code == SShortcutWords::kNoKey && keyName.size() == 1)
        code = int32_t(keyName[0]);
    if (code == SShortcutWords::kNoKey || code == kBackspace)
        return false;
    key.m_nCommandID = int32_t(id);
    key.m_nKeyCode = code;
    key.m_fIgnoreShift = CShortcutKeyData::DoesCodeIgnoreShift(uint32_t(code));
    return true;
}

int CPV3ShortcutFile::Read(const uint8_t* bytes, size_t size, const SShortcutWords& words,
                           std::vector<CShortcutKeyData>& list)
{
    const std::u16string text = DecodeUnits(bytes, size);
    size_t start = 0;
    while (start < text.size()) {
        // CR LF yields an empty line between its two characters, which ParseLine skips. Text after
        // the last line end is still read as a line.
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        CShortcutKeyData key;
        if (ParseLine(text.substr(start, end - start), words, key))
            list.push_back(key);
        start = end + 1;
    }
    return kErrNone;
}

std::string CPV3ShortcutFile::Write(const std::vector<CShortcutKeyData>& list, const SShortcutWords& words)
{
    std::u16string text;
    for (const CShortcutKeyData& key : list) {
        const std::u16string name = words.FileName(key.m_nKeyCode);
        const std::u16string command = SShortcutWords::UnitsOf(cidPV3Commands::GetCommandStringForCommandID(uint32_t(key.m_nCommandID)));
        // A record without a key name or command string would make a line that ParseLine refuses.
        if (name.empty() || command.empty())
            continue;
        text += command + u":\t" + words.sKey + name + u", " + Flag(words, words.sCommand, key.m_fCtrl) +
                Flag(words, words.sShift, key.m_fShift) + Flag(words, words.sOption, key.m_fAlt) + u"\r\n";
    }
    return Utf16Text::LittleEndianBytes(text);
}

int CPV3ShortcutFile::ReadFile(const gCString& path, const SShortcutWords& words, std::vector<CShortcutKeyData>& list)
{
    gCFile file;
    if (const int rc = file.Open(path, kOpenReadOnly))
        return rc;
    const long long length = file.GetFileLength();
    // Checked before the buffer is made: a negative length would turn into a huge size_t. Exactly
    // 1048576 bytes are still accepted.
    if (length < 0 || length > kMaxFileBytes)
        return kErrFileReadWrite;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (length > 0 && file.ReadBuffer(bytes.data(), length) != kErrNone)
        return kErrFileReadWrite;
    (void)file.Close();
    return Read(bytes.data(), bytes.size(), words, list);
}

int CPV3ShortcutFile::WriteFile(const gCString& path, const std::vector<CShortcutKeyData>& list,
                                const SShortcutWords& words)
{
    const std::string bytes = Write(list, words);
    gCFile file;
    if (const int rc = file.Open(path, kOpenWriteNew))
        return rc;
    const int written = bytes.empty() ? int(kErrNone) : file.WriteBuffer(bytes.data(), (long long)bytes.size());
    // The file is closed even when writing failed. The write's code takes precedence, and a
    // failure that shows only on closing is still returned.
    const int closed = file.Close();
    return written ? written : closed;
}
