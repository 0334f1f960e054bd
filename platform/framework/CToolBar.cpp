#include "platform/framework/CToolBar.h"

#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowCreation.h"
#include "platform/kernel/Module.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

constexpr int SeparatorWidth = 8;

uint32_t rgbOf(COLORREF color)
{
    return (static_cast<uint32_t>(GetRValue(color)) << 16) | (static_cast<uint32_t>(GetGValue(color)) << 8)
        | GetBValue(color);
}

uint32_t sysColor(int index)
{
    return rgbOf(::GetSysColor(index));
}

// A packed DIB decoded to 0x00RRGGBB pixels, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

bool decodePackedDib(const std::vector<uint8_t>& dib, DecodedImage& out)
{
    if (dib.size() < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER header;
    memcpy(&header, dib.data(), sizeof header);
    int bits = header.biBitCount;
    if (header.biSize < sizeof header || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0
        || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return false;
    int width = header.biWidth;
    int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    size_t colors = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bits)) : 0;
    size_t tableOffset = header.biSize;
    size_t bitsOffset = tableOffset + colors * sizeof(RGBQUAD);
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (dib.size() < bitsOffset + stride * static_cast<size_t>(height))
        return false;
    std::vector<uint32_t> table(colors);
    for (size_t i = 0; i < colors; ++i) {
        const uint8_t* q = dib.data() + tableOffset + i * sizeof(RGBQUAD);
        table[i] = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        int sourceRow = header.biHeight > 0 ? height - 1 - y : y;
        const uint8_t* row = dib.data() + bitsOffset + stride * static_cast<size_t>(sourceRow);
        for (int x = 0; x < width; ++x) {
            uint32_t value;
            switch (bits) {
            case 1:
                value = table[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4: {
                size_t index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
                value = index < table.size() ? table[index] : 0;
                break;
            }
            case 8:
                value = row[x] < table.size() ? table[row[x]] : 0;
                break;
            default: {
                const uint8_t* p = row + x * (bits / 8);
                value = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
            }
            out.pixels[static_cast<size_t>(y) * width + x] = value;
        }
    }
    return true;
}

// The colours of one button drawing.
struct ButtonColors {
    uint32_t face = sysColor(COLOR_BTNFACE);
    uint32_t shadow = sysColor(COLOR_BTNSHADOW);
    uint32_t highlight = sysColor(COLOR_BTNHIGHLIGHT);
    uint32_t frame = sysColor(COLOR_WINDOWFRAME);
};

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill)
        : m_width(width)
        , m_height(height)
        , m_pixels(static_cast<size_t>(width) * height, fill)
    {
    }
    void set(int x, int y, uint32_t color)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[static_cast<size_t>(y) * m_width + x] = color;
    }
    void hline(int x1, int x2, int y, uint32_t color)
    {
        for (int x = x1; x <= x2; ++x)
            set(x, y, color);
    }
    void vline(int x, int y1, int y2, uint32_t color)
    {
        for (int y = y1; y <= y2; ++y)
            set(x, y, color);
    }
    // As a bottom-up 24-bit DIB.
    void toDib(std::vector<uint8_t>& bytes) const
    {
        size_t stride = ((static_cast<size_t>(m_width) * 3 + 3) / 4) * 4;
        bytes.assign(stride * m_height, 0);
        for (int y = 0; y < m_height; ++y) {
            uint8_t* row = bytes.data() + stride * (m_height - 1 - y);
            for (int x = 0; x < m_width; ++x) {
                uint32_t c = m_pixels[static_cast<size_t>(y) * m_width + x];
                row[x * 3] = static_cast<uint8_t>(c);
                row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
            }
        }
    }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

// A button's style once enabled or disabled: a disabled button is never
// shown pressed.
UINT enabledStyle(UINT style, BOOL bOn)
{
    style &= ~TBBS_DISABLED;
    return bOn ? style : (style | TBBS_DISABLED) & ~TBBS_PRESSED;
}

}

// The state of one tool bar element as its command update sets it.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        auto* bar = static_cast<CToolBar*>(m_pOther);
        bar->setStyle(m_nIndex, enabledStyle(bar->GetButtonStyle(m_nIndex), bOn));
    }
    void SetCheck(int nCheck) override
    {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        bar->setStyle(m_nIndex, style);
    }
};

CToolBar::CToolBar()
{
    m_cyTopBorder = 3;
    m_cyBottomBorder = 3;
}

CToolBar::~CToolBar() = default;

