#pragma once
// The older 'tySh' type information, read by the text layers' reader.
#include <cstdint>

class CRichText;
class gCStream;

namespace psd {

// Reads the type information after the font information version: faces,
// styles, lines of characters and the colour. fComplete is set when it was
// read to its end; a version other than 6 reads nothing. A face or style
// count of 0 gives kErrInvalidFile.
int ReadTypeInfoV5(gCStream& stream, CRichText& text, uint16_t nVersion, bool& fComplete);

} // namespace psd
