/*
 * Tests the services the application object offers over the platform layer: mouse and keyboard
 * state, cursor, language, clipboard, menu bar and menu tracking. The fixture's headless backend
 * plays the desktop: a test sets input, clipboard offers or notifications on it, calls the
 * application and checks the answer or what the backend counted. Free helpers build encoded
 * images, among them PNG headers with huge sizes, for the paste tests. The language tests need no
 * fixture, but one of them changes the environment of the whole process and puts it back
 * afterwards.
 */
#include "TestApp.h"
#include "framework/PictovaAppDelegate.h"
#include "platform/PlatformLocale.h"
#include "raster/CImage.h"
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

class AppServicesTest : public ::testing::Test {
protected:
    platform::InputState& Input() { return m_Backend.Input(); }

    // Must stay above m_App, so that the backend is installed before the application is
    // constructed.
    platform::HeadlessBackend& m_Backend = UseHeadlessBackend();
    TestApp m_App;
};

TEST_F(AppServicesTest, ControlClickStaysALeftClick) {
    // The command modifier held during a primary press must not turn it into a right click or
    // count as the menu key.
    Input().SetModifiers(platform::kInputCommand);
    Input().SetButton(platform::kInputPrimary, true);
    EXPECT_EQ(m_App.IsMenuKeyDown(), 0);
    EXPECT_EQ(m_App.LButtonStillDown(), 1);
    EXPECT_EQ(m_App.RButtonStillDown(), 0);
    Input().SetButton(platform::kInputPrimary, false);
    Input().SetButton(platform::kInputSecondary, true);
    EXPECT_EQ(m_App.LButtonDown(), 0);
    EXPECT_EQ(m_App.RButtonDown(), 1);
    EXPECT_NE(m_App.AnyButtonStillDown(), 0);
    Input().SetButton(platform::kInputSecondary, false);
    EXPECT_EQ(m_App.AnyButtonDown(), 0);
    EXPECT_EQ(m_App.ButtonDownsInQueue(), 0);
}

TEST_F(AppServicesTest, CommandKeyIsCtrlOrTheKeyEventsFlag) {
    EXPECT_EQ(m_App.IsCtrlKeyDown(), 0);
    Input().SetModifiers(platform::kInputCommand | platform::kInputShift);
    EXPECT_EQ(m_App.IsCtrlKeyDown(), 1);
    EXPECT_EQ(m_App.IsShiftKeyDown(), 1);
    EXPECT_EQ(m_App.IsAltKeyDown(), 0);
    // Released already, but the event being handled came with the command key.
    Input().SetModifiers(0);
    m_App.SetCommandKey(1);
    EXPECT_EQ(m_App.IsCtrlKeyDown(), 1);
    // Key number 133 answers through the command flag as well, since no modifier is held any more.
    EXPECT_EQ(m_App.IsKeyDown(133), 1);
}

TEST_F(AppServicesTest, KeyNumbersTestTheirKeys) {
    Input().SetKey(38, 'A', true);
    // Either case of A, and any number without a key of its own, test the A key.
    for (uint32_t number : {65u, 97u, 200u, 135u})
        EXPECT_EQ(m_App.IsKeyDown(number), 1) << number;
    // B is not down, which shows that the fallback to A applies only to numbers without a key of
    // their own.
    EXPECT_EQ(m_App.IsKeyDown(66), 0);
    // Numbers 136 and 137 test the same key, so a press reported as 136 answers to 137.
    Input().SetKey(36, 136, true);
    EXPECT_EQ(m_App.IsKeyDown(137), 1);
    Input().SetKey(56, 'B', true);
    EXPECT_EQ(m_App.IsKeyDown('b'), 1);
    // A release finds its press by the physical key.
    Input().SetKey(38, 0, false);
    EXPECT_EQ(m_App.IsKeyDown('A'), 0);
    EXPECT_EQ(m_App.IsKeyDown('B'), 1);
}

TEST_F(AppServicesTest, FlushKeyboardTakesAtMost200Events) {
    // 300 pending events less the 200 of one call leave 100, and the second call takes the rest.
    // The limit keeps a flush from running on while new events arrive.
    m_Backend.SetPendingKeyEvents(300);
    m_App.FlushKeyboard();
    EXPECT_EQ(m_Backend.PendingKeyEvents(), 100);
    m_App.FlushKeyboard();
    EXPECT_EQ(m_Backend.PendingKeyEvents(), 0);
}

