/*
 * Keeps the controls sorted by z-order, places them by their anchors and paints them from the
 * bottom up. Registering a control inserts it into the order and lays it out at once; set_rect
 * lays all of them out again. Sizes and automatic children come from the skin section, and reload
 * rebuilds both before the controls reread their own properties. Walks that call into controls use
 * a copy of the list and check registration before each call, since a handler may remove controls
 * on the way.
 */
#include "toolkit/forms/core/container.h"

#include <algorithm>

#include "toolkit/base/log/gluck.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/controls/auto_control.h"
#include "toolkit/forms/core/control.h"
#include "toolkit/forms/core/name_table.h"
#include "toolkit/forms/core/wide_math.h"

Container::Container(Form* host, Properties* skin, const std::wstring& id, SkinScope scope,
                     OwnerInterface* listener)
    : scope_(scope), skin_(skin), listener_(listener), host_(host) {
    if (scope == SCOPE_SECTION)
        section_ = id;
    else if (scope == SCOPE_KIND)
        name_ = id;
    read_size();
    // Starting at the design size makes the first layout leave controls where the design puts
    // them. Automatic children are not created here; that takes a call to create_auto_children or
    // reload.
    size_ = design_size_;
}

Container::~Container() {
    // Done in the body, while controls_ still exists, because each child's destructor unregisters
    // itself from it.
    delete_auto_children();
}

void Container::delete_auto_children() {
    while (!auto_children_.empty()) {
        Control* child = auto_children_.back();
        // Taken off the list before the delete, so the list holds no dangling pointer while the
        // destructor runs.
        auto_children_.pop_back();
        delete child;
    }
}

void Container::register_control(Control* control) {
    // Controls without an id are exempt, so many of them can share a container.
    if (!control->id().empty() && find_control(control->id()))
        gluck(L"Container::register_control",
              L"control with id {" + control->id() + L"} already exists in container");
    // upper_bound inserts after controls of equal z-order, so among equals the one registered last
    // is painted last and hit first.
    auto at = std::upper_bound(
        controls_.begin(), controls_.end(), control,
        [](const Control* a, const Control* b) { return a->get_zorder() < b->get_zorder(); });
    controls_.insert(at, control);
    layout_control(*control, origin_, size_);
}

void Container::unregister_control(Control* control) {
    if (focused_ == control)
        focused_ = nullptr;
    if (capture_ == control) {
        capture_ = nullptr;
        // Without this, a button held on the removed control would still count as held for the
        // next capture, which could then not end.
        std::fill(std::begin(held_), std::end(held_), false);
    }
    if (hover_ == control)
        hover_ = nullptr;
    control->stop_timer();
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it != controls_.end())
        controls_.erase(it);
}

bool Container::is_registered(const Control* control) const {
    return std::find(controls_.begin(), controls_.end(), control) != controls_.end();
}

Control* Container::find_control(const std::wstring& id) const {
    for (Control* c : controls_) {
        if (c->id() == id)
            return c;
    }
    return nullptr;
}

void Container::resort() {
    // The stable sort keeps the present order among equal z-orders, so resorting does not shuffle
    // overlapping controls.
    std::stable_sort(controls_.begin(), controls_.end(), [](const Control* a, const Control* b) {
        return a->get_zorder() < b->get_zorder();
    });
}

bool Container::has_skin_section() const {
    return scope_ != SCOPE_NONE && !section_.empty() && skin_;
}

void Container::read_size() {
    if (has_skin_section())
        design_size_ = skin_->get_form_point(section_, L"Size", Point{});
}

void Container::create_auto_children() {
    if (!has_skin_section())
        return;
    uint32_t count = skin_->get_auto_child_count(section_);
    for (uint32_t i = 0; i < count; ++i) {
        auto [id, kind] = skin_->get_auto_child(section_, i);
        // A kind that yields no control is skipped; the others are owned by this container.
        if (Control* child = create_auto_control(kind, this, id, SCOPE_SECTION))
            auto_children_.push_back(child);
    }
}

void Container::reload() {
    // The old children go first so that their ids are free again, and the size is read before new
    // ones are made because registering them lays them out against design_size_.
    delete_auto_children();
    read_size();
    create_auto_children();
    for (Control* c : snapshot()) {
        // The check compares pointers and does not dereference them, so it works for a control
        // that has been deleted meanwhile.
        if (is_registered(c))
            c->reload();
    }
    // Control::load_properties writes the z-order without sorting, so the order is restored once
    // at the end.
    resort();
}

uint32_t Container::get_color(const std::wstring& name, uint32_t fallback) {
    return has_skin_section() ? skin_->get_form_color(section_, name, fallback) : fallback;
}
std::wstring Container::get_text(const std::wstring& name, const std::wstring& fallback) {
    return has_skin_section() ? skin_->get_form_text(section_, name, fallback) : fallback;
}
int32_t Container::get_scaled_int(const std::wstring& name, int32_t fallback) {
    return has_skin_section() ? skin_->get_form_scaled_int(section_, name, fallback) : fallback;
}
int32_t Container::get_int(const std::wstring& name, int32_t fallback) {
    return has_skin_section() ? skin_->get_form_int(section_, name, fallback) : fallback;
}
Point Container::get_point(const std::wstring& name, Point fallback) {
    return has_skin_section() ? skin_->get_form_point(section_, name, fallback) : fallback;
}
Font Container::get_font(const std::wstring& name, const Font& fallback) {
    return has_skin_section() ? skin_->get_form_font(section_, name, fallback) : fallback;
}
Cursor Container::get_cursor(const std::wstring& name, const Cursor& fallback) {
    return has_skin_section() ? skin_->get_form_cursor(section_, name, fallback) : fallback;
}
Picture Container::get_picture(const std::wstring& name, const Picture& fallback) {
    return has_skin_section() ? skin_->get_form_picture(section_, name, fallback) : fallback;
}

