/*
 * Implements a counted handle on a shared image node together with the handle's own slice
 * geometry. Nodes come from and return to PictureRepSet, while copies just raise the node's count.
 * Drawing, hit testing and colour lookup are passed to the shared representation along with the
 * handle itself, which supplies the points and the stretch flag. map_point works the other way
 * round from drawing, from a destination point back to a source pixel.
 */
#include "toolkit/base/picture/picture.h"

#include "toolkit/base/picture/picture_rep_set.h"
#include "toolkit/base/text/numbers.h"
#include "toolkit/base/text/scan.h"

namespace {

// Wraps like the handheld's 32-bit arithmetic instead of overflowing.
int32_t scaled_coordinate(int32_t value, int32_t factor) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(factor));
}

} // namespace

// Each constructor adds a user to the set and the destructor removes one, so the two must stay
// paired, even for empty handles.
Picture::Picture() {
    PictureRepSet::add_user();
}

Picture::Picture(const Picture& other)
    : node_(other.node_), a_(other.a_), b_(other.b_), c_(other.c_), d_(other.d_),
      stretch_(other.stretch_) {
    PictureRepSet::add_user();
    if (node_) {
        ++node_->count;
    }
}

Picture& Picture::operator=(const Picture& other) {
    // Handles on the same node, self-assignment included, skip the exchange. Otherwise releasing
    // first could drop the last reference to the very node about to be copied.
    if (node_ != other.node_) {
        release_rep();
        node_ = other.node_;
        if (node_) {
            ++node_->count;
        }
    }
    a_ = other.a_;
    b_ = other.b_;
    c_ = other.c_;
    d_ = other.d_;
    stretch_ = other.stretch_;
    return *this;
}

Picture::~Picture() {
    // The node goes back before this handle stops counting as a user, since the release still
    // needs the set.
    release_rep();
    PictureRepSet::remove_user();
}

Picture Picture::load(const std::wstring& path, const std::wstring& name, bool stretch) {
    return load_scaled(path, name, stretch, 1);
}

Picture Picture::load_scaled(const std::wstring& path, const std::wstring& name, bool stretch,
                             int32_t scale) {
    Picture picture;
    picture.take_rep(path, name, scale);
    // With A and B at 0 and C and D at the full size, the fixed zones are empty and the whole
    // image is the middle.
    const Point size = picture.node_->rep->size();
    picture.c_ = size;
    picture.d_ = size;
    picture.set_stretch(stretch);
    return picture;
}

// Overwrites node_ without releasing it, so the handle must be empty when this is called.
void Picture::take_rep(const std::wstring& path, const std::wstring& name, int32_t scale) {
    node_ = PictureRepSet::instance()->acquire({path, name, scale});
}

void Picture::release_rep() {
    if (node_) {
        PictureRepSet::instance()->release(node_);
        node_ = nullptr;
    }
}

PictureRep* Picture::get_rep() const {
    return node_ ? node_->rep.get() : nullptr;
}

const PictureKey* Picture::get_key() const {
    return node_ ? &node_->key : nullptr;
}

bool Picture::is_valid() const {
    return !node_ || node_->rep->image() != nullptr;
}

Point Picture::min_size() const {
    return {(b_.x - a_.x) + (d_.x - c_.x), (b_.y - a_.y) + (d_.y - c_.y)};
}

Point Picture::natural_size() const {
    return d_ - a_;
}

const wchar_t* Picture::parse(const wchar_t* begin, const wchar_t* end, const std::wstring& path,
                              int32_t factor) {
    // The points are gathered locally first, so a failure part-way leaves the handle's geometry
    // and representation as they were.
    Point points[4];
    const wchar_t* at = begin;
    for (Point& p : points) {
        at = parse_point(at, end, p);
        if (!at) {
            return nullptr;
        }
    }
    at = skip_spaces(at, end);
    std::wstring token;
    at = read_token(at, end, token);
    // A missing token means stretched; a token starting with anything but s or S means tiled.
    uint8_t stretch = 1;
    if (!token.empty()) {
        stretch = (token[0] == L's' || token[0] == L'S') ? 1 : 0;
    }
    at = skip_spaces(at, end);
    // The name is all the remaining text, so it may contain spaces.
    const std::wstring name(at, end);
    Point* targets[4] = {&a_, &b_, &c_, &d_};
    for (int i = 0; i < 4; ++i) {
        *targets[i] = {scaled_coordinate(points[i].x, factor),
                       scaled_coordinate(points[i].y, factor)};
    }
    stretch_ = stretch;
    // A handle that already has a representation keeps it and only takes the new geometry; path
    // and name are then ignored.
    if (!node_) {
        take_rep(path, name, factor);
    }
    return end;
}

// Example with destination 0 to 100 and A, B, C, D at 0, 10, 20, 30: the end zone starts at 90.
// Offset 95 maps to 20 + 5 = 25. Offset 50 lies in the middle: stretched it maps to 10 + 40 * 10 /
// 80 = 15, tiled to 10 + 40 % 10 = 10.
int32_t Picture::map_axis(int32_t p, int32_t d0, int32_t d1, int32_t a, int32_t b, int32_t c,
                          int32_t d, bool stretch) {
    if (p < d0 || p >= d1) {
        return -1;
    }
    // 64-bit throughout: geometry from outside must not overflow.
    const int64_t off = int64_t{p} - d0;
    const int64_t start = int64_t{b} - a;
    if (off <= start) {
        return static_cast<int32_t>(a + off);
    }
    const int64_t end_start = (int64_t{d1} - d0) - (int64_t{d} - c);
    if (off >= end_start) {
        return static_cast<int32_t>(c + (off - end_start));
    }
    const int64_t middle = int64_t{c} - b;
    // Here off lies strictly between start and end_start, so the divisor is above 0.
    if (stretch) {
        return static_cast<int32_t>(b + ((off - start) * middle) / (end_start - start));
    }
    // An empty source middle has nothing to repeat, and the remainder below would divide by zero.
    if (middle == 0) {
        return 0;
    }
    return static_cast<int32_t>(b + (off - start) % middle);
}

Point Picture::map_point(Point point, Point origin, Point end) const {
    const bool s = stretch();
    return {map_axis(point.x, origin.x, end.x, a_.x, b_.x, c_.x, d_.x, s),
            map_axis(point.y, origin.y, end.y, a_.y, b_.y, c_.y, d_.y, s)};
}

void Picture::draw(Canvas& canvas, Point origin, Point size) const {
    if (node_) {
        node_->rep->draw(canvas, origin, origin + size, *this);
    }
}

bool Picture::hit_test(Point point, Point origin, Point size) const {
    return !node_ || node_->rep->hit_test(point, origin, origin + size, *this);
}

std::array<uint8_t, 4> Picture::pixel_colour(Point point, Point origin, Point size) const {
    if (!node_) {
        return {0, 0, 0, 0};
    }
    return node_->rep->pixel_colour(point, origin, origin + size, *this);
}

bool is_mask_name(const std::wstring& name) {
    if (name.size() <= 2) {
        return false;
    }
    // The length test above keeps a bare "_1" from counting as a mask. These are the suffixes
    // PictureRep::load appends to find one.
    const std::wstring tail = name.substr(name.size() - 2);
    return tail == L"_1" || tail == L"_8";
}
