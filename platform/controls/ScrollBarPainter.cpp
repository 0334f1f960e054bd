/*
 * Paints a whole scroll bar from a layout, which says where the parts lie, and a look, which says
 * how a press shows. The entry function lays down track and outline, then arrows, an inverted page
 * area and the thumb, leaving early when the bar has no room for the next parts. A helper object
 * holds the orientation, so the drawing steps work in distances along the bar and turn them into
 * rectangles in one place.
 */
#include "platform/controls/ScrollBarPainter.h"

#include "platform/controls/ControlPaint.h"

#include <algorithm>

namespace controls {

namespace {

    // Holds the look by reference, so it must not outlive the look passed in; paintScrollBar keeps
    // it as a local.
    class BarPainter {
    public:
        BarPainter(HDC dc, const RECT& bounds, Orientation orientation, const ScrollBarLook& look)
            : m_dc(dc)
            , m_bounds(bounds)
            , m_vertical(orientation == Orientation::Vertical)
            , m_look(look)
        {
        }

        // A piece of the bar from `start` to `end` along it, the whole width across.
        RECT span(int start, int end) const
        {
            if (m_vertical)
                return RECT { m_bounds.left, static_cast<int16_t>(m_bounds.top + start), m_bounds.right,
                    static_cast<int16_t>(m_bounds.top + end) };
            return RECT { static_cast<int16_t>(m_bounds.left + start), m_bounds.top,
                static_cast<int16_t>(m_bounds.left + end), m_bounds.bottom };
        }

        void arrow(const RECT& box, ScrollPart part, bool enabled) const
        {
            frameSolid(m_dc, box, systemColor(COLOR_WINDOWFRAME));
            RECT face = insetRect(box, 1, 1);
            bool pressed = m_look.pressed == part && m_look.pressedInside;
            if (pressed)
                drawPressedFace(m_dc, face);
            else
                drawRaisedFace(m_dc, face, 1);
            int w = face.right - face.left, h = face.bottom - face.top;
            // The depth is about a quarter of the shorter side: a 14 by 14 face gives (14 + 2) / 4
            // = 4 rows, 1, 3, 5 and 7 pixels wide. The max keeps at least one row on a tiny face.
            int depth = std::max(1, (std::min(w, h) + 2) / 4);
            int shift = pressed ? 1 : 0;
            int cx = face.left + w / 2 + shift, cy = face.top + h / 2 + shift;
            COLORREF color = systemColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
            bool towardStart = part == ScrollPart::LineUp;
            // A solid triangle: its rows (or columns) widen by two pixels a step
            // away from the point.
            for (int i = 0; i < depth; ++i) {
                // The step is the distance from the point, so it counts up for an arrow toward the
                // start and down for the other: 0, 1, 2, 3 against 3, 2, 1, 0 at depth 4.
                int step = towardStart ? i : depth - 1 - i;
                int at = (m_vertical ? cy : cx) - depth / 2 + i;
                if (m_vertical)
                    fillSolid(m_dc, cx - step, at, cx + step + 1, at + 1, color);
                else
                    fillSolid(m_dc, at, cy - step, at + 1, cy + step + 1, color);
            }
        }

        void thumb(const RECT& box) const
        {
            frameSolid(m_dc, box, systemColor(COLOR_WINDOWFRAME));
            RECT face = insetRect(box, 1, 1);
            drawRaisedFace(m_dc, face, 1);
            if (m_look.focused) {
                RECT focus = insetRect(face, 2, 2);
                if (focus.right > focus.left && focus.bottom > focus.top)
                    DrawFocusRect(m_dc, &focus);
            }
        }

        void invertPage(int start, int end) const
        {
            RECT page = span(start, end);
            page = m_vertical ? insetRect(page, 1, 0) : insetRect(page, 0, 1);
            InvertRect(m_dc, &page);
        }

    private:
        HDC m_dc;
        RECT m_bounds;
        bool m_vertical;
        const ScrollBarLook& m_look;
    };

}

void paintScrollBar(HDC dc, const RECT& bounds, Orientation orientation, const ScrollBarLayout& bar,
    const ScrollBarLook& look, HBRUSH track, bool enabled)
{
    BarPainter painter(dc, bounds, orientation, look);
    RECT trackRect = painter.span(bar.trackStart(), bar.trackEnd());
    // The track is filled anew on each paint because invertPage flips the pixels it finds; without
    // the fill, a second paint during the same press would flip them back.
    FillRect(dc, &trackRect, track);
    frameSolid(dc, bounds, systemColor(COLOR_WINDOWFRAME));
    if (bar.arrowSize() <= 0)
        return;
    painter.arrow(painter.span(0, bar.arrowSize()), ScrollPart::LineUp, enabled);
    painter.arrow(painter.span(bar.length() - bar.arrowSize(), bar.length()), ScrollPart::LineDown, enabled);
    if (!bar.hasThumb())
        return;
    // A dragged thumb is drawn where the mouse holds it, even while the range still has the old
    // position.
    int thumb = look.draggedThumb.value_or(bar.thumbStart());
    // The page area being stepped through shows inverted while held.
    if (look.pressedInside && look.pressed == ScrollPart::PageUp)
        painter.invertPage(bar.trackStart(), thumb);
    if (look.pressedInside && look.pressed == ScrollPart::PageDown)
        painter.invertPage(thumb + bar.thumbSize(), bar.trackEnd());
    painter.thumb(painter.span(thumb, thumb + bar.thumbSize()));
}

}
