// The session's clipboard: one opener at a time, the calls that need it
// open, the handles it owns and frees, and the hook that tells the host.
#include "UserTestSupport.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Clipboard.h"

using namespace usertest;
using kernel::HandleKind;
using kernel::HandleTable;

namespace {

// Drives the session's one clipboard through the Windows calls and judges it by their return
// values, the count of live handles, the change hook and the message log. The fixture makes the
// handles to put there: a memory block, a bitmap and a palette. A test that fills the clipboard
// opens it, empties it, sets the handles and closes it. An accepted handle belongs to the
// clipboard from then on, so the tests free none of them, and the ownership test compares handle
// counts instead.
class Clipboard : public UserSession {
protected:
    HGLOBAL block(DWORD bytes = 64) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes); }
    // Graphic objects as the clipboard takes them, in a HANDLE.
    HANDLE bitmap()
    {
        HDC screen = GetDC(nullptr);
        HBITMAP made = CreateDiscardableBitmap(screen, 4, 4);
        ReleaseDC(nullptr, screen);
        return reinterpret_cast<HANDLE>(made);
    }
    HANDLE palette()
    {
        // LOGPALETTE has room for one entry, so the second lies in `more`, directly behind it,
        // where CreatePalette reads it because palNumEntries is 2.
        struct {
            LOGPALETTE head;
            PALETTEENTRY more[1];
        } record {};
        record.head.palVersion = 0x300;
        record.head.palNumEntries = 2;
        return reinterpret_cast<HANDLE>(CreatePalette(&record.head));
    }
    // Counts a kind across the whole handle table, so a test takes a baseline first and compares
    // against that.
    static size_t live(HandleKind kind) { return HandleTable::the().liveCount(kind); }
};

TEST_F(Clipboard, OneWindowHoldsItOpenAtATime)
{
    HWND first = create({});
    HWND second = create({ .x = 30 });
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_FALSE(OpenClipboard(second));
    EXPECT_TRUE(OpenClipboard(first));
    // One close undoes both opens by `first`: opening again does not nest, so the next close
    // fails.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(second));
    // A window destroyed with the clipboard open lets the next one in.
    DestroyWindow(second);
    EXPECT_TRUE(OpenClipboard(first));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, ChangingAndReadingNeedItOpenButAskingDoesNot)
{
    HWND window = create({});
    HGLOBAL data = block();
    EXPECT_FALSE(EmptyClipboard());
    // The refusal leaves the block with the caller, which is why the same handle can be set once
    // the clipboard is open.
    EXPECT_EQ(SetClipboardData(CF_DIB, data), nullptr);
    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_DIB, data), data);
    EXPECT_EQ(GetClipboardData(CF_DIB), data);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    // Zero also marks the end of the list, so a closed clipboard enumerates like an empty one
    // although the DIB is still there.
    EXPECT_EQ(EnumClipboardFormats(0), 0u);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(CountClipboardFormats(), 1);
}

TEST_F(Clipboard, HoldsEachFormatInTheOrderSetAndRefusesTheWrongKindOfHandle)
{
    HWND window = create({});
    HGLOBAL dib = block();
    HANDLE picture = bitmap();
    HANDLE colors = palette();
    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    // The kind of handle must match the format, and null matches none. A refused handle stays
    // valid: `dib` and `picture` are accepted further down.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, dib), nullptr);
    EXPECT_EQ(SetClipboardData(CF_PALETTE, picture), nullptr);
    EXPECT_EQ(SetClipboardData(CF_DIB, picture), nullptr);
    EXPECT_EQ(SetClipboardData(CF_DIB, nullptr), nullptr);
    EXPECT_EQ(SetClipboardData(CF_DIB, dib), dib);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, picture), picture);
    EXPECT_EQ(SetClipboardData(CF_PALETTE, colors), colors);

    // Each call passes the format found before it; 0 starts the walk and 0 ends it. Sorted by
    // number, CF_BITMAP (2) would come before CF_DIB (8), so this tells the order of setting from
    // a sorted one.
    EXPECT_EQ(EnumClipboardFormats(0), UINT(CF_DIB));
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), UINT(CF_BITMAP));
    EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), UINT(CF_PALETTE));
    EXPECT_EQ(EnumClipboardFormats(CF_PALETTE), 0u);
    EXPECT_EQ(CountClipboardFormats(), 3);
    EXPECT_EQ(user::Clipboard::the().formats(), (std::vector<UINT> { CF_DIB, CF_BITMAP, CF_PALETTE }));
    CloseClipboard();
}

TEST_F(Clipboard, FreesWhatItOwnsWhenReplacedEmptiedOrAtTheSessionsEnd)
{
    HWND window = create({});
    size_t globals = live(HandleKind::Global);
    size_t bitmaps = live(HandleKind::Bitmap);
    size_t palettes = live(HandleKind::Palette);

    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    HGLOBAL old = block();
    SetClipboardData(CF_DIB, old);
    GlobalLock(old); // a reader that never unlocked it
    HGLOBAL replacement = block(128);
    SetClipboardData(CF_DIB, replacement);
    // The lock left on the replaced block does not keep it alive. Its size of 0 shows a dead
    // handle, and the one extra global is the replacement.
    EXPECT_EQ(GlobalSize(old), 0u);
    EXPECT_EQ(live(HandleKind::Global), globals + 1);
    SetClipboardData(CF_BITMAP, bitmap());
    SetClipboardData(CF_PALETTE, palette());
    CloseClipboard();
    EXPECT_EQ(live(HandleKind::Bitmap), bitmaps + 1);

    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(live(HandleKind::Global), globals);
    EXPECT_EQ(live(HandleKind::Bitmap), bitmaps);
    EXPECT_EQ(live(HandleKind::Palette), palettes);

    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    SetClipboardData(CF_DIB, block());
    SetClipboardData(CF_BITMAP, bitmap());
    CloseClipboard();
    // Nobody empties the clipboard this time, so the counts can fall back only through the end of
    // the session.
    user::endSession();
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(live(HandleKind::Global), globals);
    EXPECT_EQ(live(HandleKind::Bitmap), bitmaps);
}

TEST_F(Clipboard, TellsTheHostOncePerChangeAndThePreviousOwnerThatItLostIt)
{
    HWND first = create({});
    HWND second = create({ .x = 30 });
    int changes = 0;
    // The hook refers to the local `changes`, so it has to come off before the test returns.
    user::Clipboard::the().setChangeHook([&] { ++changes; });

    ASSERT_TRUE(OpenClipboard(first));
    CloseClipboard();
    EXPECT_EQ(changes, 0);

    ASSERT_TRUE(OpenClipboard(first));
    EmptyClipboard();
    SetClipboardData(CF_DIB, block());
    SetClipboardData(CF_BITMAP, bitmap());
    // One emptying and two settings make a single change, told at the close.
    EXPECT_EQ(changes, 0);
    CloseClipboard();
    EXPECT_EQ(changes, 1);

    clearLog();
    ASSERT_TRUE(OpenClipboard(second));
    // Emptying alone is a change too. `first` became the owner through its own EmptyClipboard, so
    // it is the one told here.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(messagesOf(first, { WM_DESTROYCLIPBOARD }), std::vector<UINT> { WM_DESTROYCLIPBOARD });
    EXPECT_TRUE(messagesOf(second, { WM_DESTROYCLIPBOARD }).empty());
    user::Clipboard::the().setChangeHook(nullptr);
}

}
