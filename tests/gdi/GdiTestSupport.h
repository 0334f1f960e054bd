// A tiny screen for pixel tests, and helpers to set and read its native values.
#pragma once

#include "platform/gdi/DisplayDevice.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/HandleTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gdi::test {

class ScreenTest : public ::testing::Test {
protected:
    void useScreen(int width, int height, int depth);
    void TearDown() override;

    Surface& screen() { return *DisplayDevice::the()->surface(); }
    uint32_t native(int x, int y) { return screen().pixel(x, y); }
    // The screen as rows of characters: '.' for native value 0, '#' for anything else.
    std::string picture();
    // A display context that the test owns until TearDown.
    HDC displayDC();

private:
    std::vector<HDC> m_dcs;
};

size_t liveObjects();

}
