// Where a form goes: its start position, its extent and the work area (input panel included).
#include "toolkit/forms/core/wide_math.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/window/form_window.h"

namespace {

// Half the free space, truncated toward zero: a form larger than the area overhangs both sides.
int32_t centred(int64_t origin, int64_t room, int64_t extent) {
    return clamp32(origin + static_cast<int64_t>(static_cast<double>(room - extent) * 0.5));
}

} // namespace

void Form::place() {
    Point extent = content_extent();
    Point origin = get_window_rect();
    Point current = size();
    Point wanted = point_max(current, extent);
    if (start_position_ == 6 || current == Point{})
        return;
    WorkArea area = get_workarea(true);
    switch (start_position_) {
    case 0:
        wanted = extent;
        origin = get_point(L"Position", Point{});
        break;
    case 1:
        wanted = extent;
        origin = {centred(area.origin.x, area.size.x, extent.x),
                  centred(area.origin.y, area.size.y, extent.y)};
        break;
    case 2:
        wanted = extent;
        if (owner_) {
            Point at = owner_->get_window_rect();
            Point room = owner_->size();
            origin = {centred(at.x, room.x, extent.x), centred(at.y, room.y, extent.y)};
        } else {
            origin = {centred(area.origin.x, area.size.x, extent.x),
                      centred(area.origin.y, area.size.y, extent.y)};
        }
        break;
    case 3:
    case 4:
    case 5:
        wanted = point_max(extent, area.size);
        origin = area.origin;
        break;
    default:
        break;
    }
    window_->update_style(*this, origin, wanted);
    not_placed_ = false;
}
