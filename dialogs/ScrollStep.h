// Where a scroll bar's message takes a value that the dialog keeps
// itself: one line or one page to either side, the thumb's position, or
// either end; always within the range.
#pragma once

#include "platform/user/User.h"

struct ScrollRange {
    int nMin;
    int nMax;
    int nPage;
};

int ScrolledValue(int nValue, UINT nSBCode, UINT nPos, const ScrollRange& range);