LPCSTR PASCAL CToolBar::ClassName()
{
    static const char name[] = "AfxControlBar";
    return afx::registerFrameworkClass(name, 0, ::LoadCursor(nullptr, IDC_ARROW)) ? name : nullptr;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    constexpr DWORD BarStyles = CBRS_ALIGN_ANY | CBRS_BORDER_ANY;
    m_dwStyle = dwStyle & BarStyles;
    SetOwner(pParentWnd);
    LPCSTR className = ClassName();
    if (!className)
        return FALSE;
    CRect rect;
    pParentWnd->GetClientRect(&rect);
    CSize size = CalcFixedLayout(FALSE, TRUE);
    return CreateEx(0, className, nullptr, dwStyle & ~BarStyles, 0, 0, rect.Width(), size.cy, pParentWnd->m_hWnd,
        reinterpret_cast<HMENU>(static_cast<uintptr_t>(nID)));
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    m_nImages = m_sizeImage.cx > 0 ? m_cxImageStrip / m_sizeImage.cx : 0;
    ++m_imageGeneration;
    if (m_cyHeight)
        SetHeight(m_cyHeight);
    if (m_hWnd)
        Invalidate();
}

void CToolBar::SetHeight(int cyHeight)
{
    m_cyHeight = cyHeight;
    int inside = cyHeight - ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0) - ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    int spare = std::max(inside - m_sizeButton.cy, 0);
    m_cyBottomBorder = spare / 2;
    m_cyTopBorder = spare - m_cyBottomBorder;
    if (m_hWnd)
        Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (m_cyHeight)
        return CSize(bStretch ? 32767 : 0, m_cyHeight);
    int lines = ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0) + ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    return CSize(bStretch ? 32767 : 0, m_cyTopBorder + m_sizeButton.cy + m_cyBottomBorder + lines);
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName)
{
    if (!IS_INTRESOURCE(lpszResourceName))
        return FALSE;
    return LoadBitmap(static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszResourceName)));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    const kernel::Module* module = kernel::moduleOf(AfxGetResourceHandle());
    if (!module)
        return FALSE;
    auto it = module->bitmaps.find(static_cast<WORD>(nIDResource));
    if (it == module->bitmaps.end())
        return FALSE;
    DecodedImage image;
    if (!decodePackedDib(it->second, image))
        return FALSE;
    m_sourceImage = std::move(image.pixels);
    m_cxImageStrip = image.width;
    m_cyImageStrip = image.height;
    m_nImages = m_sizeImage.cx > 0 ? m_cxImageStrip / m_sizeImage.cx : 0;
    m_nBitmapId = nIDResource;
    mapImages();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

void CToolBar::mapImages()
{
    uint32_t text = sysColor(COLOR_BTNTEXT);
    uint32_t shadow = sysColor(COLOR_BTNSHADOW);
    uint32_t face = sysColor(COLOR_BTNFACE);
    uint32_t highlight = sysColor(COLOR_BTNHIGHLIGHT);
    ++m_imageGeneration;
    m_image.resize(m_sourceImage.size());
    std::transform(m_sourceImage.begin(), m_sourceImage.end(), m_image.begin(), [&](uint32_t color) {
        switch (color) {
        case 0x000000:
            return text;
        case 0x808080:
            return shadow;
        case 0xC0C0C0:
            return face;
        case 0xFFFFFF:
            return highlight;
        default:
            return color;
        }
    });
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    m_elements.assign(static_cast<size_t>(nIDCount), Element {});
    int image = 0;
    for (int i = 0; lpIDArray && i < nIDCount; ++i) {
        Element& element = m_elements[static_cast<size_t>(i)];
        element.nID = lpIDArray[i];
        if (element.nID == ID_SEPARATOR) {
            element.nStyle = TBBS_SEPARATOR;
            element.iImage = SeparatorWidth;
        } else {
            element.nStyle = TBBS_BUTTON;
            element.iImage = image++;
        }
    }
    m_nCount = nIDCount;
    m_iButtonCapture = -1;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].nID == nIDFind)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_elements[static_cast<size_t>(nIndex)].nID;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        *lpRect = CRect();
        return;
    }
    CRect inside;
    if (m_hWnd)
        GetClientRect(&inside);
    CalcInsideRect(inside);
    int x = inside.left;
    for (int i = 0;; ++i) {
        const Element& element = m_elements[static_cast<size_t>(i)];
        int width = (element.nStyle & TBBS_SEPARATOR) ? element.iImage : m_sizeButton.cx;
        if (i == nIndex) {
            *lpRect = CRect(x, inside.top, x + width, inside.top + m_sizeButton.cy);
            return;
        }
        x += width - 1;
    }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    const Element& element = m_elements[static_cast<size_t>(nIndex)];
    nID = element.nID;
    nStyle = element.nStyle;
    iImage = element.iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Element& element = m_elements[static_cast<size_t>(nIndex)];
    bool moves = ((element.nStyle | nStyle) & TBBS_SEPARATOR) && element.iImage != iImage;
    moves = moves || ((element.nStyle ^ nStyle) & TBBS_SEPARATOR);
    CRect before;
    GetItemRect(nIndex, &before);
    element.nID = nID;
    element.nStyle = nStyle;
    element.iImage = iImage;
    if (m_iButtonCapture == nIndex)
        m_iButtonCapture = -1;
    if (!m_hWnd)
        return;
    if (moves) {
        // The elements to the right move with a new width.
        CRect rest;
        GetClientRect(&rest);
        rest.left = before.left;
        InvalidateRect(&rest, FALSE);
    } else {
        InvalidateElement(nIndex);
    }
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_elements[static_cast<size_t>(nIndex)].nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    setStyle(nIndex, nStyle);
}

