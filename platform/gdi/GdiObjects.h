// The drawing objects behind pen, brush, font, bitmap, palette and region
// handles, and the checked lookup of a handle to its object.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/HandleTable.h"

#include <memory>
#include <vector>

namespace gdi {

using kernel::HandleKind;

// An object that device contexts select. Stock objects are shared and
// never deleted; a selected object cannot be deleted either.
class GdiObject : public kernel::HandleObject {
public:
    bool isStock() const { return m_stock; }
    void markStock() { m_stock = true; }
    int selectionCount() const { return m_selections; }
    void addSelection() { ++m_selections; }
    void removeSelection()
    {
        if (m_selections > 0)
            --m_selections;
    }

private:
    bool m_stock = false;
    int m_selections = 0;
};

class Pen final : public GdiObject {
public:
    static constexpr HandleKind Kind = HandleKind::Pen;
    explicit Pen(const LOGPEN& logPen)
        : logPen(logPen)
    {
    }
    int style() const { return int(logPen.lopnStyle); }
    // 0 and 1 both draw one-pixel lines.
    int width() const { return logPen.lopnWidth.x < 1 ? 1 : logPen.lopnWidth.x; }
    bool isNull() const { return style() == PS_NULL; }

    LOGPEN logPen;
};

class Brush final : public GdiObject {
public:
    static constexpr HandleKind Kind = HandleKind::Brush;
    explicit Brush(const LOGBRUSH& logBrush)
        : logBrush(logBrush)
    {
    }
    bool isNull() const { return logBrush.lbStyle == BS_NULL; }

    LOGBRUSH logBrush;
    // The 8 x 8 corner of a pattern brush's bitmap, copied at creation.
    std::unique_ptr<Surface> pattern;
};

class Font final : public GdiObject {
public:
    static constexpr HandleKind Kind = HandleKind::Font;
};

class Bitmap final : public GdiObject {
public:
    static constexpr HandleKind Kind = HandleKind::Bitmap;
    explicit Bitmap(std::unique_ptr<Surface> surface)
        : surface(std::move(surface))
    {
    }

    std::unique_ptr<Surface> surface;
    // The memory context it is selected into; a bitmap is in at most one.
    uint32_t selectedInto = 0;
};

class LogicalPalette final : public GdiObject {
public:
    static constexpr HandleKind Kind = HandleKind::Palette;
    explicit LogicalPalette(std::vector<PALETTEENTRY> entries);

    uint32_t id() const { return m_id; }
    // System index of each entry, valid once the palette was realised.
    std::vector<uint8_t> systemIndex;
    bool realized = false;
    std::vector<PALETTEENTRY> entries;

private:
    uint32_t m_id;
};

class RegionObject final : public kernel::HandleObject {
public:
    static constexpr HandleKind Kind = HandleKind::Region;
    Region region;
};

// The session's handle table, reached without a call on every lookup. It
// is made before any code runs, so asking for it tests no guard.
inline kernel::HandleTable& handles()
{
    return kernel::HandleTable::the();
}

template<class T, class H> T* lookup(H handle)
{
    return handles().get<T>(handle, T::Kind);
}

inline HandleKind kindOfHandle(const void* handle)
{
    return handles().kindOf(kernel::HandleTable::valueOf(handle));
}

GdiObject* lookupSelectable(HGDIOBJ object);

// The object of a handle whose kind the caller has looked up already.
inline GdiObject* lookupSelectable(HGDIOBJ object, HandleKind kind)
{
    switch (kind) {
    case HandleKind::Pen:
    case HandleKind::Brush:
    case HandleKind::Font:
    case HandleKind::Bitmap:
    case HandleKind::Palette:
        return static_cast<GdiObject*>(handles().lookup(kernel::HandleTable::valueOf(object), kind));
    default:
        return nullptr;
    }
}

template<class H, class T> H addHandle(std::unique_ptr<T> object)
{
    uint32_t value = handles().add(T::Kind, std::move(object));
    return kernel::HandleTable::handleOf<H>(value);
}

}
