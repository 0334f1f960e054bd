/*
 * Implements the device context: its life in the handle table, the objects selected into it, its
 * clip, and the paints and painters that drawing code asks it for. make reuses a parked context
 * where it can, and destroy parks one again after resetting it to stock selections. Selections are
 * kept as handle values and looked up at each use, so an object that has died is noticed and
 * replaced by a default or reported as none. The clip is stored in device coordinates; for window
 * contexts it has to be moved by m_origin to reach surface coordinates, while for the others the
 * two agree.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SystemPalette.h"

#include <array>
#include <memory>
#include <new>
#include <utility>

namespace gdi {

namespace {

    using kernel::HandleTable;

    // Gives null when the value names no live object of that kind; callers rely on this to notice
    // deleted objects.
    GdiObject* objectOf(uint32_t value, HandleKind kind)
    {
        return static_cast<GdiObject*>(handles().lookup(value, kind));
    }

    // Fills an 8 by 8 tile row by row, with 1 where the hatch line runs. Cell y * 8 + x belongs to
    // column x of row y, so HS_HORIZONTAL sets cells 56 to 63. An unknown style leaves the tile
    // without lines.
    std::array<uint32_t, 64> hatchCells(int style)
    {
        std::array<uint32_t, 64> cells {};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool on = false;
                switch (style) {
                case HS_HORIZONTAL:
                    on = y == 7;
                    break;
                case HS_VERTICAL:
                    on = x == 7;
                    break;
                case HS_FDIAGONAL:
                    on = x == y;
                    break;
                case HS_BDIAGONAL:
                    on = x + y == 7;
                    break;
                case HS_CROSS:
                    on = x == 7 || y == 7;
                    break;
                case HS_DIAGCROSS:
                    on = x == y || x + y == 7;
                    break;
                }
                cells[size_t(y * 8 + x)] = on;
            }
        }
        return cells;
    }

}

namespace {
    // Never destroyed: contexts still in the handle table are deleted at exit.
    std::vector<void*>& recycledContexts()
    {
        static auto* recycled = new std::vector<void*>();
        return *recycled;
    }
}

void* DeviceContext::operator new(size_t size)
{
    auto& recycled = recycledContexts();
    // The kept blocks fit exactly one DeviceContext, so any other size must go to the global
    // allocator.
    if (size != sizeof(DeviceContext) || recycled.empty())
        return ::operator new(size);
    void* memory = recycled.back();
    recycled.pop_back();
    return memory;
}

void DeviceContext::operator delete(void* memory, size_t size)
{
    auto& recycled = recycledContexts();
    // At most 32 blocks are kept for reuse; the rest go back to the heap. The size test matches
    // the one in operator new, so that only blocks of the right size enter the list.
    if (size == sizeof(DeviceContext) && recycled.size() < 32) {
        recycled.push_back(memory);
        return;
    }
    ::operator delete(memory);
}

DeviceContext::DeviceContext(DCKind kind, const std::shared_ptr<Device>& device, const InitialSelections& initial)
    : m_kind(kind)
    , m_device(device)
    , m_stock(initial)
{
    selectStock();
}

// The stock defaults need no selection counts, so there is nothing to adopt.
void DeviceContext::selectStock()
{
    m_state.pen = m_stock.pen;
    m_state.brush = m_stock.brush;
    m_state.font = m_stock.font;
    m_state.palette = m_stock.palette;
    // Only a memory context draws on a bitmap; for the others 0 means none is selected.
    m_state.bitmap = m_kind == DCKind::Memory ? m_stock.bitmap : 0;
}

// Made again where it lies: a new state made and moved in would cost the
// clearing of all its room first. Inline in DeleteDC, which parks nearly
// every context so; the state holds no clip by then, so there is nothing
// for its destructor to end.
[[gnu::always_inline]] inline void DeviceContext::remake()
{
    ::new (&m_state) DCState;
    selectStock();
    m_origin = {};
    m_visible.clear();
    m_visibleSource = nullptr;
}

// Out of line, so that DeleteDC's usual way makes no call and keeps
// nothing across one.
[[gnu::noinline]] bool DeviceContext::startAgain()
{
    // Must come before the state is destroyed, because the handles to release are read from it.
    // The saved states can simply be dropped, since save takes no selection counts for them.
    releaseSelections(m_state);
    std::destroy_at(&m_state);
    m_saved.clear();
    remake();
    return true;
}

HDC DeviceContext::create(DCKind kind, const std::shared_ptr<Device>& device)
{
    DeviceContext* context = make(kind, device);
    return context ? HandleTable::handleOf<HDC>(context->m_handle) : nullptr;
}

namespace {
    // The screen and window contexts deleted last, parked in the handle
    // table, which still owns them; a few of each kind cover those open at
    // once while windows paint.
    struct KeptContexts {
        static constexpr size_t Room = 4;
        struct List {
            std::array<DeviceContext*, Room> contexts {};
            size_t count = 0;
        };
        // By kind; only those of screen and window contexts hold any.
        std::array<List, 4> lists {};
        // The table's clear count when they were parked: clearing it
        // destroys them.
        uint32_t atClear = 0;

        // Null for a kind that is not kept.
        List* of(DCKind kind)
        {
            if (kind != DCKind::Display && kind != DCKind::Window)
                return nullptr;
            // A changed clear count means the parked contexts are gone, so the lists are emptied
            // without touching the pointers in them.
            if (atClear != handles().clearCount()) [[unlikely]] {
                atClear = handles().clearCount();
                for (List& list : lists)
                    list.count = 0;
            }
            return &lists[size_t(kind)];
        }
        // Whether one more of `kind` may be kept.
        bool hasRoomFor(DCKind kind)
        {
            // Goes through of, which also drops stale entries, so keep can index the list directly
            // afterwards.
            const List* list = of(kind);
            return list && list->count < Room;
        }
        // Keeps `context`, of a kind hasRoomFor made room for.
        void keep(DeviceContext* context)
        {
            List& list = lists[size_t(context->kind())];
            list.contexts[list.count++] = context;
        }
    };
    constinit KeptContexts kept;
}

// Takes the context parked last, if its kind is kept, and otherwise makes a new one. Null comes
// back when there is no device or the handle table has no room for a new context.
DeviceContext* DeviceContext::make(DCKind kind, const std::shared_ptr<Device>& device)
{
    if (!device)
        return nullptr;
    KeptContexts::List* list = kept.of(kind);
    while (list && list->count) {
        DeviceContext* context = list->contexts[--list->count];
        const uint32_t value = handles().reopen(context->m_handle, Kind);
        if (!value)
            continue; // left to the table, which still owns it
        // Must follow the reopened handle, because bitmaps record the context holding them by this
        // value.
        context->m_handle = value;
        // Parked contexts are listed by kind and not by device, so one taken again may still refer
        // to another device.
        if (context->m_device != device) [[unlikely]]
            context->useDevice(device);
        return context;
    }
    return makeNew(kind, device);
}

// Out of line, as the two below: nearly every context made is a kept one
// taken again for the same device, which then makes no call and keeps
// nothing across one.
[[gnu::noinline]] DeviceContext* DeviceContext::makeNew(DCKind kind, const std::shared_ptr<Device>& device)
{
    return enter(std::unique_ptr<DeviceContext>(new DeviceContext(kind, device, initialSelections())));
}

[[gnu::noinline]] void DeviceContext::useDevice(const std::shared_ptr<Device>& device)
{
    m_device = device;
}

DeviceContext* DeviceContext::enter(std::unique_ptr<DeviceContext> context)
{
    // The pointer is taken before the move, after which the table owns the context. When add
    // fails, the caller gets null and must not use the object.
    DeviceContext* raw = context.get();
    const uint32_t value = handles().add(Kind, std::move(context));
    if (!value)
        return nullptr;
    raw->m_handle = value;
    return raw;
}

// A parked context is made fresh at once, so that nothing it held stays
// selected; the stock objects it starts with live as long as the table
// that parks it.
bool DeviceContext::destroy(HDC dc)
{
    const uint32_t value = HandleTable::valueOf(dc);
    DeviceContext* context = lookupDC(dc);
    // parkFound is asked last because it changes the table: a context without room in the lists
    // must not be parked. Whatever fails here goes to remove, whose result is then the answer.
    if (!context || !kept.hasRoomFor(context->m_kind) || !handles().parkFound(value, Kind))
        return handles().remove(value, Kind);
    kept.keep(context);
    // With only stock selected there are no counts to give back, so the state can be rebuilt
    // directly; otherwise startAgain releases the selections first.
    if (!context->holdsOnlyStock()) [[unlikely]]
        return context->startAgain();
    context->remake();
    return true;
}

DeviceContext::~DeviceContext()
{
    releaseSelections(m_state);
}

// Undoes the selection counts of one state. Initial stock objects carry none and are skipped, as
// are empty slots and handles whose object has died.
void DeviceContext::releaseHeld(const DCState& state)
{
    const std::pair<uint32_t, HandleKind> slots[]
        = { { state.pen, HandleKind::Pen }, { state.brush, HandleKind::Brush }, { state.font, HandleKind::Font },
              { state.palette, HandleKind::Palette }, { state.bitmap, HandleKind::Bitmap } };
    for (auto [value, kind] : slots) {
        GdiObject* object = value && !isInitialStock(value) ? objectOf(value, kind) : nullptr;
        if (!object)
            continue;
        object->removeSelection();
        // The mark is cleared only if it names this context, so another context's hold on the
        // bitmap stays.
        if (kind == HandleKind::Bitmap && static_cast<Bitmap*>(object)->selectedInto == m_handle)
            static_cast<Bitmap*>(object)->selectedInto = 0;
    }
}

// Takes up the objects a state names; any that died meanwhile, or a
// bitmap another context holds now, gives way to the stock default.
void DeviceContext::adoptSelections(DCState& state)
{
    const InitialSelections initial = m_stock;
    auto adopt = [&](uint32_t& value, HandleKind kind, uint32_t fallback) {
        if (value == fallback)
            return;
        GdiObject* object = objectOf(value, kind);
        if (!object) {
            value = fallback;
            object = objectOf(value, kind);
        }
        if (object)
            object->addSelection();
    };
    adopt(state.pen, HandleKind::Pen, initial.pen);
    adopt(state.brush, HandleKind::Brush, initial.brush);
    adopt(state.font, HandleKind::Font, initial.font);
    adopt(state.palette, HandleKind::Palette, initial.palette);
    if (m_kind != DCKind::Memory) {
        state.bitmap = 0;
        return;
    }
    auto* bitmap = static_cast<Bitmap*>(objectOf(state.bitmap, HandleKind::Bitmap));
    // A bitmap marked with this context's own handle may be taken up again; only a mark from
    // another context makes it unavailable.
    if (!bitmap || (bitmap->selectedInto && bitmap->selectedInto != m_handle)) {
        state.bitmap = initial.bitmap;
        bitmap = static_cast<Bitmap*>(objectOf(state.bitmap, HandleKind::Bitmap));
    }
    if (isInitialStock(state.bitmap))
        return;
    bitmap->addSelection();
    // Stock bitmaps carry no mark, so several contexts can have the same one selected at once.
    if (!bitmap->isStock())
        bitmap->selectedInto = m_handle;
}

// Finds what drawing lands on: the selected bitmap's surface for a memory context, the device's
// own for the rest. Null is a normal answer, for instance for a printer between pages, and callers
// must check for it.
Surface* DeviceContext::surface()
{
    if (m_kind == DCKind::Memory) {
        auto* bitmap = static_cast<Bitmap*>(objectOf(m_state.bitmap, HandleKind::Bitmap));
        return bitmap ? bitmap->surface.get() : nullptr;
    }
    return m_device->surface();
}

PixelFormat DeviceContext::format()
{
    Surface* target = surface();
    // Without a surface the device's own format stands in, so colours can still be matched.
    return target ? target->format() : m_device->format();
}

ColorMatcher DeviceContext::colors()
{
    return ColorMatcher(format(), m_device->systemPalette(), palette());
}

void DeviceContext::setWindowGeometry(IntPoint origin, Region&& visible)
{
    m_origin = origin;
    m_visible = std::move(visible);
    // The region given here is final; a source left in place could later replace it through
    // workOutVisible.
    m_visibleSource = nullptr;
}

// Cleared before it is asked, so that the region is worked out once.
void DeviceContext::workOutVisible()
{
    m_visible = std::exchange(m_visibleSource, nullptr)(kernel::HandleTable::handleOf<HDC>(m_handle));
}

IntRect DeviceContext::deviceToLogical(const IntRect& device) const
{
    // The mapping is a plain shift without scaling. With windowOrg.x 10 and viewportOrg.x 2, dx is
    // 8, so device x 5 becomes logical x 13.
    int dx = m_state.windowOrg.x - m_state.viewportOrg.x, dy = m_state.windowOrg.y - m_state.viewportOrg.y;
    return device.translated(dx, dy);
}

Region DeviceContext::drawingArea()
{
    if (m_kind == DCKind::Window) {
        Region area = visible();
        // The visible region is in surface coordinates and the clip is not. With an origin of
        // (100, 50), surface point (110, 60) becomes (10, 10), which is the form m_state.clip is
        // kept in.
        area.offset(-m_origin.x, -m_origin.y);
        return area;
    }
    Surface* target = surface();
    return target ? Region(target->bounds()) : Region();
}

// Works out where drawing may land, in surface coordinates. A window combines its visible region
// with the clip, the others use the clip or the whole surface, and the result never reaches past
// the surface. Without a surface it is empty.
Region DeviceContext::effectiveClip()
{
    Surface* target = surface();
    if (!target)
        return {};
    Region area;
    if (m_kind == DCKind::Window) {
        area = visible();
        if (m_state.clip) {
            // A copy is moved, so that the stored clip stays relative to the window's origin.
            Region clip = *m_state.clip;
            clip.offset(m_origin.x, m_origin.y);
            area.intersect(clip);
        }
    } else if (m_state.clip) {
        area = *m_state.clip;
        if (clipWithin(target->bounds()))
            return area;
    } else {
        return Region(target->bounds());
    }
    area.intersect(target->bounds());
    return area;
}

bool DeviceContext::clipWithin(const IntRect& bounds) const
{
    IntRect box = m_state.clip->bounds();
    // An empty clip counts as within, since it has nothing to cut off.
    return box.isEmpty() || bounds.contains(box);
}

int DeviceContext::clipComplexity()
{
    Surface* target = surface();
    // Answers from the stored clip when it needs no cutting, which saves effectiveClip the copy.
    if (target && m_kind != DCKind::Window && m_state.clip && clipWithin(target->bounds()))
        return m_state.clip->complexity();
    return effectiveClip().complexity();
}

int DeviceContext::excludeClip(const IntRect& device)
{
    if (!m_state.clip && m_kind != DCKind::Window) {
        // Cut from the surface's bounds, the clip lies within them.
        Surface* target = surface();
        m_state.clip = Region::difference(target ? target->bounds() : IntRect {}, device.normalized());
        return target ? m_state.clip->complexity() : clipComplexity();
    }
    // No clip means the whole drawing area, so that area has to be written out before a piece can
    // be taken from it. For a window it is the visible region as it stands now.
    if (!m_state.clip)
        m_state.clip = drawingArea();
    m_state.clip->subtract(device.normalized());
    return clipComplexity();
}

int DeviceContext::intersectClip(const IntRect& device)
{
    // The clip starts as the drawing area, so the intersection cannot reach beyond it. Normalizing
    // lets the caller give the corners in either order.
    if (!m_state.clip)
        m_state.clip = drawingArea();
    m_state.clip->intersect(device.normalized());
    return clipComplexity();
}

int DeviceContext::selectClip(const Region* device)
{
    // The region is copied, so the caller's object may change or be deleted afterwards. Null
    // removes the clip, which opens the whole drawing area again.
    if (device)
        m_state.clip = *device;
    else
        m_state.clip.reset();
    return clipComplexity();
}

namespace {
    // A region within the surface, as a window's visible region nearly
    // always is, is borrowed as it stands; any other is cut to the surface.
    // Each painter is made where it is returned: an empty optional made
    // first and filled later costs the clearing of all its room.
    [[gnu::always_inline]] inline std::optional<Painter> painterWithin(Surface& target, const Region& clip)
    {
        const IntRect bounds = clip.bounds();
        if (target.bounds().contains(bounds))
            return std::optional<Painter>(std::in_place, target, clip, bounds);
        return std::optional<Painter>(std::in_place, target, clip);
    }
}

// Chooses the cheapest clip that is right for the context: the stored clip, the surface's bounds
// or the visible region. Only a window that also has a clip needs a combined region built. Nothing
// is returned when there is no surface to draw on.
std::optional<Painter> DeviceContext::painter()
{
    Surface* target = surface();
    if (!target)
        return std::nullopt;
    if (m_kind != DCKind::Window && m_state.clip)
        return painterWithin(*target, *m_state.clip);
    if (m_kind != DCKind::Window)
        return std::optional<Painter>(std::in_place, *target, target->bounds());
    if (!m_state.clip)
        return painterWithin(*target, visible());
    return std::optional<Painter>(std::in_place, *target, effectiveClip());
}

// Offers the clip without copying it. True with a null clip means the whole surface within bounds.
// False means there is no surface, a window's clip would have to be combined first, or the region
// leaves the surface; clip and bounds are then not to be used. The pointer leads into this
// context, so it must not be kept past a change to the clip or visible region.
bool DeviceContext::borrowedClip(Surface*& target, const Region*& clip, IntRect& bounds)
{
    target = surface();
    if (!target)
        return false;
    if (m_kind != DCKind::Window && !m_state.clip) {
        clip = nullptr;
        bounds = target->bounds();
        return true;
    }
    if (m_kind == DCKind::Window && m_state.clip)
        return false;
    clip = m_kind == DCKind::Window ? &visible() : &*m_state.clip;
    bounds = clip->bounds();
    return target->bounds().contains(bounds);
}

Pen* DeviceContext::pen()
{
    // The handle may name a pen that was deleted while selected; the stock black pen then stands
    // in.
    if (auto* selected = static_cast<Pen*>(objectOf(m_state.pen, HandleKind::Pen)))
        return selected;
    return lookup<Pen>(stockObject(BLACK_PEN));
}

Brush* DeviceContext::brush()
{
    if (auto* selected = static_cast<Brush*>(objectOf(m_state.brush, HandleKind::Brush)))
        return selected;
    return lookup<Brush>(stockObject(WHITE_BRUSH));
}

LogicalPalette* DeviceContext::palette()
{
    if (auto* selected = static_cast<LogicalPalette*>(objectOf(m_state.palette, HandleKind::Palette)))
        return selected;
    return lookup<LogicalPalette>(stockObject(DEFAULT_PALETTE));
}

Paint DeviceContext::penPaint()
{
    return penPaint(pen());
}

uint32_t DeviceContext::matchedNative(COLORREF color, PixelFormat target)
{
    // A plain colour on a display without a palette needs no palette lookup.
    if ((color >> 24) == 0 && !isIndexed(target))
        return directNativeOf(target, color);
    // Reached by palette-relative colours in any format and by plain colours in indexed ones.
    return colors().solid(color);
}

Paint DeviceContext::penPaint(const Pen* selected)
{
    // Without a pen the colour is 0, which is black.
    return Paint::solid(solidNative(selected ? selected->logPen.lopnColor : 0, format()));
}

std::optional<Paint> DeviceContext::brushPaint()
{
    Brush* selected = brush();
    if (!selected)
        return std::nullopt;
    return brushPaint(*selected);
}

// Turns a brush into a solid colour or an 8 by 8 tile already in this context's pixel format. The
// tile holds the text and background colours of the moment, so it must be made again after either
// changes. Styles not handled here give no paint.
std::optional<Paint> DeviceContext::brushPaint(const Brush& brush)
{
    const LOGBRUSH& log = brush.logBrush;
    if (log.lbStyle == BS_SOLID)
        return solidPaint(log.lbColor);
    ColorMatcher matcher = colors();
    switch (log.lbStyle) {
    case BS_HATCHED: {
        std::array<uint32_t, 64> cells = hatchCells(log.lbHatch);
        const uint32_t line = matcher.solid(log.lbColor), back = matcher.solid(m_state.bkColor);
        uint64_t drawn = 0;
        for (size_t i = 0; i < 64; ++i) {
            // Bit i stands for cell i. For HS_HORIZONTAL bits 56 to 63 are set, so in transparent
            // mode only the bottom row is painted; in opaque mode the mask is full and the gaps
            // take the background colour.
            if (cells[i])
                drawn |= uint64_t(1) << i;
            cells[i] = cells[i] ? line : back;
        }
        return Paint::tiled(cells, m_state.bkMode == TRANSPARENT ? drawn : ~uint64_t(0));
    }
    case BS_PATTERN: {
        if (!brush.pattern)
            return std::nullopt;
        const Surface& pattern = *brush.pattern;
        // No palette is passed, so an indexed pattern is read through the system palette alone.
        ColorMatcher source(pattern.format(), m_device->systemPalette(), nullptr);
        const uint32_t fore = matcher.solid(m_state.textColor), back = matcher.solid(m_state.bkColor);
        std::array<uint32_t, 64> cells {};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The remainder repeats a pattern smaller than the tile: with a width of 4, x = 5
                // reads column 1. Of a larger one only the top left 8 by 8 pixels are used.
                uint32_t value = pattern.pixel(x % pattern.width(), y % pattern.height());
                // In a monochrome pattern set bits take the background colour and clear bits the
                // text colour. A pattern in the context's own format is copied value by value, and
                // any other is converted through RGB.
                if (pattern.format() == PixelFormat::Mono1)
                    cells[size_t(y * 8 + x)] = value ? back : fore;
                else if (pattern.format() == format())
                    cells[size_t(y * 8 + x)] = value;
                else
                    cells[size_t(y * 8 + x)] = matcher.image(source.rgbOf(value));
            }
        }
        return Paint::tiled(cells);
    }
    default:
        return std::nullopt;
    }
}

// Moves the selection count from the old object to the new one and returns the old handle value.
// Initial stock objects are left uncounted on both sides, which matches releaseHeld.
inline uint32_t DeviceContext::replaceSelection(uint32_t& slot, uint32_t value, HandleKind kind)
{
    uint32_t previous = slot;
    if (GdiObject* old = isInitialStock(previous) ? nullptr : objectOf(previous, kind))
        old->removeSelection();
    if (GdiObject* chosen = isInitialStock(value) ? nullptr : objectOf(value, kind))
        chosen->addSelection();
    slot = value;
    return previous;
}

// The handle's kind decides which slot changes, and the handle selected before is returned so the
// caller can put it back. Null means nothing was changed; palettes get it too, since they go
// through selectPalette.
HGDIOBJ DeviceContext::select(HGDIOBJ object)
{
    const uint32_t value = HandleTable::valueOf(object);
    const HandleKind kind = handles().kindOf(value);
    uint32_t previous = 0;
    switch (kind) {
    case HandleKind::Pen:
        previous = replaceSelection(m_state.pen, value, kind);
        break;
    case HandleKind::Brush:
        previous = replaceSelection(m_state.brush, value, kind);
        break;
    case HandleKind::Font:
        previous = replaceSelection(m_state.font, value, kind);
        break;
    case HandleKind::Bitmap: {
        if (m_kind != DCKind::Memory)
            return nullptr;
        auto* bitmap = lookup<Bitmap>(object);
        // Has to come before the check below, which would refuse a bitmap this context already
        // holds.
        if (value == m_state.bitmap)
            return object;
        // A bitmap can be in only one context at a time, unless it is a stock one.
        if (!bitmap->isStock() && bitmap->selectedInto)
            return nullptr;
        // Done while m_state.bitmap still names the old bitmap; once the slot is replaced its mark
        // could no longer be found this way.
        if (auto* old = static_cast<Bitmap*>(objectOf(m_state.bitmap, kind)); old && old->selectedInto == m_handle)
            old->selectedInto = 0;
        previous = replaceSelection(m_state.bitmap, value, kind);
        if (!bitmap->isStock())
            bitmap->selectedInto = m_handle;
        break;
    }
    case HandleKind::Region: {
        auto* region = lookup<RegionObject>(object);
        // For a region the result is the complexity of the new clip cast to a handle, not a handle
        // to put back.
        return HandleTable::handleOf<HGDIOBJ>(uint32_t(selectClip(&region->region)));
    }
    default:
        return nullptr;
    }
    return HandleTable::handleOf<HGDIOBJ>(previous);
}

HPALETTE DeviceContext::selectPalette(HPALETTE palette)
{
    uint32_t previous = replaceSelection(m_state.palette, HandleTable::valueOf(palette), HandleKind::Palette);
    return HandleTable::handleOf<HPALETTE>(previous);
}

int DeviceContext::save()
{
    // The copy takes no selection counts, so a saved object can be deleted before restore, and
    // adoptSelections deals with that. The returned depth is the level that brings this state
    // back.
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

bool DeviceContext::restore(int level)
{
    const int depth = int(m_saved.size());
    // Negative levels count back from the latest: at depth 3, -1 gives 3 and -3 gives 1, while -4
    // gives 0 and is refused below.
    if (level < 0)
        level = depth + 1 + level;
    if (level < 1 || level > depth)
        return false;
    // Moved out first, because the resize destroys this state together with all those saved after
    // it.
    DCState target = std::move(m_saved[size_t(level - 1)]);
    m_saved.resize(size_t(level - 1));
    // Release comes before the assignment, which overwrites the handles it reads, and adoption
    // after it, so that the counts and the bitmap's mark match the restored state.
    releaseSelections(m_state);
    m_state = std::move(target);
    adoptSelections(m_state);
    return true;
}

}