TEST_F(AppServicesTest, OneShowUndoesEveryHide) {
    for (int i = 0; i < 3; ++i)
        m_App.HideSystemCursor();
    EXPECT_FALSE(m_App.IsSystemCursorVisible());
    EXPECT_EQ(m_Backend.CursorHides(), 3);
    // The backend counts hides, so a single show has to undo all three of them; it also sets the
    // arrow cursor once.
    m_App.ShowSystemCursor();
    EXPECT_TRUE(m_App.IsSystemCursorVisible());
    EXPECT_EQ(m_Backend.CursorHides(), 0);
    EXPECT_EQ(m_Backend.ArrowCursors(), 1);
    EXPECT_EQ(m_App.GetSystemCursorType(), 0u);
}

TEST_F(AppServicesTest, CursorLocationRoundsHalfAwayFromZero) {
    // 10.5 becomes 11 and -2.5 becomes -3. Rounding halves upwards would give -2 for the second.
    Input().SetPointer(10.5, -2.5);
    gCPoint at = m_App.CursorLoc();
    EXPECT_EQ(at.x, 11);
    EXPECT_EQ(at.y, -3);
    EXPECT_EQ(m_App.SetCursorLoc(gCPoint{40, 30}), 0);
    at = m_App.CursorLoc();
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 30);
}

TEST(AppLanguageTest, LocaleIdentifiersMapToLanguageIds) {
    struct Case {
        const char* identifier;
        int id;
    } cases[] = {{"en_GB", 0}, {"en", 0}, {"pt", -1}, {"zh-Hans", 7}, {"zh-Hant_TW", 8}, {"FR_ca", 1},
                 {"deu", 2}, {"ko_KR", 15}, {"ja", 9}, {"zh-hant-tw", -1}, {"", -1}};
    // "FR_ca" gives 1 and "deu" gives 2, so for these neither case nor the text after the first
    // two letters matters. Chinese depends on its script, 7 for Hans and 8 for Hant, and the
    // lower-case "zh-hant-tw" is not recognised. Unknown or empty identifiers give -1.
    for (const Case& c : cases)
        EXPECT_EQ(CAppMac::LanguageIDForLocale(c.identifier), c.id) << c.identifier;
}

TEST(AppLanguageTest, PosixLocalesBecomeIdentifiers) {
    struct Case {
        const char* posix;
        const char* identifier;
    } cases[] = {{"en_GB.UTF-8", "en_GB"}, {"zh_TW.UTF-8", "zh-Hant_TW"}, {"zh_HK", "zh-Hant_HK"},
                 {"zh_CN.GB2312", "zh-Hans_CN"}, {"zh", "zh"}, {"sr_RS@latin", "sr_RS"}, {"C", ""},
                 {"POSIX", ""}, {"C.UTF-8", ""}};
    // The encoding after the dot and the modifier after the at sign are dropped. For Chinese the
    // region supplies the script: TW and HK give Hant, CN gives Hans, and a bare "zh" gets none.
    // The C and POSIX locales name no language and become empty.
    for (const Case& c : cases)
        EXPECT_EQ(platform::CanonicalLanguage(c.posix), c.identifier) << c.posix;
}

TEST(AppLanguageTest, FirstSetLocaleVariableDecides) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    // Every variable is cleared, LC_ALL included, because a value from the tester's own
    // environment could override those set below.
    for (const char* name : names) {
        // The value is copied before unsetenv, which may invalidate the pointer getenv returned.
        if (const char* value = std::getenv(name))
            saved.emplace_back(name, value);
        unsetenv(name);
    }
    UseHeadlessBackend();
    TestApp app;
    EXPECT_EQ(app.GetOSLanguageID(), -1);
    // The variables are set from the weakest to the strongest, so each new one must override those
    // already there: LANG gives 8, LC_MESSAGES 2 and LANGUAGE 1.
    setenv("LANG", "zh_TW.UTF-8", 1);
    EXPECT_EQ(app.GetOSLanguageID(), 8);
    setenv("LC_MESSAGES", "de_AT", 1);
    EXPECT_EQ(app.GetOSLanguageID(), 2);
    setenv("LANGUAGE", ":fr:en", 1); // an empty first entry counts as unset
    EXPECT_EQ(app.GetOSLanguageID(), 2);
    setenv("LANGUAGE", "fr:en", 1);
    EXPECT_EQ(app.GetOSLanguageID(), 1);
    // Clear first, then restore: a variable that was unset at the start is not in the saved list
    // and would otherwise keep the test's value for later tests.
    for (const char* name : names)
        unsetenv(name);
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
}

