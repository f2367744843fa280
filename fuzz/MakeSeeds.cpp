// pictova-fuzz-seeds FOLDER
// Writes the seed corpus of every fuzz target into FOLDER/<target>/, each
// seed made by the project's own writer of that format, so that fuzzing
// starts from files the program itself makes. fuzz/seeds/ holds its output.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CanvasPresetHeader.h"
#include "SizePresetHeader.h"
#include "SwatchHeader.h"
#include "FilterBridgeInput.h"
#include "FuzzSupport.h"
#include "PackageScratch.h"
#include "filters/PiPLBuilder.h"
#include "ShortcutWords.h"
#include "menus/CPV3ShortcutFile.h"
#include "app/CHFMBackbone.h"
#include "ui/ZER3AVAzoride.h"
#include "app/CPV3FileLocationManager.h"
#include "base/gCImageCodec.h"
#include "canvas/CBasePaper.h"
#include "base/gCFRef.h"
#include "base/gCImageCodec.h"
#include "base/gCPersistencyUtils.h"
#include "brushes/COilPaintNew.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ToolPreset.h"
#include "collections/CPV3PackageCreator.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include "tools/CSelectionTool.h"
// The crayon, eraser, paint tube and paint roller.
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "brushes/CPaletteKnifeNew.h"
// The pens' local data seeds.
#include "brushes/CInkPen.h"
// The airbrush.
#include "brushes/CAirBrushNew.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
// The watercolour.
#include "brushes/CWaterColour.h"
// The custom bitmap brush.
#include "stickers/CBitmapBrush.h"
#include "stickers/CStickerGun.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include "stickers/StickerScript.h"
// The tools that never paint.
#include "tools/CFillTool.h"
#include "tools/CMoveTool.h"
#include "tools/CSampleTool.h"
#include "tools/CTextTool.h"
#include "tools/CWarpAdjustInfo.h"
#include "tools/CWarpTool.h"
#include "canvas/CColouredPaperInfo.h"
#include "canvas/CLayer.h"
#include "canvas/CTextLayer.h"
#include "canvas/CCanvas.h"
#include "richlayers/CLayerEffectManager.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CScrapReference.h"
#include "documents/CScrapDocumentSupport.h"
#include "canvas/CLayerNavs.h"
#include "app/CProjectInfo.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/cidPV3Commands.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "documents/CDocument.h"
#include "collections/CPV3ResourceCollection.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CPV3ProjectIO.h"
#include "documents/CUndoRecordReader.h"
#include "documents/CUndoRecordLayout.h"
// The PSD layer import and export.
#include "canvas/CLayerPSText.h"
#include "documents/CPV2PSDIO.h"
#include "cells/CPaintCellTile.h"
#include "formats/gCImageIO.h"
#include "formats/gCPVPtgIO.h"
#include "formats/gCPsdIO.h"
#include "formats/gCPsdIOTextParser.h"
#include "framework/CAppMac.h"
#include "framework/CResourceCompiler.h"
#include "framework/CSound.h"
#include "framework/CSoundIO.h"
#include "framework/CStringFileRecord.h"
#include "framework/SDocResize.h"
#include "net/CTCPAppSocket.h"
#include "platform/PlatformBackend.h"
#include "raster/CGradient.h"
#include "tools/CFillGradient.h"
#include "tools/CFillTexture.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CLight.h"
#include "raster/CNoise.h"
#include "raster/CRLE.h"
#include "raster/CRLE8.h"
#include "raster/CStretcher.h"
#include "raster/CImage8.h"
#include "raster/CImNav8.h"
#include "raster/CTileMap.h"
#include "raster/gCImageList.h"
#include "script/CScriptManager.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CCommandEvent.h"
#include "gradients/CGradientManager.h"
#include "gradients/CPV3SwatchManager.h"
#include "collections/CTextureFillManager.h"
#include "collections/ChildRecords.h"
#include "app/CCollabAsset.h"
#include "collab/CCollabAssetAnnouncement.h"
#include "collab/CCollabContactList.h"
#include "collab/CCollabLoginFile.h"
#include "collab/CCollabDatagram.h"
#include "SessionSide.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellTile.h"
#include "collab/CCollabMessage.h"
#include "ui/CPV3PodManager.h"
#include "text/CMLTxEdWidget.h"
#include "app/AppStrings.h"
#include "canvas/CCanvasInfo.h"
#include "cells/CDynamicTransformInfo.h"
#include "guides/CPerspectiveSet.h"
#include "stencils/CFrisketWidget.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxPreset.h"
#include "toolbox/CPV4ToolboxTracing.h"
#include "stencils/CTracingImageDef.h"
#include "stencils/CTracingImageDef.h"
#include "platform/PlatformOpenRequest.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::string;

fs::path g_folder;

