// Cairo set up to draw a reference stroke as our pen draws it.
#pragma once

#include <cairo.h>

namespace benchsupport {

// Hard edges (our lines are not antialiased) and round caps, as our wide
// pens have, `width` pixels wide.
inline void strokeLikeOurPen(cairo_t* cairo, double width)
{
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cairo, width);
}

}
