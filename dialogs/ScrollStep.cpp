/*
 * Turns a scroll code into a new value by moving the old one or replacing it, then limits the
 * result.
 */
#include "dialogs/ScrollStep.h"

#include <algorithm>

int ScrolledValue(int nValue, UINT nSBCode, UINT nPos, const ScrollRange& range)
{
    switch (nSBCode) {
    case SB_LINELEFT:
        nValue -= 1;
        break;
    case SB_LINERIGHT:
        nValue += 1;
        break;
    case SB_PAGELEFT:
        nValue -= range.nPage;
        break;
    case SB_PAGERIGHT:
        nValue += range.nPage;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nValue = nPos;
        break;
    case SB_LEFT:
        nValue = range.nMin;
        break;
    case SB_RIGHT:
        nValue = range.nMax;
        break;
    default:
        break;
    }
    // std::clamp needs its low bound not above its high one; with nMax below nMin the answer is
    // nMin.
    return std::clamp(nValue, range.nMin, std::max(range.nMin, range.nMax));
}