// Encoded bytes of a w x h image of one opaque colour (0xRRGGBB).
std::vector<uint8_t> EncodedImage(const char* type, int width, int height, uint32_t rgb) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    // The fill colour is 0xRRGGBBAA, so 0x102030 becomes 0x102030FF. Read back as ARGB, the opaque
    // byte comes first, as in 0xFF00FF00 for green.
    gdk_pixbuf_fill(pixbuf, rgb << 8 | 0xFF);
    gchar* buffer = nullptr;
    gsize length = 0;
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, type, nullptr, nullptr));
    // Copied out because GLib owns the buffer and g_free must release it.
    std::vector<uint8_t> bytes(buffer, buffer + length);
    g_free(buffer);
    g_object_unref(pixbuf);
    return bytes;
}

// The CRC-32 that PNG chunks carry. The header needs a valid one, or a reader could refuse it as
// damaged before it looks at the size.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The mask is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header announces side x side pixels, followed by the start of its data.
std::vector<uint8_t> HugePngHeader(uint32_t side) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width first, then height, each with its high byte first: 8193 is written as 0, 0, 0x20, 1.
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int shift : {24, 16, 8, 0})
            png.push_back(uint8_t(side >> shift));
    // Eight bits a channel, colour type 6 (RGB with alpha), then the standard compression and
    // filter and no interlacing.
    for (uint8_t b : {8, 6, 0, 0, 0})
        png.push_back(b);
    // The checksum covers the chunk's type and data, 4 + 13 bytes, and starts at offset 12, behind
    // the 8-byte signature and the 4-byte length.
    uint32_t crc = Crc32(png.data() + 12, 17);
    for (int shift : {24, 16, 8, 0})
        png.push_back(uint8_t(crc >> shift));
    // The data chunk announces 4096 bytes, but only the 64 zeros added below follow.
    for (uint8_t b : std::initializer_list<uint8_t>{0, 0, 0x10, 0, 'I', 'D', 'A', 'T'})
        png.push_back(b);
    png.resize(png.size() + 64, 0);
    return png;
}

uint32_t FirstPixel(CImage& image) {
    void* p = nullptr;
    image.Lock(p);
    // Without a pixel pointer the result is 0, which no opaque pixel can equal.
    uint32_t value = p ? *static_cast<uint32_t*>(p) : 0;
    image.Unlock();
    return value;
}

TEST_F(AppServicesTest, TextTravelsAsUnicode) {
    gCString text;
    // The text mixes two-byte, three-byte and four-byte UTF-8 characters. The literal is split
    // before the "e" because a hex escape would take it in as another digit.
    text.CopyStringUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD \xF0\x9F\x8E\xA8");
    EXPECT_EQ(m_App.OSCopy(text), 0);
    gCString pasted;
    EXPECT_EQ(m_App.OSPaste(pasted), 0);
    EXPECT_EQ(pasted.Utf8(), text.Utf8());
    EXPECT_EQ(pasted.Length(), text.Length());
}

TEST_F(AppServicesTest, PasteWithoutTextLeavesTheText) {
    // An image is on the clipboard but no text: that counts as success and changes nothing, while
    // an unavailable clipboard is an error.
    m_Backend.Clipboard().Offer("image/png", EncodedImage("png", 2, 2, 0x102030));
    gCString text;
    text.CopyStringUtf8("kept");
    EXPECT_EQ(m_App.OSPaste(text), 0);
    EXPECT_EQ(text.Utf8(), "kept");
    m_Backend.Clipboard().SetUnavailable(true);
    EXPECT_EQ(m_App.OSPaste(text), kErrHandled);
    EXPECT_EQ(m_App.OSCopy(text), kErrHandled);
    EXPECT_EQ(m_App.ClearClipboard(), kErrHandled);
    EXPECT_EQ(text.Utf8(), "kept");
}

TEST_F(AppServicesTest, ImageRoundTripsThroughPng) {
    CImage image(3, 2);
    void* p = nullptr;
    image.Lock(p);
    // Half-transparent red must come back bit for bit, so the alpha is kept and the colour is not
    // scaled by it.
    static_cast<uint32_t*>(p)[0] = 0x80FF0000;
    image.Unlock();
    EXPECT_EQ(m_App.OSCopy(&image), 0);
    ASSERT_EQ(m_Backend.Clipboard().Offered().size(), 1u);
    EXPECT_EQ(m_Backend.Clipboard().Offered()[0].first, "image/png");
    CImage pasted;
    EXPECT_EQ(m_App.OSPaste(&pasted), 0);
    EXPECT_EQ(pasted.Width(), 3);
    EXPECT_EQ(pasted.Height(), 2);
    EXPECT_EQ(FirstPixel(pasted), 0x80FF0000u);
}