void Save(const char* target, const char* name, const Bytes& bytes)
{
    const fs::path folder = g_folder / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

Bytes BytesOf(gCMemFile& file)
{
    return Bytes(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// The tool's local data block as its own writer makes it.
Bytes LocalDataOf(CToolBase& tool)
{
    gCMemFile block;
    tool.SaveLocalToolData(block);
    return BytesOf(block);
}

gCString Text(const char* text)
{
    gCString s;
    s.CopyStringUtf8(text);
    return s;
}

// Agreement texts as a language folder holds them: UTF-16 with a byte-order
// mark and CR LF, and without either.
void AgreementTexts()
{
    const auto units = [](std::u16string_view text) {
        return Bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    Save("agreement", "marked", units(u"\uFEFFPictova Licence\r\n  You may paint.\t\r\nx\r\nThank you.\r\n"));
    Save("agreement", "plain", units(u"Licence\nOne term only."));
}

// Command strings as shortcut files and script lines name them: keys of
// the command table in their own case, lowered and upper-cased, one with
// the Kelvin sign for its "K", and one followed by a 0 unit and more text.
void CommandStrings()
{
    const auto units = [](std::u16string_view text) {
        return Bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    Save("command_lookup", "key", units(cidPV3Commands::Rows()[2].m_pszCommand));
    Save("command_lookup", "lowered", units(u"manage guide set"));
    Save("command_lookup", "upper", units(u"CID_REMOVEFRIEND"));
    Save("command_lookup", "kelvin", units(u"\u212Anife"));
    Save("command_lookup", "zero-inside", units(std::u16string_view(u"File New\0d", 10)));
}

// Command values as script lines and peers' messages carry them: a type
// name, a new line and the value's text, one of each type.
void CommandValues()
{
    const char* const values[][2] = {
        {"none", "\n"},          {"uint32", "uint32\n4294967295"}, {"int32", "int32\n-17"},
        {"real", "real\n0.5"},   {"flag", "flag\ntrue"},           {"pixel", "Pixel\n0x0FF102030"},
        {"pair", "LayerTwoOp\n3, 3000000552"}, {"prop", "LayerProp\n2, 0.25"}, {"tool", "ToolID\n7 (Pencil)"},
    };
    for (const auto& [name, text] : values)
        Save("command_value", name, Bytes(text));
}

// Scripts as the recorder saves them: a recording of commands, and the
// same recording with a program of the script language in its events.
void ScriptFiles(const fs::path& scratch)
{
    const char16_t* const programs[] = {
        u"",
        u"int Twice(int n) { return n * 2; }\r\nint global_sum = 0;\r\n"
        u"for (int i = 0; i < 4; i++) { global_sum += Twice(i); if (i == 2) continue; }\r\n"
        u"string s = \"n=%%global_sum\"; s.SetHex(255); while (s.Length() < 8) { s += \".\"; }\r\n"
        u"Wait: (0.25 * 2)\tEvType: Command\tCommandID: Nothing\r\nif (s == \"x\") exit; else { real r = 1e-05; }\r\n",
    };
    int n = 0;
    for (const char16_t* program : programs) {
        CScriptManager recorder;
        if (recorder.StartRecording(0x1034, 0) != 0)
            return;
        SCommandEvent event;
        event.nCommand = 3001000021u;
        recorder.EventSink()->CommandApplied(event);
        event.sType.CopyStringUtf8("real");
        event.sValue.CopyStringUtf8("0.5");
        recorder.EventSink()->CommandApplied(event);
        recorder.RecordLine(program);
        // The author block the script player shows.
        recorder.Header().sScriptName.CopyStringUtf8("Harbour at dusk");
        recorder.Header().sAuthorName.CopyStringUtf8("Ada");
        recorder.Header().sComment.CopyStringUtf8("Boats, then \"lights\"");
        const std::string path = (scratch / "seed.pvscript").string();
        gCString target;
        target.CopyStringUtf8(path);
        if (recorder.SaveScript(&target) != 0)
            return;
        std::ifstream in(path, std::ios::binary);
        const Bytes script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Save("script", n == 0 ? "recorded.pvscript" : "program.pvscript", script);
        // The script player reads the same headers.
        Save("script_player", n++ == 0 ? "recorded.pvscript" : "program.pvscript", script);
    }
}

// Recordings in progress as painting files carry them: running and paused.
void RecordingGroups()
{
    for (const int paused : {0, 1}) {
        CScriptManager recorder;
        if (recorder.StartRecording(paused ? 1u : 0x1034u, 0) != 0)
            return;
        SCommandEvent event;
        event.nCommand = 3001000021u;
        recorder.EventSink()->CommandApplied(event);
        if (paused)
            recorder.Pause(1);
        gCMemFile group;
        if (recorder.PersistScriptFile(group) != 0)
            return;
        Save("script_group", paused ? "paused.bin" : "recording.bin",
             Bytes(reinterpret_cast<const char*>(group.Data()), size_t(group.Length())));
    }
}

// Recorded sessions: data events, a command with a value, a binary block
// a stroke block with its header, a polygon's points block and layer
// adjustments, as the recorder writes them.
void EventFiles(const fs::path& scratch)
{
    CScriptManager recorder;
    if (recorder.StartRecording(1, 0) != 0)
        return;
    const float weight = 0.75f;
    recorder.ProcessData(int(0xFF000029), &weight, sizeof weight, 1);
    recorder.Script(u"SetToolProperty", u"ToolProp", u"0x0B2D05E64, 0.25");
    recorder.Script(u"Set Layer Opacity", u"LayerProp", u"0, 0.5");
    const uint8_t bytes[] = {0, 1, 0x7F, 0x80, 0xFF};
    recorder.ScriptBinaryCommand(u"Tool Data", bytes, sizeof bytes);
    CStrokeHeaderInfo header;
    header.ptPress = {100, 120, 0.5f};
    header.aRandom[0] = 0x01234567u;
    header.aRandom[1] = 0x89ABCDEFu;
    recorder.RecordStrokeEventStart(header);
    // The samples carry the steps the tool noted before them ("Gn:"), and
    // the pen-up its flush's and the stroke's strongest pressure ("Mx:").
    COilPaintNew brush;
    brush.m_Trail.Start(true);
    brush.m_rMaxPressure = 0.9f;
    for (int i = 1; i <= 4; ++i) {
        for (const char step : {CStrokeTrail::kSpaced, CStrokeTrail::kRest, CStrokeTrail::kDry, CStrokeTrail::kNoSample})
            brush.m_Trail.Note(step);
        recorder.RecordStrokeEventMove(CToolBase::CStrokePoint{100.0f + 10 * i, 120.0f + 3 * i, 0.5f + 0.1f * i}, &brush);
    }
    for (const char step : {CStrokeTrail::kPolled, CStrokeTrail::kPenUp, CStrokeTrail::kSpaced, CStrokeTrail::kNoRest})
        brush.m_Trail.Note(step);
    recorder.RecordStrokeEventEnd(CToolBase::CStrokePoint{150, 135, 0.9f}, &brush);
    gCArray<gCRPoint> polygon;
    for (const gCRPoint& p : {gCRPoint{10, 10}, gCRPoint{60, 12}, gCRPoint{35, 50}})
        polygon.Add(p);
    recorder.ScriptSelectionPolygon(polygon, 1);
    recorder.Script(u"File New");
    // Adjustments as their panes write them: a blur, and noise with its seed.
    recorder.RecordCommandEvent(recorder.CommandPreamble() +
                                u"\tCommandID: LayerAdjustment\tID: 0x000000002\tIdx: 0\tBlur Radius: 4.37");
    recorder.RecordCommandEvent(recorder.CommandPreamble() +
                                u"\tCommandID: LayerAdjustment\tID: 0x000000003\tIdx: 0\tAmount: 0.6"
                                u"\tGaussian: YES\tMonochrome: NO\tSeed: 0x0BEEF1234");
    const std::string path = (scratch / "events.pvscript").string();
    gCString target;
    target.CopyStringUtf8(path);
    if (recorder.SaveScript(&target) != 0)
        return;
    std::ifstream in(path, std::ios::binary);
    const Bytes session((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Save("script_events", "session.pvscript", session);
    Save("script_strokes", "session.pvscript", session);
    Save("adjust_replay", "session.pvscript", session);
}

// The event families of tools, layers, the paper, the view and the
// painting's size, as their writers put them into a recording.
void FamilyEventFiles(const fs::path& scratch)
{
    CScriptManager recorder;
    if (recorder.StartRecording(1, 0) != 0)
        return;
    gCMemFile settings;
    COilPaintNew oil;
    (void)oil.SaveToolData(settings);
    recorder.ScriptToolPresetChange(oil.Type(), TextOf(u"Oils"), settings);
    recorder.ScriptToolProperty(3000000100u, 0.25f);
    recorder.ScriptToolSettingEffect(1, 4900, 3000000100u, 0.5f);
    recorder.ScriptCloneSourceChange(nullptr, gCPoint{10, 20}, gCPoint{-5, 7}, 0);
    CDynamicTransformInfo normal;
    normal.m_rScaleX = 1.5f;
    normal.m_rRotation = 0.125f;
    normal.m_rOffsetX = 12;
    recorder.ScriptLayerTransform(0, normal, 0);
    CDynamicTransformInfo quad;
    quad.m_eMode = CDynamicTransformInfo::ePerspective;
    quad.m_rcSource = gCRRect{0, 0, 64, 32};
    for (int i = 0; i < 4; ++i)
        quad.m_aQuad[i] = gCRPoint{float(i % 2 * 64), float(i / 2 * 32)};
    recorder.ScriptLayerTransform(-1, quad, 1);
    recorder.ScriptLayerName(0, u"Sky \"blue\"\t\\ 50%");
    CCanvasInfo paper;
    CImage8 grain(8, 4);
    paper.m_pPaperTexture = &grain;
    recorder.ScriptCanvasPropChange(-1, paper, 1);
    paper.m_pPaperTexture = nullptr;
    recorder.ScriptCanvasPropChange(0, paper, 1);
    recorder.RecordCommandEvent(recorder.CommandPreamble() + u"\tCommandID: CanvasXForm\tScale: 2\tRot: 0.25\tOff: (30, -40)");
    SDocResize resize;
    resize.m_nWidth = 300;
    resize.m_nHeight = 200;
    resize.m_nOffsetX = 10;
    recorder.ScriptDocumentResize(resize);
    recorder.ScriptDocumentRotate90(0);
    recorder.ScriptDocumentRotate180();
    recorder.RecordCommandEvent(recorder.CommandPreamble() + u"\tCommandID: StickerXForm\tIdx: 0\tScale: (2, 2)"
                                                             u"\tRot: 0.25\tOff: (30, -40)\tMirH: YES\tMirV: NO");
    const std::string path = (scratch / "families.pvscript").string();
    gCString target;
    target.CopyStringUtf8(path);
    if (recorder.SaveScript(&target) != 0)
        return;
    std::ifstream in(path, std::ios::binary);
    Save("script_events", "families.pvscript", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// A w x h image of stripes and a soft alpha ramp.
void Paint(CImage& image)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(uint32_t(255 - 8 * x) << 24 | uint32_t((x / 3) % 2 ? 0xC08040 : 0x2060A0));
}

// A w x h painted image in the named format, 32-bit or grey.
Bytes ImageFile(const char* format, int32_t w, int32_t h, bool fGrey = false)
{
    CImage image(w, h);
    Paint(image);
    CImage8 grey(w, h);
    CStretcher::Blit(&grey, &image);
    gCMemFile file;
    gCImageIO::WriteImage(file, fGrey ? static_cast<CImageBase*>(&grey) : &image, Text(format),
                          gCImageIO::m_sDefaultSaveParams);
    return BytesOf(file);
}

Bytes Png(int32_t w, int32_t h) { return ImageFile("png", w, h); }

Bytes PaintingFile(int32_t w, int32_t h)
{
    CImage image(w, h);
    Paint(image);
    gCMemFile file;
    gCPVPtgIO().WriteImage(file, &image);
    return BytesOf(file);
}

Bytes Wav(int nBits, int fStereo, int nFrames)
{
    CSound sound;
    sound.Create(nBits, fStereo, 22050, 0);
    sound.SetSampleCount(nFrames);
    CSoundLock lock(&sound);
    for (int i = 0; i < sound.Length(); ++i)
        lock.Data()[i] = char(i * 37);
    gCMemFile file;
    CSoundIO::WriteWAV(&file, &sound);
    return BytesOf(file);
}

void AddRainbow(CGradient& gradient)
{
    gradient.AddPoint(CPixel(0xFFFF0000), 0.25f);
    gradient.AddPoint(CPixel(0x8000FF00), 0.5f);
    gradient.AddPoint(CPixel(0xFF0000FF), 0.75f);
}

void Images()
{
    Save("png", "stripes-12x5.png", Png(12, 5));
    Save("png", "one-pixel.png", Png(1, 1));
    for (const char* format : {"jpeg", "tiff", "gif", "bmp"}) {
        Save(format, (std::string("stripes-12x5.") + format).c_str(), ImageFile(format, 12, 5));
        Save(format, (std::string("grey-9x4.") + format).c_str(), ImageFile(format, 9, 4, true));
    }
    Save("ptg", "stripes-12x5.ptg", PaintingFile(12, 5));
    Save("clipboard", "png-12x5", Bytes(1, '\0') + Png(12, 5));
}

// A styled two-line text in two fonts, with a bold and an underlined run.
CRichText StyledText()
{
    CRichText text;
    for (char16_t c : std::u16string(u"Caf\u00E9 \u5C0F(x)\rline"))
        text.AddCharacter(uint16_t(c));
    CRichText::CCharProp bold = CRichText::PlainRun(0);
    bold.m_fBold = 1;
    bold.m_rSize = 24.5f;
    CRichText::CCharProp under = CRichText::PlainRun(6);
    under.m_fUnderline = 1;
    under.m_nFont = 1;
    under.m_nColour = 0x80FF0000u;
    text.AddCharacterProperty(bold, 0);
    text.AddCharacterProperty(under, 0);
    CRichText::CFontTableItem font;
    font.m_sName = Text("DejaVu Sans");
    text.AddFontTableEntry(font);
    font.m_nNumber = 1;
    font.m_sName = Text("DejaVu Serif");
    text.AddFontTableEntry(font);
    return text;
}

// PSD files of the container writer and the data of both type tool blocks.
void PsdFiles()
{
    Save("psd", "stripes-12x5.psd", ImageFile("psd", 12, 5));
    Save("psd", "grey-9x4.psd", ImageFile("psd", 9, 4, true));
    CImage flat(16, 3);
    CImNav(&flat).Fill(CPixel(0xFF336699u));
    gCMemFile opaque;
    gCImageIO::WriteImage(opaque, &flat, Text("psd"), gCImageIO::m_sDefaultSaveParams);
    Save("psd", "flat-16x3.psd", BytesOf(opaque));
    gCPsdIO::CLayerRecord record;
    record.m_pText = std::make_unique<gCPsdIO::CTextLayerData>();
    record.m_pText->m_Text = StyledText();
    record.m_pText->m_rRotation = 0.125f;
    gCMemFile later, older;
    gCPsdIO::WriteTextLayerInfo(later, record);
    gCPsdIO::WriteTextLayerInfoV5(older, record);
    Save("psd", "TySh-block", BytesOf(later).substr(12));
    Save("psd", "tySh-block", BytesOf(older).substr(12));
    gCMemFile engine;
    gCPsdIOTextParser::WriteTextToPhotoshopEngineDataBlock(engine, StyledText());
    Save("psd_engine", "styled", BytesOf(engine));
}

void Sounds()
{
    Save("wav", "8-bit-mono.wav", Wav(8, 0, 16));
    Save("wav", "16-bit-stereo.wav", Wav(16, 1, 8));
}

void Records()
{
    gCMemFile light;
    CLight lamp;
    lamp.SetDirection({1, 2, 3});
    lamp.Write(&light);
    Save("light", "lamp", BytesOf(light));

    gCMemFile noise;
    CNoise clouds;
    AddRainbow(clouds.m_Gradient);
    clouds.Write(&noise);
    Save("noise", "clouds", BytesOf(noise));

    gCMemFile gradient;
    CGradient rainbow(CPixel(0xFF000000), CPixel(0xFFFFFFFF));
    AddRainbow(rainbow);
    rainbow.Write(&gradient);
    Save("gradient", "rainbow", BytesOf(gradient));

    // A group of each kind of value and a nested group, as the writers store
    // them; the target reads a child by its tag's low two bits.
    using P = gCPersistencyUtils;
    gCMemFile group;
    long long nPayload = 0;
    P::BeginRecord(group, 0x67727570, nPayload);
    P::WritePersistencyData(&group, 0x6E616D01, Text("A name"));
    P::WritePersistencyData(&group, 0x72656302, gCRect{1, 2, 30, 40});
    P::WritePersistencyData(&group, 0x7265616F, 0.5f);
    P::WritePersistencyData(&group, 0x6C696E02, CLine());
    lamp.Write(&group);
    P::EndRecord(group, nPayload);
    Save("records", "group", BytesOf(group));
    Save("records", "light", BytesOf(light));
}

// A preferences file with a record of each payload kind, and the
// file-location table's record alone.
// The property lists a plug-in file offers, as the sample plug-ins write
// them, and a list of incompatible filters.
void FilterPropertyLists()
{
    const auto bytes = [](const std::vector<uint8_t>& list) { return Bytes(list.begin(), list.end()); };
    Save("pipl", "invert", bytes(PiPLBuilder().Filter("Test", "Invert", "InvertMain").Bytes()));
    const std::vector<uint8_t> cases(28, 1);
    Save("pipl", "cases", bytes(PiPLBuilder().Filter("Edge<x>", "Glow", "GlowMain").Add("fici", cases).Bytes()));
    Save("pipl", "incompatible", "// name the filters that crash\nMACOSX|Blur|Soft\n");
}

void Preferences()
{
    using P = gCPersistencyUtils;
    CPV3FileLocationManager locations;
    gCFRef file(Text("/tmp/painting.ptg"));
    locations.StoreFileLocation(0xFF004101, &file);
    locations.SetFileTypeForID(0xFF004104, 27);
    gCMemFile table;
    locations.WritePersistencyData(&table);
    Save("prefs", "locations", BytesOf(table));

    gCMemFile prefs;
    P::WritePersistencyData(&prefs, int(0xFF0030A1), -7);
    P::WritePersistencyData(&prefs, int(0xFF003F9E), 1);
    P::WritePersistencyData(&prefs, int(0xFF003280), 0x0123456789ABCDEFull);
    P::WritePersistencyData(&prefs, int(0xFF003F98), 0.85f);
    P::WritePersistencyData(&prefs, int(0xFF003F87), gCPoint{20, 40});
    P::WritePersistencyData(&prefs, int(0xFF004201), Text("  /tmp/scratch\r\n"));
    locations.WritePersistencyData(&prefs);
    Save("prefs", "every-kind", BytesOf(prefs));
}

void Streams()
{
    gCMemFile data;
    const Bytes ops = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x3D, 0x7E, 15};
    data.WriteBlock(ops.data(), (long long)ops.size());
    data.WriteInt32(-5);
    data.WriteInt64(1LL << 40);
    data.WriteReal(0.25f);
    data.WriteReal(2.0f);
    data.WriteInt32(12);
    data.WriteString(Text("Line one"), 1);
    data.WriteUnicodeEndianID();
    data.WriteString(Text("Line two"), 1);
    data.WriteAsciiString(Text("ascii"), 1);
    data.WriteRect(gCRect{1, 2, 3, 4});
    data.WriteRRect(gCRRect{1.5f, 2.5f, 3.5f, 4.5f});
    data.WriteLine(CLine());
    Save("streams", "values", BytesOf(data));
}

void ResourceFiles(const fs::path& scratch)
{
    std::ofstream(scratch / "image.png", std::ios::binary) << Png(3, 2);
    std::ofstream(scratch / "sound.wav", std::ios::binary) << Wav(16, 0, 4);
    gCMemFile grad;
    grad.WriteInt32(2);
    grad.WriteUint32(0xFF102030);
    grad.WriteReal(0.0f);
    grad.WriteUint32(0xFFF0E0D0);
    grad.WriteReal(1.0f);
    std::ofstream(scratch / "ramp.grad", std::ios::binary) << BytesOf(grad);
    gCMemFile list;
    list.WriteInt32(1);
    list.WriteInt32(1);
    list.WriteString(Text("image"), 1);
    std::ofstream(scratch / "frames.list", std::ios::binary) << BytesOf(list);
    const char* source = "vers 2\n"
                         "imag 1 \"image\" file=image.png\n"
                         "audi 1 \"sound\" file=sound.wav\n"
                         "raw grad 1 \"ramp\" file=ramp.grad\n"
                         "raw imlt 1 \"frames\" file=frames.list\n";
    CResourceCompiler compiler;
    if (compiler.Compile(source, scratch.string() + "/") == 0) {
        gCMemFile out;
        out.Copy(compiler.Output());
        Save("trf", "every-kind.trf", BytesOf(out));
    }
}

// The compiled resource file of the source as a seed of the target.
void SaveCompiled(const fs::path& scratch, const char* source, const char* target, const char* name)
{
    CResourceCompiler compiler;
    if (compiler.Compile(source, scratch.string() + "/") != 0) {
        std::fprintf(stderr, "%s: %s\n", target, compiler.Error().c_str());
        return;
    }
    gCMemFile out;
    out.Copy(compiler.Output());
    Save(target, name, BytesOf(out));
}

// Paragraphs the text editor copied to the clipboard, as another program
// would find them there.
void EditorClipboardText()
{
    CMLTxEdWidget editor;
    editor.SetSize(200, 100, 0);
    editor.SizeChanged();
    gCString text;
    text.CopyString("Two lines\rof text, then a paragraph\r\rand a long one that wraps over several rows");
    editor.SetText(text.Units(), 0);
    editor.SelectText(0);
    editor.DoCopy();
    std::string copied;
    platform::PlatformBackend::Get().Clipboard().GetText(copied);
    Save("text_paste", "editor-copy", Bytes(copied));
}

// Widget records of every class, with the effect chunks of the colour
// widget and the backdrop's own chunks, by id 1 and by the name "w".
void WidgetRecords(const fs::path& scratch)
{
    std::ofstream(scratch / "image.png", std::ios::binary) << Png(3, 2);
    const char* source = "vers 2\n"
                         "imag 7 \"tile\" file=image.png\n"
                         "record bkdp 1 \"w\"\n colr int 0xFF304050\n grop int 200\n gran real 0.125\n"
                         " grac int 1\n grcx real 0.3\n grcy real 0.6\n imag text \"tile\"\n whsb int 1\n fscr int 1\n"
                         " curs text \"arrow|3.5,-2\"\nend\n"
                         "record cowg 1 \"w\"\n colr int 0x80FF0000\n vsbl int 1\n"
                         " shad int 0 int 0xFF000000 real 3 int 4 int 4 int 180 int 0 int 0\n"
                         " glow int 1 int 0xFFFFFF00 real 2 int 0 int 0 int 100 int 1 int 2\n"
                         " brde int 0 int -1 int -1 int 0 int 0 int 1 int 1 int 1 int 1 int 0 real 1 int 255 int 1\n"
                         " grdf int 2 real 0.25 int 5 int 1 real 0.5 real 0.5 int 2 int 0xFF000000 real 0"
                         " int 0xFFFFFFFF real 1 int 200 int 1\n"
                         " ctot int 3 int 0xFF000000 real 1 int 1 int 1 int 160 int 1\nend\n"
                         "record imwg 1 \"w\"\n imag text \"tile\"\n imcm int 1\n stim int 1\n vsbl int 1\nend\n"
                         "record rrwg 1 \"w\"\n rrad real 6\n rbwd real 1.5\n rtbh real 4\n rbcl int 0xFF102030\n"
                         " rctl int 0\n vsbl int 1\n shad int 0 int 0 real 7 int 8 int 8 int 200 int 1 int 0\nend\n"
                         "record shwg 1 \"w\"\n swsb int 0\n swsr int 1\n swst int 1\n swrd real 2\n vsbl int 1\nend\n"
                         "record fmwg 1 \"w\"\n frcl int 0\n vsbl int 1\nend\n"
                         "record mkwg 1 \"w\"\n colr int 0x80FFFFFF\n vsbl int 1\nend\n"
                         "record wdgt 1 \"w\"\n vsbl int 1\n child \"w\" cowg\nend\n";
    SaveCompiled(scratch, source, "widget_record", "every-class.trf");
}

// The small special widgets read their bases' records: an image on the
// sub-pixel widget, effects on the blur and drag-rectangle widgets.
void SmallWidgetRecords(const fs::path& scratch)
{
    std::ofstream(scratch / "image.png", std::ios::binary) << Png(3, 2);
    const char* source = "vers 2\n"
                         "imag 7 \"tile\" file=image.png\n"
                         "record rtwg 1 \"w\"\n colr int 0xFF304050\n vsbl int 1\nend\n"
                         "record sbwg 1 \"w\"\n imag text \"tile\"\n stim int 1\n vsbl int 1\nend\n"
                         "record stwg 1 \"w\"\n vsbl int 1\nend\n"
                         "record blwg 1 \"w\"\n colr int 0x80FFFFFF\n vsbl int 1\n"
                         " shad int 0 int 0xFF000000 real 3 int 4 int 4 int 180 int 0 int 0\nend\n"
                         "record drwg 1 \"w\"\n colr int 0xFF102030\n vsbl int 1\n"
                         " brde int 0 int -1 int -1 int 0 int 0 int 1 int 1 int 1 int 1 int 0 real 1 int 255 int 1\nend\n";
    SaveCompiled(scratch, source, "widget_record", "small-widgets.trf");
}

// Table records with the client colour and the three effect chunks a table
// reads, by id 1 and by the name "w"; the multi-line table reads the same codes.
void TableRecords(const fs::path& scratch)
{
    const char* source = "vers 2\n"
                         "record mltb 1 \"w\"\n colr int 0xFF203040\n vsbl int 1\nend\n"
                         "record tbwg 1 \"w\"\n colr int 0xFFE0E0F0\n vsbl int 1\n"
                         " shad int 0 int 0xFF000000 real 3 int 4 int 4 int 180 int 0 int 0\n"
                         " grdf int 2 real 0.25 int 5 int 1 real 0.5 real 0.5 int 2 int 0xFF000000 real 0"
                         " int 0xFFFFFFFF real 1 int 200 int 1\n"
                         " ctot int 3 int 0xFF000000 real 1 int 1 int 1 int 160 int 1\nend\n";
    SaveCompiled(scratch, source, "table_record", "colour-and-effects.trf");
}

// The text widgets' records: a label, a text on an image, a text field, a rich-text editor.
void TextWidgetRecords(const fs::path& scratch)
{
    const char* source = "vers 2\n"
                         "record txwg 1 \"w\"\n text text \"Label\"\n fbld int 1\n fita int 0\n fudl int 1\n"
                         " fjst text \"centre\"\n font text \"Sans\"\n fsiz real 13\n txsz int 1\n txwr int 0\n"
                         " vctr int 1\n tex+ int 5 int 0\n colr int 0xFF204060\n vsbl int 1\nend\n"
                         "record tiwg 1 \"w\"\n text text \"On image\"\n fjst text \"left\"\n fpsz real 11\n"
                         " txls text \"list\"\n txlx int 1\n vsbl int 1\nend\n"
                         "record tewg 1 \"w\"\n text text \"Field\"\n txcl int 0xFF000000\n fsiz real 12\n"
                         " vsbl int 1\nend\n"
                         "record riwg 1 \"w\"\n colr int 0xFFF0F0E0\n vsbl int 1\n"
                         " shad int 0 int 0xFF000000 real 3 int 4 int 4 int 180 int 0 int 0\nend\n";
    SaveCompiled(scratch, source, "widget_record", "text-widgets.trf");
}

// Shortcut files as the writer makes them: every named key, the comma,
// modifiers in each combination; and the same text marked big-endian.
void ShortcutFiles()
{
    std::vector<CShortcutKeyData> list;
    int flags = 0;
    for (const SShortcutWords::SKey& key : SShortcutWords::kKeys) {
        CShortcutKeyData shortcut;
        shortcut.m_nKeyCode = key.nCode == SShortcutWords::kNoKey ? ',' : key.nCode;
        shortcut.m_nCommandID = int32_t(3001000110u + uint32_t(flags % 2));
        shortcut.m_fCtrl = flags & 1;
        shortcut.m_fShift = (flags >> 1) & 1;
        shortcut.m_fAlt = (flags >> 2) & 1;
        ++flags;
        list.push_back(shortcut);
    }
    const std::string written = CPV3ShortcutFile::Write(list, fuzz::ShortcutWords());
    Save("shortcut_file", "written", Bytes(written.begin(), written.end()));
    Bytes marked = "\xFE\xFF";
    for (size_t i = 0; i + 1 < written.size(); i += 2) {
        marked.push_back(written[i + 1]);
        marked.push_back(written[i]);
    }
    Save("shortcut_file", "big-endian", marked);
}

void StringFiles()
{
    gCMemFile file;
    const char16_t* entries[][2] = {{u"Greeting", u"Hello|Hellos"}, {u"Name", u"Text"}, {u"", u""}};
    uint32_t nID = 7;
    for (const auto& entry : entries) {
        CStringFileRecord record;
        record.nID = nID++;
        record.name = entry[0];
        record.text = entry[1];
        record.Write(file);
    }
    Save("tsf", "three.tsf", BytesOf(file));

    const Bytes list = "+resources\n+greeting\n100-Greeting\n";
    const Bytes script = "// settings\nOUTPUT=out.tsf\nHEADER=out.h\nOFFSET=5\n+strings\n"
                         "Greeting=Hello|Hellos\nName=Text\n\nEmpty=\n";
    Save("string_script", "with-id-list", Bytes(1, char(list.size())) + script + list);
    Save("string_script", "script-only", Bytes(1, '\0') + script);
}

// A 40 x 40 painting with its undo manager.
bool NewUndoPainting(CCanvas& canvas, CHFMUndoManager& undo)
{
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = 40;
    return canvas.CreateProject(&project) == 0 && undo.Initialise(40, 40, &canvas) == 0;
}

void SaveUndoFile(CHFMUndoManager& undo, const char* name)
{
    std::ifstream in(undo.FileName(0).Utf8(), std::ios::binary);
    Save("undo_file", name, Bytes(std::istreambuf_iterator<char>(in), {}));
}

// Two paint strokes on a 40 x 40 canvas, the second undone so that the file
// holds one record as painted and one exchanged.
void UndoFiles()
{
    CCanvas canvas;
    CHFMUndoManager undo;
    if (!NewUndoPainting(canvas, undo))
        return;
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(canvas.LayerManager().ClampedActiveIndex()));
    const gCRect strokes[] = {{0, 0, 40, 10}, {30, 20, 40, 40}};
    for (const gCRect& area : strokes) {
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        CLayerNavs navs;
        navs.m_pCellNav = &nav;
        (void)undo.StartProtect(0);
        (void)undo.ProtectArea(&navs, area);
        const CPaintCell cell{0xFF336699u + uint32_t(area.top), 300, 1, 4};
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                nav.SetRandomCell(x, y, &cell);
        nav.Unlock();
        (void)undo.EndProtect();
    }
    (void)undo.DoUndoRedo(1);
    SaveUndoFile(undo, "two-strokes");
}

// A rectangle selected on a 40 x 40 canvas, then a move of it undone, so
// that the file holds one selection record as made and one exchanged.
void SelectionUndoFile()
{
    CCanvas canvas;
    CHFMUndoManager undo;
    if (!NewUndoPainting(canvas, undo))
        return;
    const gCRect areas[] = {{4, 6, 30, 20}, {10, 12, 36, 26}};
    for (const gCRect& area : areas) {
        (void)undo.StartProtect(600);
        (void)undo.ProtectArea(nullptr, gCRect{0, 0, 40, 40});
        CImNav16 mask(canvas.MaskImage());
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                mask.Row(y)[x] = uint16_t((inside ? 0 : 0xFF00) | (mask.Row(y)[x] & 0xFF));
            }
        mask.Unlock();
        canvas.SetHasSelectionMask(1);
        (void)undo.EndProtect();
    }
    (void)undo.DoUndoRedo(1);
    SaveUndoFile(undo, "selection");
}

// The records of a painting's history as the undo_records target reads
// them: {uint16 kind, uint8 layer index + 1, int32 value, uint32 length,
// payload} for each custom record of the undo file.
Bytes RecordRun(CHFMUndoManager& undo, CLayerManager& layers)
{
    std::ifstream in(undo.FileName(0).Utf8(), std::ios::binary);
    const Bytes file(std::istreambuf_iterator<char>(in), {});
    Bytes run;
    for (size_t at = 0; at + 40 <= file.size();) {
        CUndoBlockHeader header;
        std::memcpy(&header, file.data() + at, sizeof header);
        const size_t n = size_t(header.PayloadBytes());
        const uint16_t kind = uint16_t(header.m_nKind);
        const uint8_t slot = uint8_t(layers.LayerIndexByUID(uint32_t(header.m_nLayer)) + 1);
        const uint32_t length = uint32_t(n);
        run += Bytes(reinterpret_cast<const char*>(&kind), 2) + Bytes(1, char(slot)) +
               Bytes(reinterpret_cast<const char*>(&header.m_nValue), 4) +
               Bytes(reinterpret_cast<const char*>(&length), 4) + file.substr(at + 20, n);
        at += n + 40;
    }
    return run;
}

// Layer, group and document records from the manager's own writers.
void UndoRecords()
{
    CCanvas canvas;
    CHFMUndoManager undo;
    if (!NewUndoPainting(canvas, undo))
        return;
    CLayerManager& layers = canvas.LayerManager();
    (void)layers.AddLayerNoUndo(1, CLayerBase::kPaint);
    (void)undo.LayerAdded(1, CLayerBase::kPaint);
    auto* paint = dynamic_cast<CLayer*>(layers.Layer(1));
    const CPaintCell cell{0xFF336699u, 300, 1, 4};
    CPaintCellNav nav(&paint->m_Cells, nullptr);
    for (int32_t i = 0; i < 40; ++i)
        nav.SetRandomCell(i, i, &cell);
    nav.Unlock();
    (void)undo.ProtectClearedLayer(1, paint, nullptr);
    (void)undo.ProtectLayerData(1, layers);
    (void)undo.ProtectHideLayer(-1, layers);
    (void)undo.CommitHideOperation();
    (void)undo.ProtectMovedLayer(1, 0, paint);
    (void)undo.ProtectCopiedLayer(1, 2, paint, 9999);
    const int32_t params[3] = {1, 2, 3};
    (void)undo.ProtectAdjustedLayer(1, paint, 0xFF00AB01, params, sizeof params);
    (void)undo.ProtectAdjustedLayerWarp(1, paint, 0xFF00AB02, Bytes(48, '\1').data(), params, sizeof params);
    (void)layers.AddLayerNoUndo(2, CLayerBase::kGroupEnd);
    (void)layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen);
    (void)undo.LayerAdded(3, CLayerBase::kGroupOpen);
    (void)undo.ProtectMergedLayer(1, layers.Layer(0), paint, nullptr);
    (void)undo.ProtectMergedVisible(layers, 1, nullptr);
    int32_t high = 3, low = 2;
    (void)undo.ProtectMergedGroup(high, low, layers, nullptr);
    (void)undo.ProtectDeletedGroup(3, 2, layers, nullptr);
    (void)undo.ProtectMergedDocument(layers, nullptr);
    (void)undo.ProtectLayer(1, paint, nullptr);
    Save("undo_records", "layer-and-group-records", RecordRun(undo, layers));
    CColouredPaperInfo paper;
    CImage colour(6, 4);
    paper.m_pImage = &colour;
    paper.m_rStrength = 0.75f;
    gCMemFile saved;
    (void)paper.SaveData(saved, 1);
    Save("undo_paper", "with-image", BytesOf(saved));
}

// The records of a document's size and settings from the manager's own
// writers, for the undo_document target.
void UndoDocumentRecords()
{
    CDocument document(nullptr);
    document.Info().m_nWidth = document.Info().m_nHeight = 40;
    if (document.CreateProject() != 0)
        return;
    CCanvas& canvas = document.Canvas();
    CHFMUndoManager& undo = document.Undo();
    document.Live(CDrawingAidSet::kGuides).AddLine(1, 12);
    SDocResize resize;
    resize.m_nWidth = 24;
    resize.m_nHeight = 32;
    resize.m_nOffsetX = -4;
    (void)canvas.ResizeDocument(&resize, 1);
    (void)canvas.RotateDocument90(1, 1);
    gCMemFile guides, perspective, symmetry;
    (void)document.Live(CDrawingAidSet::kGuides).Save(guides);
    (void)document.Live(CDrawingAidSet::kPerspective).Save(perspective);
    (void)document.Symmetry().SaveData(symmetry, 1);
    (void)undo.ProtectSettingsBytes(kUndoCustomGuides, -1, -1, guides);
    (void)undo.ProtectSettingsBytes(kUndoPerspective, -1, -1, perspective);
    (void)undo.ProtectSettingsBytes(kUndoSymmetry, -1, 0, symmetry);
    Save("undo_document", "resize-turn-and-settings", RecordRun(undo, canvas.LayerManager()));
}

// Effect records as a layer's record carries them: the defaults, and every
// effect shown with an emboss texture and the canvas's light.
void LayerEffectRecords()
{
    gCImageCodec::Install(&gCImageIO::Codec());
    CLayerEffectManager effects;
    gCMemFile defaults;
    effects.SaveData(defaults, 1);
    Save("layer_effects", "defaults", BytesOf(defaults));
    for (int32_t k = 0; k < CLayerEffectManager::kKinds; ++k) {
        effects.SetEffectVisible(k, 1, 0);
        effects.SetEffectRadius(k, 3 + 2 * k, 0);
        effects.SetEffectColour(k, CPixel(0xFF204080u + uint32_t(k) * 0x101010u), 0);
    }
    effects.SetEffectOffset(CLayerEffectManager::kDropShadow, 9, 0);
    effects.SetEffectUseGlobalDirection(CLayerEffectManager::kEmboss, 0, 0);
    effects.SetEffectDirection(CLayerEffectManager::kEmboss, 0.6f, 0);
    effects.SetEffectEmbossStyle(3, 0);
    effects.SetEffectEmbossContour(1, 0);
    CImage8 texture(8, 6);
    CImNav8 nav(&texture);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            nav.Row(y)[x] = uint8_t(x * 30 + y * 7);
    effects.SetEffectEmbossTextureMap(&texture, 0);
    effects.SetEffectEmbossTextureOffset(gCPoint{3, -2}, 0);
    effects.SetEffectStrokeStyle(2, 0);
    gCMemFile all;
    effects.SaveData(all, 1);
    Save("layer_effects", "every-effect-with-texture", BytesOf(all));
}

void TextLayerRecords()
{
    CTextLayer layer;
    layer.SetSize(64, 48);
    CRichText text;
    for (char c : std::string("Seed text\rsecond row"))
        text.AddCharacter(uint16_t(c));
    text.ApplyCharacterProperty(CRichText::eBold, 1, 0, 3);
    text.ApplyFontSizeProperty(24.0f, 5, 8);
    layer.SetText(text);
    layer.SetPlacement(gCRPoint{3.5f, -2.0f}, 0.125f);
    gCMemFile file, undo;
    layer.SaveLayerData(file, 0, 0, nullptr, 1, nullptr);
    layer.PersistLayerPropertyUndoData(undo);
    Save("text_layer", "file-record", std::string(1, '\0') + BytesOf(file));
    Save("text_layer", "undo-record-from-peer", std::string(1, '\1') + BytesOf(undo));
}

void LayerRecords()
{
    CLayerBase group;
    group.m_nLayerType = CLayerBase::kGroupClosed;
    group.m_sName = Text("Trees");
    group.m_nBlendMode = 26;
    gCMemFile padded, plain;
    group.PersistLayerPropertyUndoData(padded);
    group.SaveLayerData(plain, 0, 0, nullptr, 1, nullptr);
    Save("layer_record", "padded", std::string(1, '\0') + BytesOf(padded));
    Save("layer_record", "short-from-peer", std::string(1, '\1') + BytesOf(plain));

    gCImageCodec::Install(&gCImageIO::Codec());
    CLayer layer(140, 64);
    CPaintCellMap& map = layer.m_Cells;
    for (int32_t x = 0; x < 140; x += 3)
        map.GetTile(map.SlotOf(x, 5), 0)->Cells()[5 * CPaintCellMap::kTileSide + x % CPaintCellMap::kTileSide] =
            CPaintCell{0xFF336699u, uint16_t(x), 1, 0};
    CImage8 grain(6, 4);
    CImNav8 nav(&grain);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            nav.Row(y)[x] = uint8_t(x * 40 + y);
    layer.SetPaperTexture(&grain);
    layer.m_rPaperDepth = -0.25f;
    layer.m_sName = Text("Wash");
    gCMemFile block, undo;
    layer.SaveLayerData(block, 0, 0, nullptr, 0, nullptr);
    layer.PersistLayerPropertyUndoData(undo);
    Save("paint_layer", "painted", std::string(1, '\0') + BytesOf(block));
    Save("paint_layer", "painted-first-of-newer-file", std::string(1, '\1') + BytesOf(block));
    Save("paint_layer", "undo-properties", std::string(1, '\0') + BytesOf(undo));
}

// Layer records as a copy puts them on the clipboard: a painted layer, the
// same cut to a selection, and a record too short to be a layer.
void LayerClipboardRecords()
{
    gCImageCodec::Install(&gCImageIO::Codec());
    CLayer layer(64, 48);
    CPaintCellMap& map = layer.m_Cells;
    for (int32_t x = 4; x < 60; x += 2)
        map.GetTile(map.SlotOf(x, 20), 0)->Cells()[20 * CPaintCellMap::kTileSide + x] =
            CPaintCell{0xFF993366u, uint16_t(x * 10), 1, 0};
    layer.m_sName = Text("Copied");
    CImage16 mask(64, 48);
    CImNav16 all(&mask);
    all.Fill(0xFFFF);
    const gCRect selected{10, 10, 30, 30};
    CImNav16 part(&mask, &selected);
    part.Fill(0);
    gCMemFile whole, cut;
    layer.SaveLayerData(whole, 1, 0, nullptr, 1, nullptr);
    layer.SaveLayerData(cut, 1, 0, &mask, 1, nullptr);
    Save("layer_clipboard", "copied-layer", BytesOf(whole));
    Save("layer_clipboard", "copied-selection", BytesOf(cut));
    Save("layer_clipboard", "too-short", BytesOf(whole).substr(0, 16));
}

void RunLengthImages()
{
    CImage image(30, 20);
    CImNav nav(&image);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            nav.Row(y)[x] = CPixel(x < 12 ? 0xFF112233 : 0xFF000000 | uint32_t(x * y));
    CRLE rle;
    rle.CreateFromImage(&image);
    const Bytes head = {char(29), char(19), char(rle.m_fCompressed)};
    Save("rle", "32-bit", head + Bytes(reinterpret_cast<const char*>(rle.m_pData), rle.m_nCount * 4));

    CImage8 grey(30, 20);
    CImNav8 nav8(&grey);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            nav8.Row(y)[x] = uint8_t(x < 12 ? 60 : x * y);
    CRLE8 rle8;
    rle8.CreateFromImage(&grey);
    const Bytes head8 = {char(29), char(19), char(2 | rle8.m_fCompressed)};
    Save("rle", "8-bit", head8 + Bytes(reinterpret_cast<const char*>(rle8.m_pData), rle8.m_nCount));
}

void WarpMaps()
{
    for (int32_t side : {8, 300}) {
        CTileMapBase<gCRPoint> map(side, side / 2 + 8);
        gCMemFile file;
        map.WriteData(file);
        Save("warp_map", side == 8 ? "small" : "several-slots", BytesOf(file));
    }
}

// The warp tool's local data and a recorded warp of one tile.
void WarpData()
{
    CWarpTool tool;
    gCMemFile local;
    tool.SaveLocalToolData(local);
    Save("warp_data", "local", Bytes(1, '\0') + BytesOf(local));
    CTileMapBase<gCRPoint> map(40, 30);
    CTileMapBase<gCRPoint>::CMapTile* pTile = map.GetTile(0, 0);
    pTile->Elements()[5 * 128 + 7] = gCRPoint{0.05f, -0.02f};
    pTile->Unlock();
    gCMemFile file;
    map.WriteData(file);
    CWarpAdjustInfo record;
    record.m_nMapWidth = 40;
    record.m_nMapHeight = 30;
    uint8_t params[CWarpAdjustInfo::kParamBytes];
    record.PackParams(params);
    Save("warp_data", "record", Bytes(1, '\1') + Bytes(reinterpret_cast<const char*>(params), sizeof params) +
                                    BytesOf(file));
}

// A peer link's datagrams as the link itself frames them: a message of two
// chunks and acknowledgements of each kind;
// records of a 2-byte length and the datagram, after the flags byte (the
// paint link, checksums as written).
void LinkDatagrams()
{
    using namespace CCollabDatagram;
    Bytes records(1, '\0');
    const auto add = [&](const std::vector<uint8_t>& datagram) {
        records += char(datagram.size() & 0xFF);
        records += char(datagram.size() >> 8);
        records.append(datagram.begin(), datagram.end());
    };
    const uint64_t length = 2000;
    for (uint32_t chunk = 0; chunk < 2; ++chunk) {
        const size_t body = chunk == 0 ? kChunkBytes : size_t(length + 8 - kChunkBytes);
        std::vector<uint8_t> datagram(kDataHeader + body, 0x41);
        WriteU32(datagram.data() + 2, chunk + 1);
        WriteU32(datagram.data() + 6, 5);
        WriteU32(datagram.data() + 10, chunk);
        if (chunk == 0) {
            WriteU64(datagram.data() + kDataHeader, length);
            WriteU32(datagram.data() + kDataHeader + 8, 0x6C797277);
        }
        Seal(datagram.data(), datagram.size());
        add(datagram);
    }
    for (const uint32_t kind : {kAckPackets, kAckComplete, kAckStopped})
        for (const auto& datagram : Acks(1, kind, {3, 5}))
            add(datagram);
    Save("collab_datagrams", "message-and-acks", records);
    Save("ice_candidates", "host-and-relay",
         "u=Fr4g\np=passwordpasswordpassword\nm=0 40000  127.0.0.1\n"
         "a=cand:1 1 UDP 2130706431 127.0.0.1 40000 typ host\n"
         "a=cand:2 1 UDP 16777215 127.0.0.1 50001 typ relay\n");
}

// Messages as a connection's sender frames them, taken from the other end.
void NetworkFrames()
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0)
        return;
    {
        CTCPAppSocket sender(fds[0], 0x7F000001);
        gCMemFile hello, block;
        hello.WriteBlock("hello", 5);
        block.WriteBlock(Bytes(300, 'x').data(), 300);
        sender.SendMessage(1, &hello);
        sender.SendMessage(2, nullptr);
        sender.SendMessage(0x70696374, &block);
        sender.Heartbeat(fuzz::App());
    }
    Bytes bytes;
    char chunk[4096];
    for (ssize_t n; (n = read(fds[1], chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, size_t(n));
    close(fds[1]);
    // The first two bytes tell the target where to cut the peer's writes:
    // inside the first header.
    Save("net_frames", "three-messages", Bytes("\x07\x00", 2) + bytes);
}

// What an XMPP server says to a client that logs in: its stream with the
// features (TLS offered, then only plain mechanisms), a refusal of TLS, and
// a stream error.
void XmppServerStreams()
{
    const Bytes header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                         "xmlns:stream='http://etherx.jabber.org/streams' from='example.org' id='s1' "
                         "version='1.0' xml:lang='en'>";
    Save("xmpp_stanzas", "starttls-offered",
         header + "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
                  "</stream:features><proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
    Save("xmpp_stanzas", "no-tls",
         header + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN"
                  "</mechanism></mechanisms></stream:features>");
    Save("xmpp_stanzas", "tls-refused",
         header + "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>"
                  "<failure xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:stream>");
    Save("xmpp_stanzas", "stream-error",
         header + "<stream:error><host-unknown xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
                  "<text xmlns='urn:ietf:params:xml:ns:xmpp-streams'>no such host</text></stream:error>");
}

// A stylus settings block with two pens, the second with tool data, a name
// and an image, and the inner records of one pen alone.
void StylusSettings()
{
    CHFMBackbone backbone;
    for (uint64_t pen : {uint64_t(0x902), uint64_t(0x804)}) {
        backbone.StylusIDChanged(&pen);
    }
    CStylusState& second = *backbone.StylusStates()[1];
    second.m_nToolType = 4904;
    second.m_cToolData.WriteInt32(1234);
    second.m_sStylusName = Text("Fine pen");
    second.m_cColour.m_rMetallic = 0.5f;
    second.m_pImage = std::make_unique<CImage>(4, 3);
    gCMemFile block;
    backbone.PersistStylusSettings(&block);
    Save("stylus", "two-pens", BytesOf(block));
    gCMemFile one;
    second.PersistStylusState(&one);
    Save("stylus", "one-pen", BytesOf(one));
}

// The panel-state block's payload: a floating panel with a value of its
// own pane, and a docked one.
void PanelStates()
{
    CPV3PanelStateManager states;
    CPV3PanelState* floating = states.GetStateForPanel(int32_t(0xFF003E85), 1);
    floating->m_nX = 300;
    floating->m_nY = -20;
    floating->m_fInWindow = 0;
    floating->SetCustomDataItem(120, 4);
    CPV3PanelState* docked = states.GetStateForPanel(int32_t(0xFF003EAC), 1);
    docked->m_fDocked = 1;
    docked->m_nDockTray = 1;
    docked->m_nDockSlot = 2;
    gCMemFile block;
    states.WritePersistencyData(&block);
    // The payload of the block alone, without its header and the values after it.
    const Bytes all = BytesOf(block);
    long long length = 0;
    std::memcpy(&length, all.data() + 4, sizeof length);
    Save("panel_states", "floating-and-docked", all.substr(12, size_t(length)));
}

// The oil brush's local data: the default settings, others, and the two
// fields of the oldest blocks.
void OilData()
{
    COilPaintNew brush;
    Save("oil_data", "defaults", LocalDataOf(brush));
    brush.m_rThinning = 0.9f;
    brush.m_rPaintLoad = 1.0f;
    brush.m_fDryPaint = 1;
    brush.m_fFullSizeStart = 1;
    brush.m_rHeadAspect = 0.2f;
    brush.m_rBristleTexture = 1.0f;
    brush.m_rPaintBody = 1.0f;
    const Bytes thinned = LocalDataOf(brush);
    Save("oil_data", "thinned-flat-dry", thinned);
    Save("oil_data", "two-fields", thinned.substr(0, 8));
}

// The palette knife's local data: the defaults, a mix master knife with
// other settings, and the oldest blocks that end after the blur amount and
// after the mix master settings.
void KnifeData()
{
    CPaletteKnifeNew knife;
    Save("knife_data", "defaults", LocalDataOf(knife));
    knife.m_nBlendType = 4;
    knife.m_rMixParticleShape = 1.0f;
    knife.m_rMixParticleSize = 0.9f;
    knife.m_rPaintLoad = 0.7f;
    knife.m_fLockedRotation = 1;
    knife.m_rLockedAngle = 0.25f;
    const Bytes changed = LocalDataOf(knife);
    Save("knife_data", "mix-master", changed);
    Save("knife_data", "to-blur-amount", changed.substr(0, 8));
    Save("knife_data", "to-travel", changed.substr(0, 32));
}

// The clone brush's local data: the defaults, every setting changed, and a
// block that ends after the hardness.
void CloneData()
{
    CCloneBrush brush;
    Save("clone_data", "defaults", LocalDataOf(brush));
    brush.m_fRegulation = 1;
    brush.m_nStrokeBlendMode = 7;
    brush.m_aStrokeBlendParams[0] = 0.5f;
    brush.m_rHardness = 0.95f;
    brush.m_fAligned = 0;
    brush.m_fClonePaintCells = 1;
    brush.m_fAllLayers = 0;
    brush.m_fIncludePaper = 1;
    const Bytes changed = LocalDataOf(brush);
    Save("clone_data", "all-changed", changed);
    Save("clone_data", "to-hardness", changed.substr(0, 16));
}

// The pens' local data: a byte naming the pen (0 ink pen, 1 felt pen,
// 2 pencil, 3 airbrush, 4 glitter tool, 5 gloop pen), then its block with the defaults, with other settings, and
// the oldest, shorter form.
// The custom bitmap brush's record: the defaults (head and load map), every
// setting changed with a grain of its own, and the settings blocks alone.
void BitmapBrushData()
{
    CBitmapBrush brush;
    Save("bitmap_brush", "defaults", LocalDataOf(brush));
    CImage8 grain(16, 12);
    CImNav8 nav(&grain);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x)
            nav.Row(y)[x] = uint8_t(x * 13 + y * 7);
    nav.Unlock();
    brush.FitBitmap(CBitmapBrush::kGrain, grain);
    brush.InvertBitmapBrushHead(CBitmapBrush::kHead);
    brush.m_Settings.fNoPickup = 0;
    brush.m_Settings.rScatter = 0.4f;
    brush.m_Settings.rFollowDirection = -0.5f;
    brush.m_Settings.rGrainRotation = 0.3f;
    brush.m_Settings.fUseLoadMap = 1;
    brush.m_Settings.rPaintLoad = 0.4f;
    brush.m_Settings.rHueVariation = 0.2f;
    brush.m_nStrokeBlendMode = 7;
    Save("bitmap_brush", "pick-up-grain", LocalDataOf(brush));
    brush.m_Settings.fErase = 1;
    Save("bitmap_brush", "erase-settings-only", LocalDataOf(brush).substr(0, 188));
}

// The sticker spray's record: the defaults naming a library sheet, and one
// carrying its own sheet made from an 8-bit head.
void StickerSprayData()
{
    CStickerGun spray;
    Save("sticker_spray", "defaults", LocalDataOf(spray));
    auto* head = new CImage8(12, 8);
    {
        CImNav8 nav(head);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 12; ++x)
                nav.Row(y)[x] = uint8_t(x * 21);
    }
    (void)spray.SetBitmapHead(head, gCString());
    spray.SetVariantTestAmount(-0.5f, 3, 9);
    Save("sticker_spray", "bitmap-sheet", LocalDataOf(spray));
}

void PenData()
{
    const auto save = [](char pen, const char* name, CToolBase& tool, size_t cut = Bytes::npos) {
        Save("pens_data", name, std::string(1, pen) + LocalDataOf(tool).substr(0, cut));
    };
    CInkPen ink;
    save(0, "ink-defaults", ink);
    ink.m_fFlatNib = 1;
    ink.m_rAspect = 0.2f;
    ink.m_nStrokeBlendMode = 5;
    ink.m_rTaper = 1;
    save(0, "ink-flat-tapered", ink);
    save(0, "ink-four-fields", ink, 16);
    CPenNew felt;
    felt.m_fOpaqueInk = 1;
    felt.m_rWetness = 0.9f;
    save(1, "felt-opaque-wet", felt);
    save(1, "felt-two-fields", felt, 8);
    CPencilNew pencil;
    pencil.m_rTilt = 0.6f;
    pencil.m_rNoiseAmount = 0.5f;
    save(2, "pencil-tilted-noisy", pencil);
    save(2, "pencil-six-fields", pencil, 24);
    // The airbrush (3): all seven fields, and the oldest three.
    CAirBrushNew air;
    air.m_rSpatter = 0.5f;
    air.m_rHardness = 1;
    air.m_rTiltLimit = 0.4f;
    save(3, "air-hard-spatter", air);
    save(3, "air-three-fields", air, 12);
    // The glitter tool (4): all four fields, and the older three.
    CGlitterGun glitter;
    glitter.m_nFlakeShape = CGlitterGun::kMixed;
    glitter.m_rColourVariation = 0.6f;
    glitter.m_rTiltLimit = 0.3f;
    save(4, "glitter-mixed-varied", glitter);
    save(4, "glitter-three-fields", glitter, 12);
    // The gloop pen (5): its defaults and another mode.
    CGloopPen gloop;
    save(5, "gloop-defaults", gloop);
    gloop.m_nStrokeBlendMode = 3;
    save(5, "gloop-mode-3", gloop);
}

// The watercolour's local data: the defaults, other settings with transit
// mode and plain dabs, and the older block that ends before the pick-up.
void WaterColourData()
{
    CWaterColour brush;
    Save("watercolour_data", "defaults", LocalDataOf(brush));
    brush.m_rThinning = 0.1f;
    brush.m_rPaintLoad = 0.3f;
    brush.m_fTransit = 1;
    brush.m_fPlainDab = 1;
    brush.m_rPickupHeld = 0.8f;
    const Bytes changed = LocalDataOf(brush);
    Save("watercolour_data", "transit-plain", changed);
    Save("watercolour_data", "four-fields", changed.substr(0, 16));
}

// Tool data blocks: the oil brush's with its defaults, with other settings,
// and with an input-effects record after it and a value of the caller's
// behind that.
void ToolData()
{
    COilPaintNew brush;
    gCMemFile defaults;
    brush.SaveToolData(defaults);
    Save("tool_data", "oil-defaults", BytesOf(defaults));
    brush.m_nStrokeCount = 40;
    brush.m_rSize = 0.8f;
    brush.m_fReversed = 1;
    brush.m_rWeight = 0.9f;
    brush.m_fAutoClean = 0;
    brush.m_rSmoothing = 0.3f;
    brush.m_rThinning = 0.6f;
    gCMemFile changed;
    brush.SaveToolData(changed);
    Save("tool_data", "oil-changed", BytesOf(changed));
    gCArray<SToolDataEffect> pairs;
    for (SToolDataEffect pair : {SToolDataEffect{0, 3000000100u, 0.5f}, SToolDataEffect{4, 3000000101u, -1.0f}})
        pairs.Add(pair);
    CToolDataEffects::Write(changed, pairs);
    changed.WriteInt32(1234);
    Save("tool_data", "oil-effects-then-more", BytesOf(changed));
}

// The selection tool's local data: the defaults, the wand's settings, and a
// whole tool data block with the polygon shape.
void SelectionData()
{
    CSelectionTool tool;
    gCMemFile defaults;
    tool.SaveLocalToolData(defaults);
    Save("selection_data", "defaults", BytesOf(defaults));
    tool.m_nShape = CSelectionTool::kWand;
    tool.m_nAdditionMode = CSelectionTool::kIntersect;
    tool.m_rFeather = 0.3f;
    tool.m_rWandTolerance = 0.9f;
    tool.m_fWandSoftEdge = 0;
    tool.m_fWandActiveLayerOnly = 1;
    gCMemFile wand;
    tool.SaveLocalToolData(wand);
    Save("selection_data", "wand-intersect", BytesOf(wand));
    tool.m_nShape = CSelectionTool::kPolygon;
    gCMemFile block;
    tool.SaveToolData(block);
    Save("selection_data", "tool-block-polygon", BytesOf(block));
}

// The local data of the crayon, eraser, paint tube and paint roller, each
// with its defaults and with other settings.
void BrushData()
{
    const auto save = [](CToolBase& brush, const char* name) { Save("brush_data", name, LocalDataOf(brush)); };
    CCrayonNew crayon;
    save(crayon, "crayon-defaults");
    crayon.m_fChalkMode = 1;
    crayon.m_rNoiseAmount = 0.7f;
    save(crayon, "crayon-chalk-textured");
    CEraserNew eraser;
    save(eraser, "eraser-defaults");
    CTubeNew tube;
    tube.m_rShine = 0.2f;
    save(tube, "tube-dull");
    CPaintRoller roller;
    roller.m_rThinning = 0.9f;
    roller.m_rPaintLoad = 0.1f;
    save(roller, "roller-thin");
}

// The tools that never paint: the colour sampler's and the move tool's
// tool data blocks with their defaults and with other settings, and their
// bare local blocks.
void ViewToolData()
{
    const auto both = [](CToolBase& tool, const char* name) {
        gCMemFile whole;
        tool.SaveToolData(whole);
        Save("view_tool_data", (std::string(name) + "-block").c_str(), BytesOf(whole));
        gCMemFile local;
        tool.SaveLocalToolData(local);
        Save("view_tool_data", (std::string(name) + "-local").c_str(), BytesOf(local));
    };
    CSampleTool sampler;
    both(sampler, "sampler-defaults");
    sampler.m_fActiveLayerOnly = 1;
    sampler.m_fSampleLit = 0;
    sampler.m_fTakeMetal = 0;
    sampler.SetToolSize(1.0f);
    both(sampler, "sampler-changed");
    CMoveTool move;
    both(move, "move-defaults");
    move.m_nTransformMode = 2;
    both(move, "move-perspective");
}

// The fill tool's tool data blocks and bare local blocks: its defaults, the
// drag modes with border mode and a large gap, and one carrying the gradient.
void FillToolData()
{
    const auto both = [](CFillTool& tool, const char* name) {
        gCMemFile whole;
        tool.SaveToolData(whole);
        Save("fill_tool_data", (std::string(name) + "-block").c_str(), BytesOf(whole));
        gCMemFile local;
        tool.SaveLocalToolData(local);
        Save("fill_tool_data", (std::string(name) + "-local").c_str(), BytesOf(local));
    };
    CFillTool tool;
    both(tool, "defaults");
    tool.m_nFillMode = CFillTool::kModeTexture;
    tool.m_nGradientType = 3;
    tool.m_fFillToBorder = 1;
    tool.m_nBorderColour = CPixel(0x80204060u);
    tool.m_nGapSize = 30;
    both(tool, "texture-border");
    tool.m_nFillMode = CFillTool::kModeGradient;
    tool.m_fGradientUsed = 1;
    both(tool, "gradient");
}

// The text tool's local records: its defaults, and other settings with a
// font name longer than the stored field.
void TextToolData()
{
    CTextTool tool;
    gCMemFile defaults;
    tool.SaveLocalToolData(defaults);
    Save("text_tool_data", "defaults", BytesOf(defaults));
    tool.SetFontList({{Text(std::string(300, 'F').c_str()), -1}});
    tool.SetToolProperty(CTextTool::kPropFont, 0);
    for (int id : {CTextTool::kPropBold, CTextTool::kPropItalic, CTextTool::kPropUnderline})
        tool.SetToolProperty(id, 1);
    tool.SetToolProperty(CTextTool::kPropSize, 300);
    tool.SetToolProperty(CTextTool::kPropAlignment, 2);
    gCMemFile changed;
    tool.SaveLocalToolData(changed);
    Save("text_tool_data", "long-name-bold", BytesOf(changed));
    gCMemFile block;
    tool.SaveToolData(block);
    Save("text_tool_data", "tool-data-block", BytesOf(block));
}

// The base paper record: with texture and coloured paper, and the bare settings.
void BasePaper()
{
    gCImageCodec::Install(&gCImageIO::Codec());
    CBasePaper paper;
    paper.m_PresetName = Text("Rough");
    paper.m_PaperOffset = {3, 4};
    CImage8 grain(6, 5);
    paper.SetPaperTexture(&grain);
    CImage colour(7, 3);
    CColouredPaperInfo info;
    info.m_pImage = &colour;
    info.m_rScale = 0.2f;
    paper.ColourPaperBitmapInfo(&info, 1, 1);
    gCMemFile full;
    paper.SaveBasePaperInfo(full, 1);
    Save("base_paper", "with-images", BytesOf(full));
    gCMemFile bare;
    paper.SaveBasePaperInfo(bare, 0);
    Save("base_paper", "settings", BytesOf(bare));
}

// A document's drawing aids: a named guide set with lines live and stored,
// a grid and a perspective.
void DrawingAids()
{
    CDocument document(nullptr);
    document.Initialize();
    CDrawingAidSet& guides = document.Live(CDrawingAidSet::kGuides);
    guides.SetName(Text("Thirds"));
    guides.AddLine(1, 200);
    guides.AddLine(0, 266);
    SDrawingAidSetRecord stored;
    stored.sName = Text("Stored");
    document.ProcessData(int(0xFF001208), &stored, sizeof stored, 1);
    gCMemFile all;
    document.SaveGridsAndGuides(all);
    Save("drawing_aids", "live-and-stored", BytesOf(all));
    gCMemFile one;
    guides.Save(one);
    Save("drawing_aids", "guides", BytesOf(one));
}

// Drawing aids as chat assets: the kind's byte, then what a painting sends.
void AidAssets()
{
    CDocument document(nullptr);
    document.Initialize();
    document.Info().m_nWidth = 64;
    document.Info().m_nHeight = 48;
    document.CreateProject();
    document.Symmetry().SetSymmetryType(CPaintSymmetryManager::kRotate);
    document.Symmetry().SetSegmentCount(6);
    document.Symmetry().SetUseSymmetry(1);
    document.Live(CDrawingAidSet::kGrid).SetVisible(1);
    document.Live(CDrawingAidSet::kGuides).AddLine(1, 20);
    document.Live(CDrawingAidSet::kGuides).AddLine(0, 30);
    const struct {
        const char* name;
        uint32_t kind;
    } kKinds[] = {{"symmetry", CCollabAsset::kSymmetry}, {"grid", CCollabAsset::kGrid}, {"guides", CCollabAsset::kGuides}};
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        gCMemFile bytes;
        document.WriteAidAsset(kKinds[i].kind, bytes);
        Save("aid_assets", kKinds[i].name, Bytes(1, char(i)) + BytesOf(bytes));
    }
}

// Perspective sets: each default perspective with a construction line
// and an extent, as the set's block.
void PerspectiveSets()
{
    for (int32_t kind = 0; kind < 4; ++kind) {
        CPerspectiveSet perspective;
        perspective.CreateDefaultPerspective(kind, {800, 600});
        if (!perspective.m_aPoints.empty() && !perspective.m_aPoints[0].aWalls.empty()) {
            auto& wall = perspective.m_aPoints[0].aWalls[0];
            wall.aLong.push_back(0.25f);
            wall.aShort.push_back(1.5f);
            wall.rExtent = 0.5f;
            wall.nSecondVP = kind == 1 ? 1 : -1;
            perspective.m_nActiveVP = perspective.m_nActiveWall = 0;
        }
        CDrawingAidSet set(CDrawingAidSet::kPerspective);
        set.SetVisible(1);
        perspective.Write(set);
        gCMemFile bytes;
        set.Save(bytes);
        Save("perspective_set", ("kind-" + std::to_string(kind)).c_str(), BytesOf(bytes));
    }
}

// Sticker sheets with and without their header, a sheet of a grid without
// positions, and a painting's sheet block with a layer's placed stickers
// that name its sheet.
void StickerRecords()
{
    CStickerSheet sheet;
    for (int i = 0; i < 2; ++i) {
        auto* colour = new CImage(6 + i, 5);
        CImNav nav(colour);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 6 + i; ++x)
                nav.Row(y)[x] = CPixel(uint32_t(0x80 + x * 16) << 24 | uint32_t(y * 40) << 8 | uint32_t(i * 200));
        nav.Unlock();
        (void)sheet.SetImage(i, CSticker::kBaseColour, colour);
        sheet.Sticker(i)->SetPosition(gCRPoint{0.25f + 0.5f * float(i), 0.5f});
    }
    auto* gloss = new CImage8(3, 3);
    gloss->Zero();
    (void)sheet.SetImage(1, CSticker::kUpperGloss, gloss);
    sheet.SetSize(gCPoint{14, 5});
    sheet.SetLargestSticker(gCPoint{7, 5});
    for (int fHeader : {1, 0}) {
        gCMemFile file;
        (void)sheet.SaveData(file, fHeader);
        Save("sticker_sheet", fHeader ? "with-header" : "without-header", BytesOf(file));
    }
    CStickerManager manager;
    manager.SetFolders("", "");
    CDocument document(nullptr);
    (void)document.AddStickerSheetToDocumentPool(&sheet);
    gCMemFile pool;
    (void)manager.WriteBlock(pool, document);
    CStickerLayer layer;
    (void)layer.SetSize(64, 48);
    CStickerLayer::Param param;
    param.m_pSheet = &sheet;
    param.m_ptOrigin = gCRPoint{20, 20};
    param.m_rSize = 30;
    gCRect changed;
    (void)layer.AddStickerInstance(param, changed, 0);
    param.m_nStickerIndex = 1;
    param.m_rAngle = 0.2f;
    (void)layer.AddStickerInstance(param, changed, 0);
    gCMemFile stickers;
    (void)layer.SaveExtraLayerData(stickers, nullptr);
    const Bytes sheets = BytesOf(pool).substr(12);
    const uint32_t n = uint32_t(sheets.size());
    Save("sticker_layer", "sheets-and-stickers",
         Bytes(reinterpret_cast<const char*>(&n), 4) + sheets + BytesOf(stickers).substr(12));
    Save("sticker_layer", "stickers-alone", Bytes(4, '\0') + BytesOf(stickers).substr(12));
    document.ClearStickerSheetArray(0);
}

// Announcements of assets: a named picture with a colour preview, one with
// a grey preview, and one with neither name nor preview.
void AssetAnnouncements()
{
    CCollabAssetAnnouncement picture;
    picture.nTransferID = 7;
    picture.nKind = CCollabAsset::kImage;
    picture.nWidth = 64;
    picture.nHeight = 16;
    picture.sName = TextOf(u"Sunset.png");
    CImage red;
    if (red.Create(64, 16) == kErrNone) {
        CImNav nav(&red);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(0x80FF0000);
    }
    if (picture.SetColourPreview(red) == kErrNone) {
        const std::vector<uint8_t> bytes = picture.Write();
        Save("asset_preview", "colour", Bytes(bytes.begin(), bytes.end()));
    }
    CCollabAssetAnnouncement grey;
    grey.nTransferID = 8;
    grey.nKind = CCollabAsset::kSelection;
    grey.nWidth = grey.nHeight = 4;
    grey.nPreviewWidth = grey.nPreviewHeight = 4;
    grey.nBytesPerPixel = 1;
    grey.aPixels.assign(16, 0x80);
    const std::vector<uint8_t> greyBytes = grey.Write();
    Save("asset_preview", "grey", Bytes(greyBytes.begin(), greyBytes.end()));
    CCollabAssetAnnouncement bare;
    bare.nKind = CCollabAsset::kGeneral;
    const std::vector<uint8_t> bareBytes = bare.Write();
    Save("asset_preview", "bare", Bytes(bareBytes.begin(), bareBytes.end()));
}

} // namespace

