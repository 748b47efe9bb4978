/*
 * Relays sixteen events one step up the chain of owners. Each method asks next_owner() at the
 * moment of the call and repeats the same call there with unchanged arguments, so `sender` stays
 * the control that raised the event however many steps it climbs. As the next owner is not cached,
 * a control that is detached stops forwarding from its next event on. The int-returning events of
 * OwnerInterface are not relayed: they answer 0 unless a class overrides them.
 */
#include "toolkit/forms/core/forwarding_owner.h"

void ForwardingOwner::on_click(Control* sender, Point point) {
    if (OwnerInterface* next = next_owner())
        next->on_click(sender, point);
}
void ForwardingOwner::on_item_click(Control* sender, GridCell cell) {
    if (OwnerInterface* next = next_owner())
        next->on_item_click(sender, cell);
}
void ForwardingOwner::on_item_context(Control* sender, GridCell cell) {
    if (OwnerInterface* next = next_owner())
        next->on_item_context(sender, cell);
}
// `end` travels by reference, so a receiver that needs it after the call must copy it.
void ForwardingOwner::on_inplace_edit_end(Control* sender, const InplaceEditEnd& end) {
    if (OwnerInterface* next = next_owner())
        next->on_inplace_edit_end(sender, end);
}
void ForwardingOwner::on_event11(Control* sender, int32_t value) {
    if (OwnerInterface* next = next_owner())
        next->on_event11(sender, value);
}
void ForwardingOwner::on_scroll(Control* sender, int32_t position) {
    if (OwnerInterface* next = next_owner())
        next->on_scroll(sender, position);
}
// No sender goes along; a receiver can tell commands apart only by the id.
void ForwardingOwner::on_command(const std::wstring& id) {
    if (OwnerInterface* next = next_owner())
        next->on_command(id);
}
void ForwardingOwner::on_track(Control* sender, double value) {
    if (OwnerInterface* next = next_owner())
        next->on_track(sender, value);
}
void ForwardingOwner::on_track_set(Control* sender) {
    if (OwnerInterface* next = next_owner())
        next->on_track_set(sender);
}
void ForwardingOwner::on_change(Control* sender, int32_t value) {
    if (OwnerInterface* next = next_owner())
        next->on_change(sender, value);
}
void ForwardingOwner::on_header_click(Control* sender, int32_t column) {
    if (OwnerInterface* next = next_owner())
        next->on_header_click(sender, column);
}
void ForwardingOwner::on_header_context(Control* sender, int32_t column) {
    if (OwnerInterface* next = next_owner())
        next->on_header_context(sender, column);
}
void ForwardingOwner::on_selection_change(Control* sender, int32_t value) {
    if (OwnerInterface* next = next_owner())
        next->on_selection_change(sender, value);
}
// Control overrides this with an empty body, so a request made on a control does not get here.
void ForwardingOwner::request_focus() {
    if (OwnerInterface* next = next_owner())
        next->request_focus();
}
// The item is passed by mutable reference, so changes made by the receiver are seen by whoever
// raised the event.
void ForwardingOwner::on_update_menu_item(MenuItem& item) {
    if (OwnerInterface* next = next_owner())
        next->on_update_menu_item(item);
}
void ForwardingOwner::on_event22(Control* sender, int32_t value) {
    if (OwnerInterface* next = next_owner())
        next->on_event22(sender, value);
}
