// Cairo set up to draw a reference stroke as our pen draws it.
#pragma once

#include <cairo.h>
#include <cstdint>

namespace benchsupport {

// Hard edges (our lines are not antialiased) and round caps, as our wide
// pens have, `width` pixels wide.
inline void strokeLikeOurPen(cairo_t* cairo, double width)
{
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cairo, width);
}

// An image surface filled with `background` (0xRRGGBB) and a cairo context
// on it that strokes in black as our pen of `penWidth` does.
class PenCanvas {
public:
    PenCanvas(cairo_format_t format, int width, int height, uint32_t background, double penWidth)
        : m_surface(cairo_image_surface_create(format, width, height))
        , m_cairo(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cairo, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
            (background & 0xFF) / 255.0);
        cairo_paint(m_cairo);
        strokeLikeOurPen(m_cairo, penWidth);
        cairo_set_source_rgb(m_cairo, 0, 0, 0);
    }
    ~PenCanvas()
    {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    PenCanvas(const PenCanvas&) = delete;
    PenCanvas& operator=(const PenCanvas&) = delete;

    cairo_t* cairo() const { return m_cairo; }
    void flush() const { cairo_surface_flush(m_surface); }
    const uint8_t* pixels() const { return cairo_image_surface_get_data(m_surface); }
    int stride() const { return cairo_image_surface_get_stride(m_surface); }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};

}