// Painting files from the painting writer: paint, a group, a text layer
// with its flattened copy, the base paper and the canvas settings; the
// same painting as a file of an older release (its paper kept in the
// layers) and with the zero bytes a stream may carry in its head.
void PaintingFiles()
{
    gCImageCodec::Install(&gCImageIO::Codec());
    CCanvas canvas;
    canvas.SetType(CCanvas::kScratch);
    CProjectInfo info;
    info.m_nWidth = 64;
    info.m_nHeight = 50;
    canvas.CreateProject(&info);
    CLayerManager& layers = canvas.LayerManager();
    auto* paint = dynamic_cast<CLayer*>(layers.Layer(0));
    CPaintCellNav nav(&paint->m_Cells, nullptr);
    for (int32_t x = 0; x < 64; x += 3) {
        const CPaintCell cell{0xFF336699u, uint16_t(x * 9), 1, 40};
        nav.SetRandomCell(x, x % 50, &cell);
    }
    layers.AddLayerNoUndo(1, CLayerBase::kGroupEnd);
    layers.AddLayerNoUndo(2, CLayerBase::kText);
    layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen);
    layers.Layer(2)->m_sName = Text("Title");
    layers.SetActiveLayer(2);
    gCMemFile file;
    CPV3ProjectIO::SaveProject(&canvas, &info, 0, file, CPV3ProjectIO::kSaveNoPreview, 0);
    const Bytes painting = BytesOf(file);
    Save("ptg_project", "layers.ptg", painting);
    Save("ptg", "painting.ptg", painting);
    Bytes older = painting;
    older[44] = 2;
    Save("ptg_project", "older-release.ptg", older);
    Bytes zeros = painting;
    zeros.insert(42, 1, '\0');
    zeros.insert(31, 1, '\0');
    Save("ptg_project", "zero-bytes-in-head.ptg", zeros);
    // Opened and saved: a painting with guides and blocks no reader takes,
    // one before the layers and two after them.
    CDrawingAidSet guides(CDrawingAidSet::kGuides);
    guides.AddLine(1, 20);
    gCMemFile aids;
    guides.Save(aids);
    const auto block = [](uint32_t tag, const Bytes& payload) {
        const int64_t length = int64_t(payload.size());
        return Bytes(reinterpret_cast<const char*>(&tag), 4) + Bytes(reinterpret_cast<const char*>(&length), 8) +
               payload;
    };
    int64_t headLength = 0;
    std::memcpy(&headLength, painting.data() + 50, sizeof headLength);
    const size_t firstLayer = 46 + 12 + size_t(headLength);
    Bytes kept = painting;
    kept.insert(firstLayer, block(0xFF003B80, "sheets"));
    kept += BytesOf(aids) + block(0xFF004300, Bytes(20, '\1')) + block(0xFF00ABCD, Bytes());
    Save("ptg_open", "kept-blocks.ptg", kept);
    Save("ptg_open", "layers.ptg", painting);
}