TEST_F(AppServicesTest, ImageCopyRefusesNothingToCopy) {
    CImage empty;
    // The cast selects the image overload, since a bare nullptr has no image type.
    EXPECT_EQ(m_App.OSCopy(static_cast<CImage*>(nullptr)), kErrHandled);
    EXPECT_EQ(m_App.OSCopy(&empty), kErrHandled);
    EXPECT_EQ(m_App.OSPaste(static_cast<CImage*>(nullptr)), kErrHandled);
}

// Pasted images are read by the program's own image reader: the first offer
// in the clipboard's order of preference (TIFF, PNG, JPEG, GIF, BMP) that it
// reads is taken, offers it cannot read are passed over, and a paste that
// reads nothing leaves the image as it was.
TEST_F(AppServicesTest, ImagePasteTakesTheFirstOfferTheImageReaderReads) {
    // The preferred TIFF is offered last, and the three sizes differ, so a width of 4 proves that
    // preference and not the order of offering decided.
    m_Backend.Clipboard().Offer("image/bmp", EncodedImage("bmp", 2, 2, 0x0000FF));
    m_Backend.Clipboard().Offer("image/png", EncodedImage("png", 3, 3, 0x0000FF));
    m_Backend.Clipboard().Offer("image/tiff", EncodedImage("tiff", 4, 4, 0x00FF00));
    CImage image;
    EXPECT_EQ(m_App.OSPaste(&image), 0);
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(FirstPixel(image), 0xFF00FF00u);

    m_Backend.Clipboard().Clear();
    // Three bytes are no TIFF, so the paste moves on to the BMP, which is 3 wide.
    m_Backend.Clipboard().Offer("image/tiff", {1, 2, 3});
    m_Backend.Clipboard().Offer("image/bmp", EncodedImage("bmp", 3, 3, 0x0000FF));
    EXPECT_EQ(m_App.OSPaste(&image), 0);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(FirstPixel(image), 0xFF0000FFu);

    m_Backend.Clipboard().Clear();
    m_Backend.Clipboard().Offer("image/png", {1, 2, 3});
    // The GIF is nothing but its signature. With both offers unreadable the call returns 2 and the
    // image keeps the pixels of the paste before.
    m_Backend.Clipboard().Offer("image/gif", {'G', 'I', 'F', '8', '9', 'a'});
    EXPECT_EQ(m_App.OSPaste(&image), 2);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(FirstPixel(image), 0xFF0000FFu);
}

// Another program's data must not make the paste allocate what its header
// claims: the clipboard shares the image reader's limits on sides and
// pixels, and the encoded bytes are limited too.
TEST_F(AppServicesTest, OversizedImageIsRefusedBeforeDecoding) {
    // A 68-byte BMP whose header claims 32767 x 32767 pixels.
    std::vector<uint8_t> bmp = {'B', 'M', 68, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                0xFF, 0x7F, 0, 0, 0xFF, 0x7F, 0, 0, 1, 0, 32, 0};
    // Zeros complete the 54-byte header and add 14 bytes of pixel data, so the length agrees with
    // the 68 in the size field.
    bmp.resize(68, 0);
    // The smallest of these, 8193 a side, is one row and one column more than 8192 x 8192, or
    // 67125249 pixels.
    for (const std::vector<uint8_t>& bytes : {HugePngHeader(60000), HugePngHeader(CImageBase::kMaxSide),
                                              HugePngHeader(8193), bmp}) {
        m_Backend.Clipboard().Clear();
        m_Backend.Clipboard().Offer(bytes[0] == 'B' ? "image/bmp" : "image/png", bytes);
        CImage image(2, 2);
        EXPECT_EQ(m_App.OSPaste(&image), kErrHandled);
        EXPECT_EQ(image.Width(), 2);
    }
    m_Backend.Clipboard().Clear();
    std::vector<uint8_t> huge = EncodedImage("png", 2, 2, 0x0000FF);
    // The PNG itself is small and valid; padding puts it one byte over the limit, so only the
    // number of encoded bytes can be the reason for refusal.
    huge.resize(platform::kClipboardMaxEncodedBytes + 1);
    m_Backend.Clipboard().Offer("image/png", std::move(huge));
    CImage image(1, 1);
    EXPECT_EQ(m_App.OSPaste(&image), kErrHandled);
    EXPECT_EQ(image.Width(), 1);
}

