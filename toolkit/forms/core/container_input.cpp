// The container's focus, Tab order, keys, text, timers and pointer routing.
#include <algorithm>

#include "toolkit/forms/core/container.h"
#include "toolkit/forms/core/control.h"
#include "toolkit/forms/form/form.h"

void Container::set_focus(Control* control) {
    if (focused_ == control)
        return;
    // The old control is told before focused_ changes, so it still counts as focused while it
    // handles the loss.
    Control* old = focused_;
    if (active_ && old)
        old->on_focus_lost();
    focused_ = control;
    // The loss handler may have removed the new control, so its registration is checked before it
    // is called.
    if (active_ && control && is_registered(control))
        control->on_focus_gained();
}

bool Container::is_focused(const Control* control) const {
    return active_ && focused_ == control;
}

void Container::set_active(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    if (!active) {
        if (focused_)
            focused_->on_focus_lost();
        return;
    }
    if (!focused_)
        tab_to_next(true);
    if (focused_)
        focused_->on_focus_gained();
}

bool Container::take_native_focus() {
    return focused_ ? focused_->take_native_focus() : false;
}

bool Container::tab_to_next(bool forward) {
    std::vector<Control*> candidates;
    for (Control* c : controls_) {
        // Controls that are hidden or disabled, by themselves or through the container, are left
        // out of the Tab order.
        if (c->want_focus() && c->is_visible() && c->is_enabled())
            candidates.push_back(c);
    }
    // Equal tab orders keep the z-order sequence, so controls that set none are visited from the
    // bottom up.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Control* a, const Control* b) {
        return a->get_tab_order() < b->get_tab_order();
    });
    if (candidates.empty())
        return false;
    auto at = std::find(candidates.begin(), candidates.end(), focused_);
    // With no focus, or focus on a control that is no candidate, the walk enters at the end it
    // would come from: the first going forward, the last going back.
    if (at == candidates.end()) {
        set_focus(forward ? candidates.front() : candidates.back());
        return true;
    }
    if (forward) {
        // The focus still moves when the walk wraps, but the result tells the caller that the end
        // was passed: with tab orders 1, 2 and 3, going forward from 3 focuses 1 and returns
        // false. A single candidate keeps the focus and also returns false.
        if (at + 1 == candidates.end()) {
            set_focus(candidates.front());
            return false;
        }
        set_focus(*(at + 1));
        return true;
    }
    if (at == candidates.begin()) {
        set_focus(candidates.back());
        return false;
    }
    set_focus(*(at - 1));
    return true;
}

bool Container::on_text(const std::wstring& text) {
    return focused_ ? focused_->on_text(text) : false;
}

bool Container::on_key_down(KeyCode key) {
    // The focused control sees the key first, so one that uses Tab itself can keep it from moving
    // the focus.
    if (focused_ && focused_->on_key_down(key))
        return true;
    if (key != KEY_TAB || !host_)
        return false;
    // Tab with Ctrl or Alt is left unhandled for the caller.
    if (host_->key_state(KEY_CTRL) || host_->key_state(KEY_ALT))
        return false;
    // Shift reverses the direction. A wrap returns false, so the key then counts as unhandled
    // although the focus has moved.
    return tab_to_next(!host_->key_state(KEY_SHIFT));
}

bool Container::on_key_up(KeyCode key) {
    return focused_ ? focused_->on_key_up(key) : false;
}

void Container::on_timer(uint32_t timer_id) {
    for (Control* c : snapshot()) {
        // Every control gets the id and compares it with its own timer; one removed by an earlier
        // handler is skipped.
        if (is_registered(c))
            c->on_timer_message(timer_id);
    }
}

Control* Container::topmost_at(Point p) const {
    // Walks from the top of the z-order. Enabled state is not tested here, so a disabled control
    // shields those beneath it.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->is_visible() && (*it)->hit_test(p))
            return *it;
    }
    return nullptr;
}

bool Container::set_hover(Control* control) {
    Control* old = hover_;
    if (old && old != control) {
        // The old control is told while hover_ still names it.
        old->on_pointer_leave();
        old->invalidate();
    }
    hover_ = control;
    // The cursor is applied on each call, even for an unchanged control, and falls back to the
    // default one when the control sets none.
    if (control && control->get_cursor().is_set())
        control->get_cursor().apply();
    else
        Cursor().apply();
    return control && control != old;
}

void Container::pointer_move(Point p) {
    last_pointer_ = p;
    // During a capture the hover stays as it was, and the captured control gets moves from outside
    // its rectangle too.
    if (capture_) {
        capture_->on_pointer_move(p);
        return;
    }
    Control* hit = topmost_at(p);
    if (!hit || !hit->is_enabled()) {
        set_hover(nullptr);
        return;
    }
    bool changed = set_hover(hit);
    hit->on_pointer_move(p);
    // The move handler may have deleted the control, so it is checked before being redrawn.
    if (changed && is_registered(hit))
        hit->invalidate();
}

void Container::pointer_down(int button, Point p, uint32_t flags) {
    last_pointer_ = p;
    // A second button pressed during a capture goes to the control that already holds it, wherever
    // the pointer is.
    if (!capture_) {
        Control* hit = topmost_at(p);
        if (hit && hit->is_enabled()) {
            set_hover(hit);
            capture_ = hit;
            if (hit->want_focus())
                set_focus(hit);
        } else if (hit) {
            set_hover(nullptr);
        }
    }
    // Read again from capture_, because focus handlers may have removed the control, and
    // unregistering clears the capture.
    Control* target = capture_;
    if (!target)
        return;
    // Marked before the handler runs, so that a handler disabling the container gets the matching
    // release.
    held_[button] = true;
    if (button == 0)
        target->on_pen_down(p, flags);
    else if (button == 1)
        target->on_button1_down(p, flags);
    else
        target->on_context_down(p, flags);
}

void Container::pointer_up(int button, Point p, uint32_t flags) {
    last_pointer_ = p;
    Control* target = capture_;
    // A release with no capture has no press to match and is dropped.
    if (!target)
        return;
    held_[button] = false;
    if (button == 0)
        target->on_pen_up(p, flags);
    else if (button == 1)
        target->on_button1_up(p, flags);
    else
        target->on_context_up(p, flags);
    // The handler may have removed the control (and so the capture) or pressed anew.
    if (capture_ == target && !held_[0] && !held_[1] && !held_[2])
        capture_ = nullptr;
}

bool Container::hit_any(Point p) const {
    return topmost_at(p) != nullptr;
}

bool Container::gestures_at(Point p) const {
    Control* hit = topmost_at(p);
    return hit && hit->gestures(p);
}

void Container::scroll_step(Point p, int32_t steps) {
    // A captured control takes the scroll steps even when the pointer is over another one.
    if (Control* target = capture_ ? capture_ : topmost_at(p))
        target->on_scroll_step(p, steps);
}
