// Graphic object and device context wrappers: destruction gives the
// handle back, SelectObject hands out the previous object as a wrapper,
// and temporary wrappers go at idle time without touching their handles.
#include "tests/framework/FrameworkTestSupport.h"

using namespace fwtest;
using kernel::HandleKind;

namespace {

class WrapperTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        bind(m_app);
    }
    TestApp m_app;
};

}

TEST_F(WrapperTest, DestructionDeletesTheHandle)
{
    struct Case {
        const char* name;
        HandleKind kind;
        std::function<void()> make;
    };
    const Case cases[] = {
        { "pen", HandleKind::Pen, [] { CPen pen(PS_SOLID, 3, RGB(1, 2, 3)); } },
        { "brush", HandleKind::Brush, [] { CBrush brush(RGB(1, 2, 3)); } },
        { "bitmap", HandleKind::Bitmap,
            [] {
                CClientDC screen(CWnd::GetDesktopWindow());
                CBitmap bitmap;
                bitmap.CreateCompatibleBitmap(&screen, 8, 8);
            } },
        { "palette", HandleKind::Palette,
            [] {
                struct {
                    WORD version, count;
                    PALETTEENTRY entries[2];
                } log { 0x300, 2, { { 255, 0, 0, 0 }, { 0, 0, 255, 0 } } };
                CPalette palette;
                palette.CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
            } },
        { "memory dc", HandleKind::DC,
            [] {
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
            } },
        { "client dc", HandleKind::DC, [] { CClientDC dc(CWnd::GetDesktopWindow()); } },
    };
    for (const Case& c : cases) {
        size_t before = liveHandles(c.kind);
        c.make();
        EXPECT_EQ(liveHandles(c.kind), before) << c.name;
    }

    CPen pen;
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 1, 0));
    size_t withPen = liveHandles(HandleKind::Pen);
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_EQ(liveHandles(HandleKind::Pen), withPen - 1);
    EXPECT_EQ(pen.m_hObject, nullptr);
    EXPECT_FALSE(pen.DeleteObject());
}

TEST_F(WrapperTest, SelectObjectReturnsThePreviousObjectsWrapper)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* original = dc.SelectObject(&red);
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(original->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&blue), &red); // the object that holds it
    EXPECT_EQ(dc.SelectObject(original), &blue);

    // The temporary wrapper goes at idle time; the stock pen stays.
    size_t pens = liveHandles(HandleKind::Pen);
    m_app.OnIdle(1);
    EXPECT_EQ(liveHandles(HandleKind::Pen), pens);
    EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), 0, nullptr) != 0, true);
}

// The wrapper of a stock object is lent again and again while the handle
// table stands; once the table is cleared its handle value may name
// another object, which gets a wrapper of its own.
TEST_F(WrapperTest, AStockWrapperIsHandedOutOnlyWhileItsHandleNamesTheStockObject)
{
    const HGDIOBJ stockPen = GetStockObject(BLACK_PEN);
    CGdiObject* lent = CGdiObject::FromHandle(stockPen);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(stockPen), lent);
    lent->m_hObject = nullptr; // a caller let go of it
    EXPECT_EQ(CGdiObject::FromHandle(stockPen), lent);
    EXPECT_EQ(lent->m_hObject, stockPen);

    kernel::HandleTable::the().clear();
    std::vector<HPEN> pens;
    for (int i = 0; i < 256 && (pens.empty() || pens.back() != stockPen); ++i)
        pens.push_back(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
    ASSERT_EQ(static_cast<HGDIOBJ>(pens.back()), stockPen);
    CGdiObject* now = CGdiObject::FromHandle(stockPen);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, lent);
    EXPECT_EQ(now->m_hObject, stockPen);
    EXPECT_TRUE(now->IsKindOf(RUNTIME_CLASS(CPen)));
    for (HPEN pen : pens)
        DeleteObject(pen);
}

TEST_F(WrapperTest, AttachAndDetachHandOverWithoutDeleting)
{
    HDC raw = CreateCompatibleDC(nullptr);
    size_t dcs = liveHandles(HandleKind::DC);
    {
        CDC dc;
        EXPECT_TRUE(dc.Attach(raw));
        EXPECT_EQ(CDC::FromHandle(raw), &dc);
        EXPECT_EQ(dc.Detach(), raw);
    }
    EXPECT_EQ(liveHandles(HandleKind::DC), dcs);
    CDC* temporary = CDC::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hDC, raw);
    m_app.OnIdle(1);
    EXPECT_EQ(liveHandles(HandleKind::DC), dcs);
    EXPECT_TRUE(DeleteDC(raw));
}

// Many contexts attached at once, some let go in between and one handle
// attached anew: each handle still finds the object that holds it, and a
// handle let go gets a temporary wrapper, however many are attached.
TEST_F(WrapperTest, EveryAttachedContextIsFoundAmongMany)
{
    constexpr int Count = 20;
    std::vector<std::unique_ptr<CDC>> dcs;
    for (int i = 0; i < Count; ++i) {
        dcs.push_back(std::make_unique<CDC>());
        ASSERT_TRUE(dcs.back()->Attach(CreateCompatibleDC(nullptr)));
    }
    std::vector<HDC> released;
    for (int i = 0; i < Count; i += 3)
        released.push_back(dcs[static_cast<size_t>(i)]->Detach());
    CDC again;
    ASSERT_TRUE(again.Attach(released.front()));
    for (int i = 0; i < Count; ++i) {
        CDC* dc = dcs[static_cast<size_t>(i)].get();
        if (dc->m_hDC)
            EXPECT_EQ(CDC::FromHandle(dc->m_hDC), dc) << i;
    }
    EXPECT_EQ(CDC::FromHandle(released.front()), &again);
    for (size_t i = 1; i < released.size(); ++i) {
        CDC* temporary = CDC::FromHandle(released[i]);
        ASSERT_NE(temporary, nullptr);
        EXPECT_EQ(temporary->m_hDC, released[i]);
        for (const auto& dc : dcs)
            EXPECT_NE(temporary, dc.get());
    }
    m_app.OnIdle(1);
    for (size_t i = 1; i < released.size(); ++i)
        EXPECT_TRUE(DeleteDC(released[i]));
}

TEST_F(WrapperTest, StaleHandlesFailQuietly)
{
    CPen pen(PS_SOLID, 1, 0);
    HPEN handle = pen;
    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_FALSE(pen.DeleteObject());
    CBrush brush;
    EXPECT_FALSE(brush.CreatePatternBrush(nullptr));
    CDC dc;
    EXPECT_EQ(dc.SelectObject(&brush), nullptr);
}
