#pragma once
#include "script/CScriptVarDef.h"
#include <memory>

class gCFile;
class gCFRef;

namespace CScriptVarDef {

// A script's own file: one stream and its reference, with 26 member calls
// that open and close it, move in it and read or write integers and lines.
// Copies (a file passed on in an expression or as a function's argument)
// share the stream; the stream closes when the last of them goes. Open
// reaches only the user's Pictova folder; the load and save dialogs let
// the user pick any file.
class CFileVariable : public CVariable {
public:
    explicit CFileVariable(std::u16string name = {});
    ~CFileVariable() override;

    // A fresh, closed stream and an empty reference.
    int Init();
    // Shares the other file variable's stream and reference: 0, or 6 when it is no file.
    int Share(const CVariable& other);
    VarPtr Clone() const override;
    // A file variable cannot be assigned: "Cannot copy a file variable", 6.
    int Set(CScriptManager& manager, ScriptText& text) override;
    int EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text) override;

    int DoSaveDialog(const std::u16string& defaultName);
    int DoLoadDialog();
    gCFile* Stream() const { return m_pStream.get(); }

private:
    int RunMember(CScriptManager& manager, int member, VarPtr& result, ScriptText& text);
    int Open(const std::u16string& path, bool readOnly);
    int Read(int member, VarPtr& result);
    int Write(int member, uint32_t value);

    std::shared_ptr<gCFile> m_pStream;
    std::shared_ptr<gCFRef> m_pReference;
};

} // namespace CScriptVarDef
