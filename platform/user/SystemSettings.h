// The system's metrics and colours, as a Windows 3.1 VGA display with the
// default colour scheme has them, sized for the 8 x 16 system font.
#pragma once

#include "platform/user/User.h"

namespace user {

constexpr int BorderWidth = 1;
constexpr int DialogFrameWidth = 4;
constexpr int SizingFrameWidth = 4;
constexpr int CaptionHeight = 20; // the caption bar and the line below it, with the top border line
constexpr int CaptionButtonSize = 18;
constexpr int ScrollBarSize = 17;
constexpr int IconSize = 32;
constexpr int IconSlotWidth = 72;
constexpr int IconSlotHeight = 52;
constexpr int IconSlotGap = 4;
constexpr int DoubleClickTime = 500;
constexpr int DoubleClickDistance = 4;

int systemMetric(int index);
COLORREF systemColor(int index);

// A brush of a system colour, made for one use: deleted with the object.
class SystemColorBrush {
public:
    explicit SystemColorBrush(int colorIndex);
    ~SystemColorBrush();
    SystemColorBrush(const SystemColorBrush&) = delete;
    SystemColorBrush& operator=(const SystemColorBrush&) = delete;
    HBRUSH handle() const { return m_brush; }

private:
    HBRUSH m_brush;
};

// A class background given as COLOR_xxx + 1 instead of a brush handle.
bool isSystemColorBrush(HBRUSH brush);
int systemColorOfBrush(HBRUSH brush);

}
