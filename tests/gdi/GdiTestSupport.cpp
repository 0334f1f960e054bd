/*
 * Gives pixel tests a small display of a chosen size and depth, contexts to draw on it that are
 * deleted when the test ends, and ways to read the result back as text or as a count of live
 * handles.
 */
#include "tests/gdi/GdiTestSupport.h"

namespace gdi::test {

void ScreenTest::useScreen(int width, int height, int depth)
{
    ASSERT_TRUE(createDisplay(width, height, depth));
}

void ScreenTest::TearDown()
{
    for (HDC dc : m_dcs)
        DeleteDC(dc);
    m_dcs.clear();
}

std::string ScreenTest::picture()
{
    std::string out;
    for (int y = 0; y < screen().height(); ++y) {
        for (int x = 0; x < screen().width(); ++x)
            out += native(x, y) ? '#' : '.';
        // The line break makes a row width + 1 characters long, which tests that cut rows out of
        // the text count on.
        out += '\n';
    }
    return out;
}

HDC ScreenTest::displayDC()
{
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    m_dcs.push_back(dc);
    return dc;
}

size_t liveObjects()
{
    size_t total = 0;
    for (auto kind :
        { kernel::HandleKind::DC, kernel::HandleKind::Pen, kernel::HandleKind::Brush, kernel::HandleKind::Bitmap,
            kernel::HandleKind::Palette, kernel::HandleKind::Font, kernel::HandleKind::Region })
        total += kernel::HandleTable::the().liveCount(kind);
    return total;
}

}