// The scrap panel's canvas block: its declared length, then the painting
// of a scratch canvas with a few cells of paint.
void ScrapPictures()
{
    CScrapDocumentSupport support;
    CScrapCanvas::SetSupport(&support);
    CScrapReference panel;
    if (panel.PrepareForShow(0, 0, 0) == 0) {
        auto* paint = dynamic_cast<CLayer*>(panel.ScratchCanvas()->LayerManager().ActiveLayer());
        CPaintCellNav nav(&paint->m_Cells, nullptr);
        for (int32_t x = 0; x < 400; x += 7) {
            const CPaintCell cell{0xFF996633u, uint16_t(x * 5), 1, 30};
            nav.SetRandomCell(x, (x * 3) % 400, &cell);
        }
        nav.Unlock();
        gCMemFile file;
        if (panel.PersistReferenceSource(file) == 0) {
            const Bytes block = BytesOf(file);
            // The block's tag goes; its length stays in front of the painting.
            Save("scrap_picture", "scrap.block", block.substr(4));
            // A scrap window's whole block, with that canvas in place of a picture.
            CRefBlock window;
            window.nKind = CRefBlock::kKindScrap;
            window.pOwn = std::make_unique<gCMemFile>();
            gCMemFile saved;
            if (window.pOwn->Copy(file) == 0 && window.Write(saved, CRefBlock::kTagScrapHeader, 9) == 0)
                Save("reference_block", "scrap-canvas", BytesOf(saved));
        }
    }
    CScrapCanvas::SetSupport(nullptr);
}