void CToolBar::setStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Element& element = m_elements[static_cast<size_t>(nIndex)];
    if (element.nStyle == nStyle)
        return;
    element.nStyle = nStyle;
    InvalidateElement(nIndex);
}

void CToolBar::InvalidateElement(int nIndex)
{
    if (!m_hWnd)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect, FALSE);
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_elements[static_cast<size_t>(i)].nStyle & TBBS_SEPARATOR)
            continue;
        CRect rect;
        GetItemRect(i, &rect);
        if (rect.PtInRect(point))
            return i;
    }
    return -1;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const Element& element = m_elements[static_cast<size_t>(i)];
        if (element.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = element.nID;
        const afx::CommandRoute& route = m_routes.routeOf(pTarget, static_cast<size_t>(i), state);
        // Without an update handler a button's state is only whether its
        // command has a handler, which the maps fix for the whole run: the
        // button is left alone once it shows that.
        if (route.hasUpdateHandler) {
            if (!state.RunUpdateHandler(pTarget) && bDisableIfNoHndler)
                state.Enable(route.hasHandler);
        } else if (bDisableIfNoHndler && enabledStyle(element.nStyle, route.hasHandler) != element.nStyle) {
            state.Enable(route.hasHandler);
        }
    }
}

void CToolBar::composeButton(int nIndex, std::vector<uint8_t>& pixels) const
{
    const Element& element = m_elements[static_cast<size_t>(nIndex)];
    ButtonColors colors;
    int cx = m_sizeButton.cx;
    int cy = m_sizeButton.cy;
    Canvas canvas(cx, cy, colors.face);
    UINT style = element.nStyle;
    bool pushed = style & (TBBS_PRESSED | TBBS_CHECKED);
    bool dithered = (style & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !(style & TBBS_PRESSED);

    // The frame leaves the four corner pixels out, which rounds the button.
    canvas.hline(1, cx - 2, 0, colors.frame);
    canvas.hline(1, cx - 2, cy - 1, colors.frame);
    canvas.vline(0, 1, cy - 2, colors.frame);
    canvas.vline(cx - 1, 1, cy - 2, colors.frame);
    if (dithered) {
        for (int y = 2; y < cy - 1; ++y) {
            for (int x = 2; x < cx - 1; ++x)
                canvas.set(x, y, (x + y) % 2 ? colors.highlight : colors.face);
        }
    }
    if (pushed) {
        canvas.hline(1, cx - 2, 1, colors.shadow);
        canvas.vline(1, 1, cy - 2, colors.shadow);
    } else {
        canvas.hline(1, cx - 3, 1, colors.highlight);
        canvas.vline(1, 1, cy - 3, colors.highlight);
        canvas.hline(1, cx - 2, cy - 2, colors.shadow);
        canvas.hline(2, cx - 2, cy - 3, colors.shadow);
        canvas.vline(cx - 2, 1, cy - 2, colors.shadow);
        canvas.vline(cx - 3, 2, cy - 2, colors.shadow);
    }

    int image = element.iImage;
    if (image >= 0 && image < m_nImages && !m_image.empty()) {
        int left = (cx - m_sizeImage.cx) / 2 + (pushed ? 1 : 0);
        int top = (cy - m_sizeImage.cy) / 2 + (pushed ? 1 : 0);
        int rows = std::min<int>(m_sizeImage.cy, m_cyImageStrip);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < m_sizeImage.cx; ++x) {
                uint32_t color = m_image[static_cast<size_t>(y) * m_cxImageStrip + image * m_sizeImage.cx + x];
                bool ground = color == colors.face || color == colors.highlight;
                if (style & TBBS_DISABLED) {
                    // Embossed: the drawing's shape in highlight, offset by one
                    // pixel, under the same shape in shadow.
                    if (!ground) {
                        canvas.set(left + x + 1, top + y + 1, colors.highlight);
                    }
                    continue;
                }
                if (dithered && color == colors.face)
                    continue;
                canvas.set(left + x, top + y, color);
            }
        }
        if (style & TBBS_DISABLED) {
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < m_sizeImage.cx; ++x) {
                    uint32_t color = m_image[static_cast<size_t>(y) * m_cxImageStrip + image * m_sizeImage.cx + x];
                    if (color != colors.face && color != colors.highlight)
                        canvas.set(left + x, top + y, colors.shadow);
                }
            }
        }
    }
    canvas.toDib(pixels);
}