void Container::set_visible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    for (Control* c : snapshot()) {
        // A control hidden by its own flag sees no change in its effective visibility and is not
        // told.
        if (is_registered(c) && c->own_visible())
            c->on_visible_changed(c->is_visible());
    }
}

void Container::set_enabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!enabled) {
        set_hover(nullptr);
        // Buttons still held get their release at the last pointer position, so a drag or press
        // does not stay open in a disabled container. A release handler may remove the control,
        // hence the capture check before each one.
        if (Control* held = capture_) {
            for (int b = 0; b < 3; ++b) {
                if (!held_[b] || capture_ != held)
                    continue;
                held_[b] = false;
                if (b == 0)
                    held->on_pen_up(last_pointer_, 0);
                else if (b == 1)
                    held->on_button1_up(last_pointer_, 0);
                else
                    held->on_context_up(last_pointer_, 0);
            }
            capture_ = nullptr;
        }
    }
    for (Control* c : snapshot()) {
        if (is_registered(c) && c->own_enabled()) {
            c->on_enabled_changed(c->is_enabled());
            c->invalidate();
        }
    }
}

void Container::set_origin_and_size(Point origin, Point size) {
    origin_ = origin;
    size_ = size;
}

void Container::layout_control(Control& control, Point origin, Point size) {
    Point p = control.design_position();
    Point s = control.design_size();
    auto axis = [](int32_t anchor, int64_t o, int64_t n, int64_t d, int64_t pos, int64_t sz,
                   int64_t& out_pos, int64_t& out_size) {
        // A design extent of zero cannot be scaled, so such an axis falls back to the fixed offset
        // and size.
        bool ratio = anchor == RATIO && d != 0;
        // MAX_SIDE keeps the distance to the far edge: position 150 in a design width of 200
        // becomes 250 in a width of 300.
        if (anchor == MAX_SIDE)
            out_pos = o + pos - d + n;
        else if (ratio)
            out_pos = o + (pos * n) / d;
        else
            out_pos = o + pos;
        // BOTH_SIDE stretches by the container's growth. RATIO scales both edges and subtracts, so
        // neighbours still meet after rounding: with 100 scaled to 150, position 33 and size 33
        // give edges 49 and 99, and a neighbour designed at 66 also starts at 99.
        if (anchor == BOTH_SIDE)
            out_size = sz - d + n;
        else if (ratio)
            out_size = ((pos + sz) * n) / d - (pos * n) / d;
        else
            out_size = sz;
    };
    // The sums and products are formed in 64 bits and clamped at the end, so large coordinates do
    // not overflow on the way.
    int64_t x = 0, y = 0, w = 0, h = 0;
    axis(control.anchor_x(), origin.x, size.x, design_size_.x, p.x, s.x, x, w);
    axis(control.anchor_y(), origin.y, size.y, design_size_.y, p.y, s.y, y, h);
    control.set_rect({clamp32(x), clamp32(y)}, {clamp32(w), clamp32(h)});
}

void Container::set_rect(Point origin, Point size) {
    origin_ = origin;
    size_ = size;
    // Layout runs from the topmost control down, the reverse of painting.
    std::vector<Control*> now = snapshot();
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (is_registered(*it))
            layout_control(**it, origin_, size_);
    }
}

Point Container::content_extent() const {
    Point extent = design_size_;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const Control& c = **it;
        Point s = c.design_size();
        Point q = c.get_preferred_size();
        // Asks how large the container must be for a stretching control to get its preferred size:
        // preferred 400, designed 150 in a container of 200, needs 400 - 150 + 200 = 450. Controls
        // with other anchors do not widen the result.
        if (c.anchor_x() == BOTH_SIDE)
            extent.x = std::max(extent.x, clamp32(int64_t{q.x} - s.x + design_size_.x));
        if (c.anchor_y() == BOTH_SIDE)
            extent.y = std::max(extent.y, clamp32(int64_t{q.y} - s.y + design_size_.y));
    }
    return extent;
}

void Container::paint(Canvas& canvas, Point origin, Point size) {
    for (Control* c : snapshot()) {
        if (!is_registered(c) || !c->is_visible())
            continue;
        Point p = c->position();
        Point s = c->size();
        // Controls that merely touch the edge of the painted area are skipped; the 64-bit sums
        // keep far positions from wrapping.
        if (int64_t{p.x} < int64_t{origin.x} + size.x &&
            int64_t{p.y} < int64_t{origin.y} + size.y && int64_t{p.x} + s.x > origin.x &&
            int64_t{p.y} + s.y > origin.y)
            c->paint(canvas);
    }
}