// Older painting files: their two head lines and version, a document head
// as the painting writer writes it, the blocks of the older release and
// cell and tracing images from the image writers.
void OlderPaintingFiles()
{
    gCImageCodec::Install(&gCImageIO::Codec());
    const auto block = [](uint32_t tag, const Bytes& payload) {
        const int64_t length = int64_t(payload.size());
        return Bytes(reinterpret_cast<const char*>(&tag), 4) + Bytes(reinterpret_cast<const char*>(&length), 8) +
               payload;
    };
    const auto value = [&](uint32_t tag, auto v) { return block(tag, Bytes(reinterpret_cast<const char*>(&v), sizeof v)); };
    const auto png = [](uint32_t pixel) {
        CImage image(64, 50);
        CImNav nav(&image);
        nav.Fill(CPixel(0));
        for (int32_t x = 0; x < 64; x += 5)
            nav.Row(x % 50)[x] = CPixel(pixel);
        nav.Unlock();
        gCMemFile file;
        gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams);
        return BytesOf(file);
    };
    const int32_t size[2] = {64, 50};
    const Bytes head = "Corvane Studio Project file. \r\nPictova\r\n" + Bytes("\x01\0\0\0", 4);
    const Bytes document = block(CPV3ProjectIO::kTagDocumentHead,
                                 Bytes("x\0\0\0", 4) + Bytes(reinterpret_cast<const char*>(size), sizeof size));
    const Bytes blocks = value(0xFF003003, int32_t(0x336699)) + value(0xFF003004, int32_t(3)) +
                         value(0xFF003005, int32_t(2500)) + value(0xFF003006, int32_t(7)) +
                         value(0xFF003007, int32_t(0xEEDDCC)) + value(0xFF003008, 0.4f) + value(0xFF003009, 0.3f) +
                         value(0xFF00300A, 0.2f) + block(0xFF00300B, png(0xFF2060A0u)) +
                         block(0xFF00300C, png(0xFF00012Cu)) + block(0xFF00300D, png(0x80FFFFFFu)) +
                         value(0xFF00300F, int32_t(1)) + block(0xFF003011, png(0xFF808080u));
    Save("older_ptg", "older.ptg", head + document + blocks);
    Bytes other = head + document + value(0xFF003007, int32_t(0x102030));
    other.replace(other.find("Pictova"), 7, "Hueframe  ");
    Save("older_ptg", "other-maker.ptg", other);
}

// Layered PSD files of the painting export, with and without the paper
// record, one holding a group and a text layer with its kept text block.
void PsdLayerFiles()
{
    CCanvas canvas;
    canvas.SetType(CCanvas::kScratch);
    CProjectInfo info;
    info.m_nWidth = 52;
    info.m_nHeight = 50;
    canvas.CreateProject(&info);
    CLayerManager& layers = canvas.LayerManager();
    CPaintCellNav nav(&dynamic_cast<CLayer*>(layers.Layer(0))->m_Cells, nullptr);
    for (int32_t x = 0; x < 52; x += 5) {
        const CPaintCell cell{0x80336699u + uint32_t(x), 0, 0, 0};
        nav.SetRandomCell(x, x % 50, &cell);
    }
    gCMemFile paper;
    CPV2PSDIO::WriteImage(paper, canvas, info);
    Save("psd_layers", "paper.psd", BytesOf(paper));
    layers.AddLayerNoUndo(1, CLayerBase::kGroupEnd);
    layers.AddLayerNoUndo(2, CLayerBase::kText);
    layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen);
    auto* text = dynamic_cast<CLayer*>(layers.Layer(2));
    text->m_pPSText = std::make_shared<CLayerPSText>();
    text->m_pPSText->m_pData = std::make_unique<gCPsdIO::CTextLayerData>();
    text->m_pPSText->m_pData->m_Text = StyledText();
    layers.m_rPaperOpacity = 0;
    gCMemFile group;
    CPV2PSDIO::WriteImage(group, canvas, info);
    Save("psd_layers", "group-and-text.psd", BytesOf(group));
}