const std::vector<uint8_t>& CToolBar::composedButton(int nIndex)
{
    const Element& element = m_elements[static_cast<size_t>(nIndex)];
    const uint32_t colors[4] = { sysColor(COLOR_BTNFACE), sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT),
        sysColor(COLOR_WINDOWFRAME) };
    if (m_composed.size() < m_elements.size())
        m_composed.resize(m_elements.size());
    ComposedButton& kept = m_composed[static_cast<size_t>(nIndex)];
    bool current = !kept.pixels.empty() && kept.nStyle == element.nStyle && kept.iImage == element.iImage
        && kept.imageGeneration == m_imageGeneration && std::equal(colors, colors + 4, kept.colors);
    if (!current) {
        composeButton(nIndex, kept.pixels);
        kept.nStyle = element.nStyle;
        kept.iImage = element.iImage;
        kept.imageGeneration = m_imageGeneration;
        std::copy(colors, colors + 4, kept.colors);
    }
    return kept.pixels;
}

void CToolBar::DrawElement(CDC* pDC, int nIndex)
{
    const Element& element = m_elements[static_cast<size_t>(nIndex)];
    if (element.nStyle & TBBS_SEPARATOR)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    const std::vector<uint8_t>& pixels = composedButton(nIndex);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_sizeButton.cx;
    info.bmiHeader.biHeight = m_sizeButton.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    pDC->SetDIBitsToDevice(rect.left, rect.top, m_sizeButton.cx, m_sizeButton.cy, 0, 0, 0, m_sizeButton.cy,
        pixels.data(), &info, DIB_RGB_COLORS);
}

void CToolBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    for (int i = 0; i < GetCount(); ++i)
        DrawElement(pDC, i);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    int index = HitTest(point);
    if (index < 0 || (GetButtonStyle(index) & TBBS_DISABLED)) {
        Default();
        return;
    }
    m_iButtonCapture = index;
    SetCapture();
    setStyle(index, GetButtonStyle(index) | TBBS_PRESSED);
    UpdateWindow();
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0) {
        Default();
        return;
    }
    CRect rect;
    GetItemRect(m_iButtonCapture, &rect);
    UINT style = GetButtonStyle(m_iButtonCapture);
    UINT wanted = rect.PtInRect(point) ? (style | TBBS_PRESSED) : (style & ~TBBS_PRESSED);
    if (wanted != style) {
        setStyle(m_iButtonCapture, wanted);
        UpdateWindow();
    }
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0) {
        Default();
        return;
    }
    int index = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The release point decides, whether or not a move reported it first.
    CRect rect;
    GetItemRect(index, &rect);
    UINT style = GetButtonStyle(index) & ~TBBS_PRESSED;
    if (!rect.PtInRect(point) || (style & TBBS_DISABLED)) {
        setStyle(index, style);
        return;
    }
    if (style & TBBS_CHECKBOX)
        style ^= TBBS_CHECKED;
    setStyle(index, style);
    UpdateWindow();

    UINT id = GetItemID(index);
    CWnd* owner = GetOwner();
    if (!owner)
        return;
    HWND self = m_hWnd;
    HWND ownerWnd = owner->m_hWnd;
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, owner);
    if (id != 0)
        ::SendMessage(ownerWnd, WM_COMMAND, id, 0);
    // The command may have changed what the elements show; it may also have
    // destroyed the bar or its frame.
    if (frame && AfxFindAttachedWindow(self) == this && AfxFindAttachedWindow(ownerWnd) == frame)
        OnUpdateCmdUI(frame, TRUE);
}

void CToolBar::cancelTracking()
{
    if (m_iButtonCapture < 0)
        return;
    int index = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    setStyle(index, GetButtonStyle(index) & ~TBBS_PRESSED);
}

void CToolBar::OnCancelMode()
{
    cancelTracking();
    Default();
}

void CToolBar::OnSysColorChange()
{
    mapImages();
    Invalidate();
    Default();
}
