/*
 * Gives scripts a file as a variable, whose members open, read, write and position a stream. A
 * member call enters at EvaluateVarMember, which has the name turned into an EMember number, and
 * RunMember then reads the arguments and wraps the outcome in a new flag, integer or string
 * variable. A file operation that fails does not stop the script: it shows up as flag 0, number 0
 * or empty text, while error codes are kept for bad arguments and lack of memory. The stream and
 * the file reference are held jointly by a variable and its clones.
 */
#include "script/CScriptFileVariable.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include "script/CScriptSysFunc.h"
#include <new>

namespace CScriptVarDef {

namespace {

// CallMember is given the table m_csFileFuncNames and hands back these numbers, so the order here
// and in that table belong together. RunMember also relies on the numeric reads standing before
// kWriteUint8 and the numeric writes from there on.
enum EMember {
    kOpen, kClose, kLoadDialog, kSaveDialog, kName, kFullPath, kLength, kSetLength, kPos, kSetPos,
    kReadUint8, kReadInt8, kReadUint16, kReadInt16, kReadUint32, kReadInt32, kReadString, kReadAsciiString,
    kWriteUint8, kWriteInt8, kWriteUint16, kWriteInt16, kWriteUint32, kWriteInt32, kWriteString, kWriteAsciiString
};

// Turns an error code into a script value: kErrNone becomes 1, any other code 0. The code itself
// is dropped, and the return value tells only whether the variable could be allocated.
int Flag(VarPtr& result, int code)
{
    result.reset(new (std::nothrow) CFlagVariable(code == kErrNone ? 1 : 0));
    return result ? int(kErrNone) : int(kErrOutOfMemory);
}

int Int(VarPtr& result, int32_t value)
{
    result.reset(new (std::nothrow) CIntVariable(value));
    return result ? int(kErrNone) : int(kErrOutOfMemory);
}

int Text(VarPtr& result, std::u16string value)
{
    result.reset(new (std::nothrow) CStringVariable(std::move(value)));
    return result ? int(kErrNone) : int(kErrOutOfMemory);
}

} // namespace

CFileVariable::CFileVariable(std::u16string name) : CVariable(kFile, std::move(name))
{
    // A constructor cannot return the code, so EvaluateVarMember tests both pointers before it
    // runs a member.
    Init();
}

CFileVariable::~CFileVariable() = default;

int CFileVariable::Init()
{
    m_pStream.reset(new (std::nothrow) gCFile(0));
    m_pReference.reset(new (std::nothrow) gCFRef());
    return m_pStream && m_pReference ? int(kErrNone) : int(kErrOutOfMemory);
}

// Afterwards both variables use one stream and one reference: opening, closing or moving the
// position through one is seen through the other. The type test must come first, as the
// static_cast relies on it.
int CFileVariable::Share(const CVariable& other)
{
    if (other.Type() != kFile)
        return kErrBadParam;
    const auto& file = static_cast<const CFileVariable&>(other);
    m_pStream = file.m_pStream;
    m_pReference = file.m_pReference;
    return kErrNone;
}

VarPtr CFileVariable::Clone() const
{
    // The clone's own new stream and reference are replaced at once by the shared ones. The name
    // is not passed on, and the result is null when memory runs out.
    auto copy = std::unique_ptr<CFileVariable>(new (std::nothrow) CFileVariable());
    if (copy)
        copy->Share(*this);
    return copy;
}

int CFileVariable::Set(CScriptManager&, ScriptText&)
{
    CScriptMessages::Error(kErrBadParam, ScriptString(u"Cannot copy a file variable"));
    return kErrBadParam;
}

int CFileVariable::DoSaveDialog(const std::u16string& defaultName)
{
    // The default name goes into the reference before InitSaveFRef receives it. The old stream is
    // closed only after the reference has proved valid, so an early return leaves the old file
    // open although the reference has already changed.
    m_pReference->SetReference(ScriptString(defaultName));
    if (const int rc = gCFileIO::InitSaveFRef(m_pReference.get(), nullptr))
        return rc;
    if (!m_pReference->IsValid())
        return kErrBadParam;
    (void)m_pStream->Close();
    return m_pStream->Open(m_pReference.get(), kOpenReadWrite);
}

// Here the old file is closed first, so it is gone even when loading then fails. The new one is
// opened read-only.
int CFileVariable::DoLoadDialog()
{
    (void)m_pStream->Close();
    return gCFileIO::InitLoadFile(*m_pStream, *m_pReference, nullptr, kOpenReadOnly);
}

int CFileVariable::Open(const std::u16string& path, bool readOnly)
{
    std::string full;
    // A path that does not resolve returns before anything changes, leaving the current file open
    // and its reference intact.
    if (!CScriptPaths::Resolve(path, full))
        return kErrFileOpen;
    gCString reference;
    reference.CopyStringUtf8(full);
    m_pReference->SetReference(reference);
    (void)m_pStream->Close();
    return m_pStream->Open(m_pReference.get(), readOnly ? kOpenReadOnly : kOpenReadWrite);
}

int CFileVariable::EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    result.reset();
    if (!m_pStream || !m_pReference)
        return kErrBadParam;
    // CallMember and the lambda share the same text, so the arguments RunMember reads are consumed
    // for the caller as well.
    return CScriptSysFunc::CallMember(CScriptSysFunc::m_csFileFuncNames, result, text,
                                      [&](int member) { return RunMember(manager, member, result, text); });
}