// The records that the layer operations write on the user's behalf:
// merges and a copied group, for the undo_records target to undo and redo.
void LayerOperationRecords()
{
    CCanvas canvas;
    CHFMUndoManager undo;
    if (!NewUndoPainting(canvas, undo))
        return;
    canvas.SetUndo(&undo);
    CLayerManager& layers = canvas.LayerManager();
    (void)layers.AddLayerNoUndo(1, CLayerBase::kPaint);
    (void)layers.AddLayerNoUndo(2, CLayerBase::kGroupEnd);
    (void)layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen);
    (void)layers.AddLayerNoUndo(3, CLayerBase::kPaint);
    for (int32_t i : {0, 1, 3}) {
        CPaintCellNav nav(&dynamic_cast<CLayer*>(layers.Layer(i))->m_Cells, nullptr);
        const CPaintCell cell{0xC0336699u + uint32_t(i), uint16_t(40 * i), 1, 4};
        for (int32_t x = 0; x < 40; x += 3)
            nav.SetRandomCell(x, (x + 7 * i) % 40, &cell);
    }
    SLayerProp group{4, 5};
    layers.CopyLayer(&group, 1);
    layers.MergeGroup(7, 1);
    SLayerProp down{1, 0};
    (void)layers.MergeLayer(&down, 1);
    (void)layers.MergeVisible(2, 1);
    layers.FlattenDocument(1);
    Save("undo_records", "layer-operations", RecordRun(undo, layers));
}

// Stored selections: grey images of masking bytes, smaller and larger than
// the canvas the target reads them into.
void StoredSelections()
{
    Save("stored_selection", "grey-9x4.png", ImageFile("png", 9, 4, true));
    Save("stored_selection", "grey-40x20.png", ImageFile("png", 40, 20, true));
    Save("stored_selection", "colour-12x5.png", Png(12, 5));
}

// The fill's current gradient and texture payloads, behind their selector
// bytes, and a texture image file.
void FillSources()
{
    CFillGradient gradient;
    const CFillGradient::SStop stops[] = {{0, 1, 0, 0, 1}, {0.4f, 0, 1, 0, 0.5f}, {1, 0, 0, 1, 0}};
    gradient.SetStops(stops, 3);
    gradient.SetSmoothing(0.5f);
    gCMemFile gradientPayload;
    gradient.Save(gradientPayload);
    Save("fill_sources", "gradient", Bytes(1, '\0') + BytesOf(gradientPayload));
    CFillTexture texture;
    const Bytes image = Png(12, 5);
    gCMemFile imageFile;
    imageFile.WriteBlock(image.data(), int64_t(image.size()));
    imageFile.Rewind();
    if (texture.SetImageFile(imageFile) == 0) {
        gCMemFile texturePayload;
        texture.Save(texturePayload);
        Save("fill_sources", "texture", Bytes(1, '\1') + BytesOf(texturePayload));
    }
    Save("fill_sources", "texture-file-scaled-by-drag", Bytes(1, '\2') + image);
}

// Gradient files, a gradient block and a gradient set, written by the
// gradient's own writers.
void GradientFiles()
{
    using CPVGradient = CGradientManager::CPVGradient;
    CPVGradient gradient;
    gradient.m_Name = u"Dawn";
    gradient.m_rSmooth = 0.6f;
    for (int i = 0; i < 3; ++i) {
        CGradientManager::CPVGradientPoint colour;
        colour.m_rPosition = 0.4f * float(i);
        colour.m_rMidpoint = 0.3f + 0.2f * float(i);
        colour.m_nColourType = i;
        colour.m_aColour[0] = 0.5f, colour.m_aColour[2] = 1;
        gradient.m_aColourPoints.AddKey(colour);
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = 0.5f * float(i);
        alpha.m_rOpacity = 1 - 0.4f * float(i);
        gradient.m_aAlphaPoints.AddKey(alpha);
    }
    gCMemFile file, block, set;
    gradient.ExportToPVGrad(&file);
    Save("gradient_file", "dawn.pvgrad", BytesOf(file));
    gradient.SaveGradient(block);
    Save("gradient_file", "dawn-block", BytesOf(block));
    CGradientManager manager;
    gCArray<CPVGradient> gradients;
    gradients.Add(gradient);
    gradients.Add(CPVGradient());
    manager.SetLocalGradient(gradients, 0);
    manager.SaveGradients(set, CGradientManager::kLocal);
    Save("gradient_file", "set", BytesOf(set).substr(12));
}

// Swatch files with names, without them, and a block of one swatch.
void SwatchFiles()
{
    fuzz::EnsureSwatchHeader();
    CPV3SwatchManager::SwatchSet swatches;
    const uint32_t colours[] = {0xFFFF0000, 0x8000FF00, 0x00FFFFFF, 0xFF123456};
    for (uint32_t colour : colours) {
        CPV3SwatchInfo swatch(0, -1);
        swatch.m_Colour = CPixel(colour);
        swatches.Add(swatch);
    }
    swatches[0].m_Name.CopyString("Red");
    gCMemFile file, block;
    CPV3SwatchManager::WriteSwatchFile(file, swatches);
    Save("swatch_file", "four.pvsw", BytesOf(file));
    swatches.RemoveAt(1, 3);
    CPV3SwatchManager::WriteSwatchBlock(block, swatches);
    Save("swatch_file", "one-block", BytesOf(block).substr(12));
}

// A size preset in inches and one in pixels.
void SizePresets()
{
    fuzz::EnsureSizePresetHeader();
    CPV3SizePreset preset;
    preset.m_rWidth = 8.5f, preset.m_rHeight = 11, preset.m_rResolution = 300, preset.m_nUnits = 1;
    gCMemFile inches, pixels;
    preset.WritePreset(inches);
    Save("size_preset", "letter", BytesOf(inches));
    preset.m_rWidth = 1024, preset.m_rHeight = 768, preset.m_nUnits = 0, preset.m_nSizingType = 3;
    preset.WritePreset(pixels);
    Save("size_preset", "pixels", BytesOf(pixels));
}

// '8BGR' files of both layouts, written field by field as the format lays
// them out (big-endian).
void PhotoshopGradients()
{
    struct BE {
        Bytes b;
        BE& u8(unsigned v) { b.push_back(char(v)); return *this; }
        BE& u16(unsigned v) { return u8(v >> 8).u8(v & 0xFF); }
        BE& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
        BE& code(const char* c) { b.append(c, 4); return *this; }
        BE& dbl(double d)
        {
            uint64_t v;
            std::memcpy(&v, &d, 8);
            return u32(uint32_t(v >> 32)).u32(uint32_t(v));
        }
        BE& uni(const char* s) { u32(uint32_t(std::strlen(s))); while (*s) u16(uint8_t(*s++)); return *this; }
        BE& key(const char* c) { return u32(0).code(c); }
        BE& item(const char* k, const char* t) { return key(k).code(t); }
        BE& object(const char* cls, uint32_t n) { return uni("").key(cls).u32(n); }
    };
    BE v3;
    v3.code("8BGR").u16(3).u16(1).u8(4).code("Rust");
    v3.u16(2).u32(0).u32(50).u16(0).u16(65535).u16(0).u16(0).u16(0).u16(0);
    v3.u32(4096).u32(25).u16(2).u16(0).u16(65535).u16(65535).u16(65535).u16(1);
    v3.u16(1).u32(2048).u32(50).u16(128).u32(0).u16(0);
    Save("ps_gradient", "v3", v3.b);
    BE v5;
    v5.code("8BGR").u16(5).u32(16).uni("").key("null").u32(1).item("GrdL", "VlLs").u32(2);
    for (int i = 0; i < 2; ++i) {
        v5.code("Objc").object("Grdn", 1).key("Grad").code("Objc").object("Grdn", 5);
        v5.item("Nm  ", "TEXT").uni(i ? "Noise" : "Steel");
        v5.item("GrdF", "enum").key("GrdF").key(i ? "ClNs" : "CstS").item("Intr", "doub").dbl(4096);
        v5.item("Clrs", "VlLs").u32(2);
        v5.code("Objc").object("Clrt", 4).item("Clr ", "Objc").object("HSBC", 3);
        v5.item("H   ", "UntF").code("#Ang").dbl(120).item("Strt", "doub").dbl(50).item("Brgh", "doub").dbl(80);
        v5.item("Type", "enum").key("Clry").key("UsrS").item("Lctn", "long").u32(0).item("Mdpn", "long").u32(50);
        v5.code("Objc").object("Clrt", 3).item("Clr ", "Objc").object("CMYC", 4);
        v5.item("Cyn ", "doub").dbl(10).item("Mgnt", "doub").dbl(20).item("Ylw ", "doub").dbl(30);
        v5.item("Blck", "doub").dbl(0).item("Lctn", "long").u32(4096).item("Mdpn", "long").u32(50);
        v5.item("Trns", "VlLs").u32(1).code("Objc").object("TrnS", 3).item("Opct", "UntF").code("#Prc").dbl(75);
        v5.item("Lctn", "long").u32(1024).item("Mdpn", "long").u32(50);
    }
    Save("ps_gradient", "v5", v5.b);
}

// Brush files of versions 1, 2 and 6, written field by field as the format
// lays them out (big-endian): computed and sampled tips, raw and run-length.
void PhotoshopBrushes()
{
    struct BE {
        Bytes b;
        BE& u8(unsigned v) { b.push_back(char(v)); return *this; }
        BE& u16(unsigned v) { return u8(v >> 8 & 0xFF).u8(v & 0xFF); }
        BE& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
        BE& code(const char* c) { b.append(c, 4); return *this; }
        BE& zeros(size_t n) { b.append(n, '\0'); return *this; }
        BE& sized(const BE& body) { return u32(uint32_t(body.b.size())).append(body); }
        BE& append(const BE& body) { b += body.b; return *this; }
        BE& bounds(uint32_t w, uint32_t h) { return u32(0).u32(0).u32(h).u32(w); }
    };
    BE computed;
    computed.zeros(4).u16(25).u16(12).u16(60).u16(30).u16(50);
    BE raw;
    raw.zeros(4).u16(10).zeros(9).bounds(3, 2).u16(8).u8(0).u8(0).u8(128).u8(255).u8(64).u8(32).u8(16);
    BE v1;
    v1.u16(1).u16(2).u16(1).sized(computed).u16(2).sized(raw);
    Save("ps_brush", "v1", v1.b);
    BE named;
    named.zeros(4).u16(30).u32(4).u16('L').u16('e').u16('a').u16('f');
    named.zeros(9).bounds(4, 2).u16(8).u8(1).u16(4).u16(3).u8(1).u8(9).u8(255).u8(200).u8(128).u8(253).u8(7);
    BE v2;
    v2.u16(2).u16(1).u16(2).sized(named);
    Save("ps_brush", "v2", v2.b);
    BE item;
    item.u8(3).code("abc").b.pop_back();
    item.zeros(10).bounds(3, 3).u16(8).u8(0).zeros(9);
    item.zeros((4 - item.b.size() % 4) % 4);
    BE samp;
    samp.u32(uint32_t(item.b.size())).append(item).u32(uint32_t(item.b.size())).append(item);
    BE v6;
    v6.u16(6).u16(1).code("8BIM").code("desc").u32(4).zeros(4).code("8BIM").code("samp").sized(samp);
    Save("ps_brush", "v6", v6.b);
}

// Fill texture records: named with an image, and without either.
void FillTextures()
{
    const Bytes image = Png(12, 5);
    gCMemFile record, empty;
    gCString name;
    name = u"Burlap";
    WriteChildText(record, CTextureFillManager::kTagName, name);
    WriteChildRecord(record, CTextureFillManager::kTagImage, image.data(), int64_t(image.size()));
    Save("fill_texture", "named", BytesOf(record));
    WriteChildText(empty, CTextureFillManager::kTagName, gCString());
    Save("fill_texture", "empty", BytesOf(empty));
}

// Filter plug-in pixel requests: the filtered layer read whole and written
// in 16-bit grey, the composite read scaled and partly outside, the mask,
// and another layer sampled.
void FilterBridgeRequests()
{
    using R = fuzz::SFilterBridgeRequest;
    const struct {
        const char* name;
        R request;
    } seeds[] = {
        {"layer-read", R{40, 30, 4, 1, 160, 2, 0, 3, 0, 0, 0, 40, 30, 0, 0, 0}},
        {"layer-write-grey16", R{10, 10, 2, 2, 40, 1, 0, 0, 0, 5, 5, 15, 15, 0, 0, 1}},
        {"composite-scaled", R{8, 6, 3, 1, 24, 2, 0, 2, 0, -10, -5, 50, 35, 0, 9, 0}},
        {"mask-16", R{20, 10, 1, 2, 40, 1, 0, 0, 0, 0, 0, 20, 10, 3, 0, 0}},
        {"other-layer-sampled", R{16, 12, 4, 2, 128, 3, 0, 3, 1, 0, 0, 40, 30, 0, 1, 0}},
    };
    for (const auto& seed : seeds) {
        const R& r = seed.request;
        Save("filter_bridge_geometry", seed.name,
             fuzz::FilterBridgeInput(r, size_t(r.rowBytes) * size_t(r.height), 0x5A));
    }
}

// A canvas preset with its grain and pattern, and one without images.
void CanvasPresets()
{
    fuzz::EnsureCanvasPresetHeader();
    CImage8 grain(6, 5);
    CImage pattern(4, 3);
    CColouredPaperInfo paper;
    paper.m_pImage = &pattern;
    CCanvasInfo info;
    info.m_pPaperTexture = &grain;
    info.m_pColouredPaper = &paper;
    info.m_sPresetPath.CopyString("/presets/Basic/Rough.pvcp");
    gCMemFile full;
    CPV3CanvasPreset::WritePersistencyData(&full, &info, &paper);
    Save("canvas_preset", "with-images", BytesOf(full));
    CCanvasInfo bare;
    CColouredPaperInfo barePaper;
    gCMemFile settings;
    CPV3CanvasPreset::WritePersistencyData(&settings, &bare, &barePaper);
    Save("canvas_preset", "settings", BytesOf(settings));
}

// Tool presets as the preset writer makes them: an oil brush with an icon
// and its colour, a pen without either; and the preset manager's block of
// last categories and presets.
void ToolPresets()
{
    COilPaintNew oil;
    oil.SetToolSize(0.2f);
    CImage icon(12, 12);
    CPV3ToolPreset withIcon;
    withIcon.SetIcon(&icon);
    withIcon.m_fIncludeColour = 1;
    gCMemFile full;
    withIcon.WritePreset(&full, &oil);
    Save("tool_preset", "oil-icon-colour", BytesOf(full));
    CPenNew pen;
    CPV3ToolPreset plain;
    gCMemFile bare;
    plain.WritePreset(&bare, &pen);
    Save("tool_preset", "pen", BytesOf(bare));
    gCMemFile records;
    gCString record;
    record.CopyString("-1293967242|Oils|/presets/Oil Brush/Oils/Thick.pvtp");
    gCPersistencyUtils::WritePersistencyData(&records, 0, record);
    record.CopyString("-1293967241|Inks");
    gCPersistencyUtils::WritePersistencyData(&records, 0, record);
    Save("tool_preset_state", "two-tools", BytesOf(records));
}

// A resource collection's block without its own header: favourites with the
// last category and item, and the last choice alone.
int AcceptAllResources(gCFile*, gCFRef*)
{
    return 1;
}

void CollectionStates(const fs::path& scratch)
{
    const fs::path category = scratch / "collection" / "Sketch";
    fs::create_directories(category);
    gCCmdTarget owner;
    gCFolderRef root(fuzz::PathText((scratch / "collection").string()));
    (void)root.SetReference(root.Reference());
    CPV3ResourceCollection collection;
    collection.SetRootIsCategory(0);
    collection.SetValidityProc(&AcceptAllResources);
    (void)collection.SetupCollection(0, &owner, &root, &root, 1, 1);
    for (const char* name : {"Chalk.png", "Charcoal.png"}) {
        std::ofstream((category / name).string()) << "x";
        const gCFRef file(fuzz::PathText((category / name).string()));
        (void)collection.AddFavourite(&file, 0);
    }
    (void)collection.RescanCollection();
    const int32_t sketch = collection.CategoryUIDByName(fuzz::PathText("Sketch"));
    (void)collection.UpdateSelectedItemData(sketch, 1);
    const auto payload = [&collection]() {
        gCMemFile block;
        (void)collection.WritePersistencyData(&block);
        const Bytes all = BytesOf(block);
        return all.size() > 12 ? all.substr(12) : Bytes();
    };
    Save("collection_state", "favourites-and-choice", payload());
    while (collection.Favourites().ObjectCount() > 0)
        (void)collection.Favourites().DeleteObjectByIndex(0);
    Save("collection_state", "choice-only", payload());
}

// Resource files as a sender packs them for a contact: a picker image, and
// a tool preset that carries its tool's command id.
void ResourceAssets(const fs::path& scratch)
{
    const struct {
        const char* pFile;
        const char* pSeed;
        uint32_t nKind;
        int64_t nCustomID;
    } assets[] = {{"Leaf.png", "picker", 0x7069636Bu, -1}, {"Wet.pvtp", "tool-preset", 0x746C7072u, 3001000054}};
    for (const auto& asset : assets) {
        const fs::path path = scratch / asset.pFile;
        std::ofstream(path.string(), std::ios::binary) << "the file's bytes";
        const gCFRef file(fuzz::PathText(path.string()));
        gCMemFile stream;
        (void)CPV3ResourceCollection::WriteResourceObjectToAssetStream(asset.nKind, &file, &stream, asset.nCustomID);
        Save("resource_asset", asset.pSeed, BytesOf(stream));
    }
}