TEST_F(AppServicesTest, MenuBarFlagsAndSettings) {
    EXPECT_EQ(m_App.MBarHidden(), 0);
    // Toggling returns 1 both times and flips only the "was hidden" flag; MBarHidden stays 0
    // throughout.
    EXPECT_EQ(m_App.ToggleMBar(), 1);
    EXPECT_EQ(m_App.MBarWasHidden(), 1);
    EXPECT_EQ(m_App.ToggleMBar(), 1);
    EXPECT_EQ(m_App.MBarWasHidden(), 0);
    m_App.SetMBarWasHidden(1);
    EXPECT_EQ(m_App.MBarWasHidden(), 1);
    EXPECT_EQ(m_App.MBarHidden(), 0);
    gCString value;
    value.CopyStringUtf8("v");
    // The settings calls are not implemented and must leave the caller's value alone.
    EXPECT_EQ(m_App.CurrentUserString(gCString(), gCString(), value), kErrNotImplemented);
    EXPECT_EQ(m_App.SetLocalMachineUint32(gCString(), gCString(), 1), kErrNotImplemented);
    EXPECT_EQ(value.Utf8(), "v");
    EXPECT_EQ(m_App.IsFrontProcess(), 1);
    m_Backend.SetFront(false);
    EXPECT_EQ(m_App.IsFrontProcess(), 0);
}

// A main window that records how the menu bar moved it.
class MenuBarWindow : public FakeWindow {
public:
    explicit MenuBarWindow(std::vector<std::string>& log) : FakeWindow(log, "main"), m_Log(log) {}
    int SetWindowSizeAndPosition(int flags, gCRPoint, gCRPoint*, int) override {
        m_Log.push_back("size:" + std::to_string(flags));
        return 0;
    }
    // Refers to the test's own vector, which must outlive the window.
    std::vector<std::string>& m_Log;
};

TEST_F(AppServicesTest, ShowMenuBarLeavesFullScreenOnlyWhenHidden) {
    auto* window = new MenuBarWindow(m_App.m_aCalls);
    CAppBase::m_pMainWnd = window;
    m_App.ShowMBar();
    EXPECT_TRUE(m_App.m_aCalls.empty());
    // No window sets the menu-bar condition, so hiding never hides.
    m_App.HideMBar();
    EXPECT_EQ(window->OSMenuHidden(), 0);
    // Set by hand, because HideMBar does not set it.
    window->SetOSMenuHiddenFlag(1);
    EXPECT_EQ(m_App.ShowMBar(), 1);
    EXPECT_EQ(window->OSMenuHidden(), 0);
    // The window re-fits its full screen itself; then the menu bar sizes it as a plain window.
    EXPECT_EQ(m_App.m_aCalls, (std::vector<std::string>{"size:1", "size:0"}));
    window->DestroyWindow();
    // The pointer is static and would otherwise lead later tests to this window.
    CAppBase::m_pMainWnd = nullptr;
}

TEST_F(AppServicesTest, MenuTrackingShowsTheCursorAndCounts) {
    PictovaAppDelegate delegate(m_Backend);
    delegate.InstallEventTimer();
    m_App.HideSystemCursor();
    m_Backend.NotifyMenuTracking(true);
    EXPECT_TRUE(m_App.IsSystemCursorVisible());
    EXPECT_EQ(m_App.MenuTrackingCount(), 1);
    m_Backend.NotifyMenuTracking(false);
    // The cursor was hidden before tracking began, so the end of tracking hides it again.
    EXPECT_FALSE(m_App.IsSystemCursorVisible());
    EXPECT_EQ(m_App.MenuTrackingCount(), 0);
    // An end without a start keeps the count at 0.
    m_Backend.NotifyMenuTracking(false);
    EXPECT_EQ(m_App.MenuTrackingCount(), 0);
    // After termination the delegate no longer listens.
    delegate.ApplicationWillTerminate();
    m_Backend.NotifyMenuTracking(true);
    EXPECT_EQ(m_App.MenuTrackingCount(), 0);
    EXPECT_EQ(m_Backend.TimerCount(), 0u);
}

} // namespace