int CFileVariable::RunMember(CScriptManager& manager, int member, VarPtr& result, ScriptText& text)
{
    gCFile& stream = *m_pStream;
    uint32_t number = 0;
    std::u16string words;
    switch (member) {
    case kOpen: {
        int32_t readOnly = 0;
        if (const int rc = ExtractString(manager, words, text))
            return rc;
        // The second argument is optional; without it readOnly stays 0 and the file is opened for
        // reading and writing.
        if (CScriptSysFunc::Next(text))
            if (const int rc = ExtractFlag(manager, readOnly, text))
                return rc;
        return Flag(result, Open(words, readOnly != 0));
    }
    case kClose: return Flag(result, stream.Close());
    case kLoadDialog: return Flag(result, DoLoadDialog());
    case kSaveDialog:
        if (const int rc = ExtractString(manager, words, text))
            return rc;
        return Flag(result, DoSaveDialog(words));
    case kName: return Text(result, ScriptUnits(m_pReference->FullName()));
    case kFullPath: return Text(result, ScriptUnits(m_pReference->Reference()));
    case kLength: return Int(result, int32_t(uint32_t(stream.Length())));
    case kPos: return Text(result, IntText(int32_t(stream.GetFilePos())));
    case kSetLength:
    case kSetPos:
        if (const int rc = ExtractInt(manager, number, text))
            return rc;
        return Flag(result, member == kSetLength ? stream.SetLength(number) : stream.SetFilePos(number));
    case kReadString:
    case kReadAsciiString: {
        gCString line;
        // A failed read gives empty text, which a script cannot tell from a blank line by the
        // result alone. The line is reset so that nothing half-read gets through.
        if ((member == kReadString ? stream.ReadString(line) : stream.ReadAsciiString(line)) != kErrNone)
            line = gCString();
        // The line without its end, as WriteString and WriteAsciiString add it.
        std::u16string units = ScriptUnits(line);
        // Strips the whole run of line-end characters, so "abc\r\n" gives "abc" whichever line
        // ending the file uses.
        while (!units.empty() && (units.back() == u'\r' || units.back() == u'\n'))
            units.pop_back();
        return Text(result, std::move(units));
    }
    case kWriteString:
    case kWriteAsciiString:
        if (const int rc = ExtractString(manager, words, text))
            return rc;
        return Flag(result, member == kWriteString ? stream.WriteString(ScriptString(words), 1)
                                                   : stream.WriteAsciiString(ScriptString(words), 1));
    default:
        // Only numeric members reach this point. Those below kWriteUint8 are reads and take no
        // argument; the rest need the number to write.
        if (member < kWriteUint8)
            return Read(member, result);
        if (const int rc = ExtractInt(manager, number, text))
            return rc;
        return Flag(result, Write(member, number));
    }
}

// A failed read still gives a value: 0.
int CFileVariable::Read(int member, VarPtr& result)
{
    gCFile& stream = *m_pStream;
    int32_t value = 0;
    switch (member) {
    case kReadUint8: { unsigned char v = 0; if (!stream.ReadUint8(v)) value = v; break; }
    // The cast to int8_t makes byte 0xFF come out as -1 even where plain char is unsigned.
    case kReadInt8: { char v = 0; if (!stream.ReadInt8(v)) value = int8_t(v); break; }
    case kReadUint16: { unsigned short v = 0; if (!stream.ReadUint16(v)) value = v; break; }
    case kReadInt16: { short v = 0; if (!stream.ReadInt16(v)) value = v; break; }
    // Script integers are signed 32-bit, so 4294967295 comes out as -1.
    case kReadUint32: { unsigned int v = 0; if (!stream.ReadUint32(v)) value = int32_t(v); break; }
    default: { int v = 0; if (!stream.ReadInt32(v)) value = v; break; }
    }
    return Int(result, value);
}

int CFileVariable::Write(int member, uint32_t value)
{
    gCFile& stream = *m_pStream;
    // The casts keep the low bits without a range check: 300 written as kWriteUint8 stores 44, and
    // 65535 as kWriteInt16 stores -1. The returned code becomes the script's flag in RunMember.
    switch (member) {
    case kWriteUint8: return stream.WriteUint8(uint8_t(value));
    case kWriteInt8: return stream.WriteInt8(char(value));
    case kWriteUint16: return stream.WriteUint16(uint16_t(value));
    case kWriteInt16: return stream.WriteInt16(int16_t(value));
    case kWriteUint32: return stream.WriteUint32(value);
    default: return stream.WriteInt32(int32_t(value));
    }
}

} // namespace CScriptVarDef