// Resource packages as the package writer makes them (a preview, tool
// presets of a tool and a group named like its kind's folder), and the
// receipt that installing one leaves.
void ResourcePackages(const fs::path& scratch)
{
    fuzz::FreshPackageFolders();
    const fs::path sources = scratch / "package-sources";
    fs::create_directories(sources);
    for (const char* name : {"Soft.pvtp", "Hard.pvtp", "Star.png"})
        std::ofstream((sources / name).string(), std::ios::binary) << "the bytes of " << name;
    CPV3PackageFile package;
    package.m_sName = Text("Brushes");
    package.m_sAuthor = Text("A. Painter");
    package.m_sComment = Text("Two presets and a stencil");
    CImage preview(8, 6);
    package.SetPreview(&preview);
    package.GenerateID();
    auto presets = std::make_unique<CPV3PackageFileGroup>(kPackageToolPresets, Text("Sketching"), 3001000055);
    presets->AddFile(fuzz::PathText((sources / "Soft.pvtp").string()));
    presets->AddFile(fuzz::PathText((sources / "Hard.pvtp").string()));
    package.AddGroup(std::move(presets));
    auto stencils = std::make_unique<CPV3PackageFileGroup>(kPackageStencils, Text("Stencils"), -1);
    stencils->AddFile(fuzz::PathText((sources / "Star.png").string()));
    package.AddGroup(std::move(stencils));
    const fs::path file = scratch / "Brushes.pvpkg";
    package.WritePackageFile(gCFRef(fuzz::PathText(file.string())));
    std::ifstream in(file, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Save("resource_package", "presets-and-stencil", bytes);
    CPV3PackageFile read;
    if (read.ReadPackageFile(gCFRef(fuzz::PathText(file.string()))) != 0 || read.InstallPackageFile(nullptr, 1) != 0)
        return;
    gCFRef receipt;
    if (read.GetReceiptForPackageFile(&receipt, gCString()) != 0)
        return;
    std::ifstream written(receipt.FileReference().Utf8(), std::ios::binary);
    Save("package_receipt", "installed", Bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()));
}

// A package template as the creator writes it: a version, the package's
// texts, a tool-preset group with its files and a stencil group.
void PackageTemplates()
{
    CPV3PackageCreator creator;
    gCMemFile empty;
    creator.WriteTemplate(empty);
    Save("package_template", "empty", BytesOf(empty));
    gCMemFile full;
    gCPersistencyUtils::WritePersistencyData(&full, CPV3PackageCreator::kTemplateVersionTag,
                                             int(CPV3PackageCreator::kTemplateVersion));
    const struct {
        uint32_t tag;
        const char* text;
    } blocks[] = {{CPV3PackageCreator::kTemplateName, "Brushes"},
                  {CPV3PackageCreator::kTemplateAuthor, "A. Painter"},
                  {CPV3PackageCreator::kTemplateComment, "Two presets and a stencil"},
                  {CPV3PackageCreator::kTemplateGroup, "Sketching|2|4901"},
                  {CPV3PackageCreator::kTemplateFile, "/presets/Pencil/Sketching/Soft.pvtp"},
                  {CPV3PackageCreator::kTemplateFile, "/presets/Pencil/Sketching/Hard.pvtp"},
                  {CPV3PackageCreator::kTemplateGroup, "Shapes|3|-1"},
                  {CPV3PackageCreator::kTemplateFile, "/stencils/Shapes/Star.png"}};
    for (const auto& block : blocks)
        WriteChildText(full, block.tag, Text(block.text));
    Save("package_template", "groups", BytesOf(full));
}

// The hidden pods' block as the pod manager writes it, without the
// record's own header: one pod, and every pod the commands can hide.
void HiddenPodBlocks()
{
    const std::vector<std::vector<int32_t>> lists = {
        {CPV3PodManager::kStickerPod},
        {CPV3PodManager::kStencilPod, CPV3PodManager::kStickerPod, CPV3PodManager::kSettingsPod,
         CPV3PodManager::kPresetPod, CPV3PodManager::kLayerPod, CPV3PodManager::kTracePod, CPV3PodManager::kRefsPod,
         CPV3PodManager::kSwatchPod}};
    const char* names[] = {"one-pod", "all-pods"};
    for (size_t i = 0; i < lists.size(); ++i) {
        gCMemFile record;
        CPV3PodManager::WriteHiddenPods(&record, lists[i]);
        Save("hidden_pods", names[i], BytesOf(record).substr(12));
    }
}

// The interface's settings in both forms, written with a painting open,
// and a pens' settings file with another record before its pens.
void InterfaceSettings()
{
    fuzz::StartDocumentBackbone();
    ZER3AVAzoride ui(nullptr);
    for (int full : {1, 0}) {
        gCMemFile records;
        if (ui.WritePersistency(records, full) == kErrNone)
            Save("ui_settings", full ? "full" : "reduced", BytesOf(records));
    }
    CHFMBackbone backbone;
    uint64_t pen = 0x902;
    backbone.StylusIDChanged(&pen);
    gCMemFile file;
    gCPersistencyUtils::WritePersistencyData(&file, int(0xFF003F90), 1500);
    backbone.PersistStylusSettings(&file);
    Save("ui_settings", "pens-file", BytesOf(file));
}

// Fluid-flow records as undo keeps them: an identity field of the fuzzed
// painting's grid, a smaller swirled one, and one of a single node.
void FluidRecords()
{
    const auto record = [](int32_t w, int32_t h, float swirl) {
        CNavierStokesAdjustInfo info;
        info.m_nLayerIndex = 0;
        info.m_nMapWidth = w;
        info.m_nMapHeight = h;
        uint8_t params[CNavierStokesAdjustInfo::kParamBytes];
        info.PackParams(params);
        Bytes bytes(reinterpret_cast<const char*>(params), sizeof params);
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                const float u = w < 2 ? 0.0f : float(i) / float(w - 1), v = h < 2 ? 0.0f : float(j) / float(h - 1);
                const float node[2] = {u + swirl * (v - 0.5f), v - swirl * (u - 0.5f)};
                bytes.append(reinterpret_cast<const char*>(node), sizeof node);
            }
        return bytes;
    };
    Save("fluid_record", "identity", record(10, 10, 0.0f));
    Save("fluid_record", "swirl-small", record(4, 3, 0.2f));
    Save("fluid_record", "one-node", record(1, 1, 0.0f));
}

// Reference windows' blocks: a PNG source zoomed and panned, a JPEG source
// kept as its own bytes, and a block without a source.
// Tracing image definitions as toolbox files and chat assets keep them:
// with a PNG image, with a JPEG source's own bytes, and settings alone.
void TracingDefinitions()
{
    CTracingImageDef png;
    png.m_pImage = std::make_unique<CImage>(12, 5);
    Paint(*png.m_pImage);
    png.m_nFitMode = CTracingImageDef::kTiled;
    png.m_rScale = 1.5f;
    png.m_ptOffset = {7, -3};
    png.m_csName = Text("/home/painter/trace.png");
    gCMemFile pngDef;
    (void)png.PersistTracingDef(&pngDef, 1);
    Save("tracing_def", "png-tiled", BytesOf(pngDef));
    CTracingImageDef jpeg;
    const Bytes jpegFile = ImageFile("jpeg", 12, 5);
    jpeg.m_pOriginalFile = std::make_unique<gCMemFile>();
    (void)jpeg.m_pOriginalFile->WriteBlock(jpegFile.data(), (long long)jpegFile.size());
    gCMemFile jpegDef;
    (void)jpeg.PersistTracingDef(&jpegDef, 1);
    Save("tracing_def", "jpeg-bytes", BytesOf(jpegDef));
    gCMemFile settings;
    (void)png.PersistTracingDef(&settings, 0);
    Save("tracing_def", "settings-only", BytesOf(settings));
}

void ReferenceBlocks()
{
    CRefBlock png;
    png.pImage = std::make_unique<CImage>(12, 5);
    Paint(*png.pImage);
    png.rZoom = 2.5f;
    png.rptOffset = {3, 1};
    png.ptSize = {120, 50};
    gCMemFile pngBlock;
    (void)png.Write(pngBlock, CRefBlock::kTagHeader, 7);
    Save("reference_block", "png-zoomed", BytesOf(pngBlock));
    CRefBlock jpeg;
    const Bytes jpegFile = ImageFile("jpeg", 12, 5);
    jpeg.pJPEG = std::make_unique<gCMemFile>();
    (void)jpeg.pJPEG->WriteBlock(jpegFile.data(), (long long)jpegFile.size());
    gCMemFile jpegBlock;
    (void)jpeg.Write(jpegBlock, CRefBlock::kTagHeader, 8);
    Save("reference_block", "jpeg-bytes", BytesOf(jpegBlock));
    gCMemFile sourceless;
    long long payload = 0;
    (void)gCPersistencyUtils::BeginRecord(sourceless, int(CRefBlock::kTagHeader), payload);
    (void)gCPersistencyUtils::WritePersistencyData(&sourceless, int(CRefBlock::kTagZoom), 2.0f);
    (void)gCPersistencyUtils::EndRecord(sourceless, payload);
    Save("reference_block", "no-source", BytesOf(sourceless));
    // A view of the painting keeps no picture; an old source record is passed over.
    gCMemFile view;
    (void)gCPersistencyUtils::BeginRecord(view, int(CRefBlock::kTagViewHeader), payload);
    (void)gCPersistencyUtils::WritePersistencyData(&view, int(CRefBlock::kTagZoom), 1.5f);
    (void)gCPersistencyUtils::WritePersistencyBlock(&view, int(CRefBlock::kTagViewSource), "old", 3);
    (void)gCPersistencyUtils::EndRecord(view, payload);
    Save("reference_block", "view", BytesOf(view));
}

// Stencils' blocks: an image stencil with its mask, and a ruler.
void StencilBlocks()
{
    CFrisketWidget image;
    auto mask = std::make_unique<CImage8>(24, 16);
    {
        CImNav8 nav(mask.get());
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 24; ++x)
                nav.Row(y)[x] = uint8_t(x * 10 + y);
    }
    (void)image.SetImage(std::move(mask));
    (void)image.SetRotation(0.125f, 0, 0);
    gCMemFile imageBlock;
    (void)image.SaveData(imageBlock, 1);
    Save("stencil_block", "image-with-mask", BytesOf(imageBlock));
    CFrisketWidget ruler;
    (void)ruler.SetType(CFrisketWidget::kKindRuler);
    (void)ruler.SetMode(CFrisketWidget::kModeMaskAndGuide, 0);
    ruler.SetUnits(1, 3);
    gCMemFile rulerBlock;
    (void)ruler.SaveData(rulerBlock, 1);
    Save("stencil_block", "ruler", BytesOf(rulerBlock));
}

// The stored friends: a list file of two friends and a friend's record.
void ContactLists()
{
    CCollabContactList::Contacts contacts;
    for (const char* address : {"", "bob@example.org", "carol@example.net"}) {
        contacts.push_back(std::make_unique<CCollabContact>());
        contacts.back()->m_sAddress = address;
        contacts.back()->m_nSubscription = 8;
    }
    gCMemFile list, record;
    (void)CCollabContactList::WriteList(list, contacts, 1);
    Save("contact_list", "two-friends", BytesOf(list));
    contacts[1]->m_sName = TextOf(u"Bob ✓");
    (void)CCollabContactList::WriteContact(record, *contacts[1]);
    Save("contact_list", "friend-record", BytesOf(record));
}

// The stored log-in: a name alone (a file of an earlier run) and an
// account with its server and port.
void LoginFiles()
{
    gCMemFile bare, full;
    (void)CCollabLoginFile::Write(bare, SCollabAccount{TextOf(u"ada"), "", -1});
    Save("login_file", "name-only", BytesOf(bare));
    (void)CCollabLoginFile::Write(full, SCollabAccount{TextOf(u"ada@example.org"), "xmpp.example.org", 5223});
    Save("login_file", "name-server-port", BytesOf(full));
}

// A text line and an asset line of the chat, a friend's record holding
// both, and a colour asset as the backbone writes it.
void ChatFiles()
{
    CCollabContact::CChatEntry text(1700000000, TextOf(u"hi | there"), 0, CCollabContact::CChatEntry::kText);
    CCollabContact::CChatEntry asset(1700000000, TextOf(u"Sunset.jpg"), 1, CCollabContact::CChatEntry::kAsset);
    auto sent = std::make_unique<CCollabAsset>();
    sent->m_nType = CCollabAsset::kDocumentPreview;
    sent->m_nPreviewWidth = 120;
    sent->m_nPreviewHeight = 80;
    asset.SetChatAsset(std::move(sent));
    for (const CCollabContact::CChatEntry* entry : {&text, &asset}) {
        gCMemFile line;
        (void)entry->WriteLogEntry(line);
        Save("chat_log_line", entry == &text ? "text" : "asset", BytesOf(line));
    }
    CCollabContact bob;
    bob.m_sAddress = "bob@example.org";
    bob.m_sName = TextOf(u"Bob");
    bob.m_sDetails = TextOf(u"Paints at night.\r\nLikes blue.");
    bob.m_aHistory.push_back(std::move(text));
    bob.m_aHistory.push_back(std::move(asset));
    gCMemFile record;
    (void)CCollabContactList::WriteContact(record, bob);
    Save("contact_files", "friend-with-chat", BytesOf(record));
    gCMemFile colour;
    for (float value : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f})
        (void)colour.WriteReal(value);
    Save("collab_assets", "colour", BytesOf(colour));
}

