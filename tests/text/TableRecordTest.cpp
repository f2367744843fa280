#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "framework/CResourceCompiler.h"
#include "support/ScratchFolder.h"
#include "text/CTableWidget.h"
#include "text/TextTestApp.h"

namespace {

// The table read from a compiled record, or null.
std::unique_ptr<CTableWidget> ReadTable(const std::string& source)
{
    CResourceCompiler compiler;
    if (compiler.Compile(source, "") != 0) {
        ADD_FAILURE() << compiler.Error();
        return nullptr;
    }
    ScratchFolder folder;
    const std::string path = folder / "table.trf";
    const gCMemFile& out = compiler.Output();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.Data()), std::streamsize(out.GetSize()));
    gCString name;
    name.CopyStringUtf8(path);
    gCFile file;
    if (file.Open(name, kOpenReadOnly) != 0)
        return nullptr;
    std::unique_ptr<CTableWidget> table(CTableWidget::CreateFromRes(1, &file, nullptr));
    (void)file.Close();
    return table;
}

} // namespace

using TableRecordTest = TextTest;

TEST_F(TableRecordTest, ReadsTheClientColourAndEffects)
{
    auto table = ReadTable("vers 2\nrecord tbwg 1 \"w\"\n colr int 0xFF102030\n"
                           " shad int 0 int 0xFF000000 real 3 int 4 int 4 int 180 int 0 int 0\nend\n");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetClientColour().m_nValue, 0xFF102030u);
    EXPECT_NE(table->EffectUnder(0), nullptr);
}

TEST_F(TableRecordTest, AShortColourChunkFails)
{
    EXPECT_EQ(ReadTable("vers 2\nrecord tbwg 1 \"w\"\n colr text \"x\"\nend\n"), nullptr);
}