// The fill's gradient and texture, fluid and warp vector maps, text layers,
// imported and exported layers and note lines, as their writers put them
// into a recording (with hand-written lines for the readers of other forms).
void FillAndTextEventFiles(const fs::path& scratch)
{
    CScriptManager recorder;
    if (recorder.StartRecording(1, 0) != 0)
        return;
    CGradientManager::CPVGradient gradient;
    gradient.m_Name = TextOf(u"Dusk \"50%\"");
    for (float at : {0.0f, 0.5f, 1.0f}) {
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = at;
        (void)gradient.m_aAlphaPoints.AddKey(alpha);
    }
    recorder.ScriptGradient(gradient);
    CTextureFillManager::CTexture texture;
    texture.m_Name = TextOf(u"Linen");
    recorder.ScriptFillTexture(texture);
    recorder.ScriptFillSpanInterrupted(120, 0.5f);
    CNavierStokesAdjustInfo fluid;
    fluid.m_nMapWidth = fluid.m_nMapHeight = 2;
    fluid.m_aMap.assign(2 * 2 * 8, 0x3F);
    recorder.ScriptNavierStokes(fluid);
    gCMemFile rtf;
    const std::u16string text = u"{\\rtf1\\ansi{\\fonttbl\\f0 DejaVu Sans;}\\f0 Hi \\{there\\} \\\\}";
    (void)rtf.WriteBlock(text.data(), int64_t(text.size() * 2 + 2));
    recorder.ScriptTextLayerAutoAdd(1);
    recorder.ScriptTextLayer(1, gCRPoint{5, -3}, 0.25f, rtf);
    recorder.RecordCommandEvent(recorder.CommandPreamble() +
                                u"\tCommandID: WarpVector\tIdx: -1\tMove: 0.5\tVectorMapSize: (1, 1)\tVector Map: {");
    recorder.ScriptAddBinaryData(fluid.m_aMap.data(), 8);
    recorder.RecordLine(u"    }    // End of vector map binary data.");
    recorder.RecordCommandEvent(recorder.CommandPreamble() + u"\tCommandID: ImportLayer\tIdx: -1\tName: \"n\"\tImage: {");
    recorder.ScriptAddBinaryData(fluid.m_aMap.data(), 16);
    recorder.RecordLine(u"    }    // End of layer image binary data.");
    recorder.RecordCommandEvent(recorder.CommandPreamble() + u"\tCommandID: ImportLayer\tIdx: 0\tPath: \"a.png\"");
    recorder.RecordCommandEvent(recorder.CommandPreamble() +
                                u"\tCommandID: ExportLayer\tIdx: 0\tChannels: NO\tPath: \"b.png\"");
    recorder.ScriptNoteBox(u"Say \"hi\"", gCPoint{200, 100}, gCRPoint{10, 20}, 2, 0.75f, recorder.NextNoteID());
    recorder.ScriptCanvasHighlight(gCRPoint{10, 20}, 5, CPixel(0xFFFF0000u));
    const std::string path = (scratch / "fills.pvscript").string();
    gCString target;
    target.CopyStringUtf8(path);
    if (recorder.SaveScript(&target) != 0)
        return;
    std::ifstream in(path, std::ios::binary);
    Save("script_events", "fills.pvscript", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// A running session's layer messages as the host's writers make them, one
// record each, the project preamble left to the target: the layer list and
// every layer, the hashes, a block request, a command and a rename.
void SessionMessages()
{
    fuzz::CSessionSide host(true);
    CLayerManager& layers = host.m_cCanvas.LayerManager();
    CPaintCellMap& cells = dynamic_cast<CLayer*>(layers.Layer(0))->m_Cells;
    CPaintCell* tile = cells.GetTile(0, 0)->Cells();
    for (int32_t i = 0; i < 40; ++i)
        tile[i * 131] = CPaintCell{0xFF000000u | uint32_t(i * 40503), uint16_t(i), uint8_t(i), 7};
    CCollabLayerSync* sync = CCollabLayerMessages::SyncOf(layers.Layer(0));
    (void)sync->RecalcAllLocalCRC();
    const auto record = [](uint32_t type, const std::vector<uint8_t>& payload) {
        uint8_t selector = 0;
        while (selector < fuzz::kSessionTypeCount && CCollabMessage::Type(fuzz::kSessionTypes[selector]) != type)
            ++selector;
        const size_t length = payload.size() - 8;
        Bytes bytes{char(selector), char(length & 0xFF), char(length >> 8)};
        return bytes + Bytes(payload.begin() + 8, payload.end());
    };
    const auto save = [&](const char* name) {
        Bytes seed;
        for (const auto& [type, payload] : host.m_aSent)
            seed += record(type, payload);
        host.m_aSent.clear();
        Save("session_messages", name, seed);
    };
    (void)host.m_cLayers.SendCyclicLayerStructure(1);
    (void)host.m_cLayers.SendFullLayerData(0, 1, 1);
    (void)host.m_cLayers.Heartbeat();
    (void)host.m_cLayers.SendCyclicLayerStructure(0);
    save("host-start");
    (void)sync->SendRowColIntegrityData(0);
    (void)sync->SendRowColIntegrityData(1);
    (void)host.m_cLayers.RequestLayerIntegrityData(1, CCollabMessage::Type("rqrc"));
    (void)host.m_cLayers.SendLayerAssign(0, 1);
    save("integrity");
    (void)host.m_cCommands.SendCommandID(CCollabCommandID::kMoveLayer, Text("uint32"), Text("0, 1"));
    (void)host.m_cCommands.SendCommandID(CCollabCommandID::kAddNewLayer, Text("uint32"), Text("1"));
    layers.Layer(0)->m_sName = Text("Ada");
    (void)host.m_cCommands.SendLayerNameChange(0);
    (void)host.m_cLayers.SendLayerDelete(1);
    save("commands");
    std::vector<uint8_t> grain(90 * 70);
    for (size_t i = 0; i < grain.size(); ++i)
        grain[i] = uint8_t(i * 7 ^ i >> 3);
    auto texture = std::make_unique<CImage8>(90, 70);
    CImNav8 rows(texture.get());
    for (int32_t y = 0; y < 70; ++y)
        std::copy_n(grain.begin() + y * 90, 90, rows.Row(y));
    layers.SetPaperTexture(texture.get());
    (void)host.m_cLayers.SendPaper();
    save("paper");
    CImage colour(40, 30);
    CImNav colourRows(&colour);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            colourRows.Row(y)[x] = CPixel(0xFF000000u | uint32_t(x * 6151 ^ y * 40503));
    CColouredPaperInfo coloured;
    coloured.m_pImage = &colour;
    coloured.m_rStrength = 0.6f;
    layers.ColourPaperBitmapInfo(&coloured, 1, 1);
    (void)host.m_cLayers.SendColouredPaper();
    save("coloured-paper");
    (void)host.m_cCommands.SendConvertLayer(2, CLayerBase::kText);
    (void)host.m_cCommands.SendUndoRedo(1, 100, 2, 4);
    (void)host.m_cCommands.SendUndoRedo(0, 104, 2, 4);
    (void)host.m_cLayers.SendLayerEffects(0);
    save("conversion-undo-effects");
}

// Guides, the perspective, reference windows and the selection's shapes
// and moves, as their writers put them into a recording.
void AidAndSelectionEventFiles(const fs::path& scratch)
{
    CScriptManager recorder;
    if (recorder.StartRecording(1, 0) != 0)
        return;
    recorder.ScriptGuidesChange(0, 1, 120, 0, 3);
    recorder.ScriptGuidesChange(0, 1, 140, 1, 3);
    recorder.ScriptGuidesChange(0, 0, 0, 2, 3);
    SPerspectiveEvent perspective;
    perspective.nSetID = 4;
    for (SPerspectiveEvent::EKind kind : {SPerspectiveEvent::kResetSet, SPerspectiveEvent::kHorizon,
                                          SPerspectiveEvent::kVanishingPoint, SPerspectiveEvent::kWall,
                                          SPerspectiveEvent::kConstructionLine, SPerspectiveEvent::kDeleteObject,
                                          SPerspectiveEvent::kParams, SPerspectiveEvent::kDeleteSet}) {
        perspective.eKind = kind;
        perspective.nVP = 0, perspective.nWall = 0, perspective.nLine = kind == SPerspectiveEvent::kDeleteObject ? -1 : 0;
        perspective.ptA = gCRPoint{-0.25f, 0.5f}, perspective.ptB = gCRPoint{0.25f, -0.5f};
        perspective.ptGrid = gCPoint{4, 3};
        recorder.ScriptPerspective(perspective);
    }
    const char bytes[] = "GIF89a\x01\x00\x01\x00";
    gCMemFile file;
    (void)file.WriteBlock(bytes, sizeof bytes);
    recorder.ScriptLoadRefImage(0, &file, nullptr);
    SRefImageEvent reference;
    reference.nIndex = 0;
    for (SRefImageEvent::EKind kind : {SRefImageEvent::kPlace, SRefImageEvent::kShow, SRefImageEvent::kRemove}) {
        reference.eKind = kind;
        reference.ptLocation = gCRPoint{0.5f, 0.25f}, reference.ptSize = gCPoint{300, 200};
        recorder.ScriptRefImage(reference);
    }
    const gCRPoint corners[4] = {{1, 2}, {30, 2}, {1, 20}, {30, 20}};
    recorder.ScriptSelectionRectangle(corners, 0);
    recorder.ScriptSelectionEllipse(gCRPoint{10, 10}, 8, 4, 0.5f, 1);
    recorder.ScriptSelectionWand(gCRPoint{3, 4}, 2);
    recorder.ScriptSelectionPan(gCRPoint{10, -4});
    const std::string path = (scratch / "aids.pvscript").string();
    gCString target;
    target.CopyStringUtf8(path);
    if (recorder.SaveScript(&target) != 0)
        return;
    std::ifstream in(path, std::ios::binary);
    Save("script_events", "aids.pvscript", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// The tracing image, stencils and stickers, as their writers put them into
// a recording: an image stencil with its file, a ruler, each change, and a
// sticker dropped, changed and taken away.
void StencilEventFiles(const fs::path& scratch)
{
    CScriptManager recorder;
    if (recorder.StartRecording(1, 0) != 0)
        return;
    CImage8 mask(5, 3);
    gCMemFile png;
    if (gCImageIO::WriteImage(png, &mask, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams) != 0)
        return;
    recorder.ScriptLoadTracingImage(png);
    recorder.ScriptTracingXForm(gCPoint{12, -8}, 0.75f);
    SFrisketEvent stencil;
    stencil.nID = 1;
    stencil.ptLocation = gCRPoint{120, 80};
    recorder.ScriptFrisket(stencil, &png);
    stencil.nID = 2, stencil.nType = 1, stencil.nMode = 1;
    recorder.ScriptFrisket(stencil, nullptr);
    for (SFrisketEvent::EKind kind : {SFrisketEvent::kXForm, SFrisketEvent::kShow, SFrisketEvent::kDelete}) {
        stencil.eKind = kind;
        stencil.rRotation = 0.25f, stencil.ptPin = gCRPoint{3, -2};
        recorder.ScriptFrisket(stencil, nullptr);
    }
    stencil.nID = 0;
    recorder.ScriptFrisket(stencil, nullptr);
    CStickerSheetBase::SheetID sheet{};
    sheet[3] = 0xA7;
    stickerscript::Added(sheet, 2, gCRPoint{40, 30}, 1.5f, 0.25f, 1);
    CStickerInstanceProp prop;
    prop.m_nLayerIndex = 1, prop.m_nStickerIndex = 0, prop.m_nShadowColour = 0x80000000u;
    stickerscript::Changed(prop);
    stickerscript::Deleted(1, 0);
    const std::string path = (scratch / "stencils.pvscript").string();
    gCString target;
    target.CopyStringUtf8(path);
    if (recorder.SaveScript(&target) != 0)
        return;
    std::ifstream in(path, std::ios::binary);
    Save("script_events", "stencils.pvscript", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Warp records as the warp pane's undo keeps them: a swirled map of the
// fuzzed painting's size, a map without tiles and the map of a one-pixel
// layer.
void WarpPaneRecords()
{
    const auto record = [](int32_t w, int32_t h, bool swirled) {
        CTileMapBase<gCRPoint> map(w, h);
        if (swirled) {
            CTileMapBase<gCRPoint>::CMapTile* tile = map.GetTile(0, 0);
            for (int32_t y = 0; y < h && y < 128; ++y)
                for (int32_t x = 0; x < w && x < 128; ++x)
                    tile->Elements()[y * 128 + x] = gCRPoint{0.01f * float(y - h / 2), -0.01f * float(x - w / 2)};
            tile->Unlock();
        }
        gCMemFile file;
        map.WriteData(file);
        CWarpAdjustInfo info;
        info.m_nLayerIndex = 0;
        info.m_nMapWidth = w;
        info.m_nMapHeight = h;
        uint8_t params[CWarpAdjustInfo::kParamBytes];
        info.PackParams(params);
        return Bytes(reinterpret_cast<const char*>(params), sizeof params) + BytesOf(file);
    };
    Save("warp_record", "swirled", record(37, 37, true));
    Save("warp_record", "no-tiles", record(37, 37, false));
    Save("warp_record", "one-pixel", record(1, 1, true));
}

// Toolbox files from the toolbox's own writer: presets (one with an icon),
// a picker and a tracing image, pinned out of holder order; and the block
// alone with a layer object, as a painting carries it.
void ToolboxFiles()
{
    CPV4Toolbox toolbox;
    auto thick = std::make_unique<CPV4ToolboxPreset>();
    thick->m_nToolCommand = 3001000054;
    (void)thick->SetSourceData(Text("Mine"), Text("Thick"));
    thick->m_pIcon = std::make_unique<CImage>(6, 4);
    Paint(*thick->m_pIcon);
    auto picker = std::make_unique<CPV4ToolboxPicker>();
    (void)picker->SetSourceData(Text("Wheels"), Text("Warm"));
    auto tracing = std::make_unique<CPV4ToolboxTracing>();
    const gCFRef source(Text("/home/painter/trace.png"));
    (void)tracing->SetSourceFile(&source);
    tracing->Definition()->m_rOpacity = 0.6f;
    tracing->m_nPinboardSlot = 0;
    thick->m_nPinboardSlot = 1;
    (void)toolbox.AddUserObject(thick.release(), 0, 1);
    (void)toolbox.AddUserObject(picker.release(), 0, 1);
    (void)toolbox.AddUserObject(tracing.release(), 0, 1);
    (void)toolbox.SetupPinboardFromObjectArray();
    gCMemFile file;
    (void)toolbox.WriteToolboxFile(file);
    Save("toolbox_file", "presets-picker-tracing", BytesOf(file));
    (void)toolbox.AddUserObject(new CPV4ToolboxStencil(5), 0, 1);
    gCMemFile block;
    (void)toolbox.WritePersistencyData(&block, 0);
    Save("toolbox_file", "painting-block", BytesOf(block));
}

// The recording saved as a script file and kept as a seed of the script events.
void SaveRecording(CScriptManager& recorder, const fs::path& scratch, const char* name)
{
    const std::string path = (scratch / name).string();
    gCString target;
    target.CopyStringUtf8(path);
    if (recorder.SaveScript(&target) != 0)
        return;
    std::ifstream in(path, std::ios::binary);
    Save("script_events", name, Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// A layer effect edit as its commit records it: a drop shadow and an emboss
// with a texture, the light turned in the same edit.
void LayerEffectEventFiles(const fs::path& scratch)
{
    CScriptManager recorder;
    if (recorder.StartRecording(1, 0) != 0)
        return;
    CLayerEffectManager effects;
    CImage8 texture(6, 4);
    CImNav8(&texture).Fill(90);
    if (effects.PreserveInitialLayerState() != 0)
        return;
    effects.SetEffectVisible(CLayerEffectManager::kDropShadow, 1, 0);
    effects.SetEffectRadius(CLayerEffectManager::kDropShadow, 12, 0);
    effects.SetEffectVisible(CLayerEffectManager::kEmboss, 1, 0);
    effects.SetEffectEmbossTextureMap(&texture, 0);
    effects.SetEffectEmbossTextureScale(0.75f, 0);
    recorder.ScriptLayerEffectChanged(effects, 1, 1);
    SaveRecording(recorder, scratch, "effects.pvscript");
}

// What a later launch hands the running program: two files (one with "%"
// and outer blanks in its name), and none.
void OpenRequests()
{
    Save("open_request", "two-files",
         platform::FormatOpenRequest({"/home/painter/a%b.ptg", "/home/painter/ two .png"}));
    Save("open_request", "bare", platform::FormatOpenRequest({}));
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictova-fuzz-seeds FOLDER\n");
        return 2;
    }
    g_folder = argv[1];
    const fs::path scratch = fuzz::ScratchFolder();
    fuzz::App();
    OpenRequests();
    EventFiles(scratch);
    Images();
    PsdFiles();
    Sounds();
    Records();
    FilterPropertyLists();
    Preferences();
    HiddenPodBlocks();
    InterfaceSettings();
    Streams();
    ResourceFiles(scratch);
    WidgetRecords(scratch);
    TextWidgetRecords(scratch);
    SmallWidgetRecords(scratch);
    TableRecords(scratch);
    EditorClipboardText();
    StringFiles();
    ShortcutFiles();
    RunLengthImages();
    LayerRecords();
    TextLayerRecords();
    LayerEffectRecords();
    // The layer records a copy puts on the clipboard.
    LayerClipboardRecords();
    UndoFiles();
    SelectionUndoFile();
    UndoRecords();
    // The document's size and settings records.
    UndoDocumentRecords();
    WarpMaps();
    WarpData();
    NetworkFrames();
    LinkDatagrams();
    XmppServerStreams();
    StylusSettings();
    PanelStates();
    BasePaper();
    OilData();
    ToolData();
    // The selection tool's settings.
    SelectionData();
    BrushData();
    // The palette knife's local data.
    KnifeData();
    // The text tool's records.
    TextToolData();
    DrawingAids();
    AidAssets();
    PerspectiveSets();
    // The pens' local data.
    PenData();
    BitmapBrushData();
    StickerSprayData();
    WaterColourData();
    // The clone brush's local data.
    CloneData();
    PaintingFiles();
    // The scrap panel's canvas block.
    ScrapPictures();
    // The agreement text.
    AgreementTexts();
    OlderPaintingFiles();
    // The PSD layer import's seeds.
    PsdLayerFiles();
    // The layer operations' own records.
    LayerOperationRecords();
    // The selection mask's stored selections.
    StoredSelections();
    // The tool data of the tools that never paint.
    ViewToolData();
    // Filter plug-in pixel requests.
    FilterBridgeRequests();
    // The fill tool's settings.
    FillToolData();
    // The fill's gradient and texture.
    FillSources();
    // Gradients, '8BGR' files and fill textures.
    GradientFiles();
    PhotoshopGradients();
    SwatchFiles();
    SizePresets();
    PhotoshopBrushes();
    FillTextures();
    // Canvas preset files.
    CanvasPresets();
    ToolPresets();
    // Resource collections' blocks.
    CollectionStates(scratch);
    // Resource files sent to contacts.
    ResourceAssets(scratch);
    // Resource packages, their receipts and the creator's templates.
    ResourcePackages(scratch);
    PackageTemplates();
    // Command strings.
    CommandStrings();
    CommandValues();
    ScriptFiles(scratch);
    RecordingGroups();
    StickerRecords();
    FluidRecords();
    FamilyEventFiles(scratch);
    ReferenceBlocks();
    TracingDefinitions();
    ContactLists();
    LoginFiles();
    FillAndTextEventFiles(scratch);
    // A paint session's layer messages.
    SessionMessages();
    // Chat lines, friends' records with their chat, and assets of friends.
    ChatFiles();
    StencilBlocks();
    AidAndSelectionEventFiles(scratch);
    // Friends' announcements of assets.
    AssetAnnouncements();
    StencilEventFiles(scratch);
    WarpPaneRecords();
    ToolboxFiles();
    LayerEffectEventFiles(scratch);
    return 0;
}
