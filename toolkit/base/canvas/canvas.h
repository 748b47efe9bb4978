// The painter handed to every paint operation: a device context with a stack of clip
// rectangles, and solid fills, lines and pixels.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/types.h"
#include "toolkit/base/canvas/colour.h"
#include "toolkit/base/text/point.h"

class Canvas {
  public:
    // The canvas's own rectangle (origin, origin + size) is the bottom of the clip stack.
    Canvas(HDC dc, Point origin, Point size);
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    // Clips to the intersection of (origin, origin + size) with the rectangle in force.
    void push_clip(Point origin, Point size);
    // Returns to the rectangle in force before the matching push; the canvas's own rectangle
    // stays.
    void pop_clip();
    // The clip becomes exactly the rectangle in force.
    void apply_clip();
    const RECT& clip() const { return clips_.back(); }
    size_t clip_depth() const { return clips_.size(); }

    void fill_rect(Point origin, Point size, Rgb colour);
    // From `from` towards `to`, the end point not drawn.
    void line(Point from, Point to, Rgb colour);
    void set_pixel(Point point, Rgb colour);

  protected:
    // For canvases whose context is made by a derived class.
    void set_dc(HDC dc) { dc_ = dc; }

  private:
    HDC dc_;
    std::vector<RECT> clips_;
};

// Owns the canvas of one paint.
class CanvasPtr {
  public:
    CanvasPtr() = default;
    explicit CanvasPtr(Canvas* canvas) : canvas_(canvas) {}
    // Takes the canvas; an earlier one still owned is deleted.
    void reset(Canvas* canvas) { canvas_.reset(canvas); }
    Canvas* get() const { return canvas_.get(); }
    Canvas& operator*() const { return *canvas_; }
    Canvas* operator->() const { return canvas_.get(); }
    void push_clip(Point origin, Point size) { canvas_->push_clip(origin, size); }
    void pop_clip() { canvas_->pop_clip(); }
    void fill_rect(Point origin, Point size, Rgb colour) {
        canvas_->fill_rect(origin, size, colour);
    }
    void line(Point from, Point to, Rgb colour) { canvas_->line(from, to, colour); }
    void set_pixel(Point point, Rgb colour) { canvas_->set_pixel(point, colour); }

  private:
    std::unique_ptr<Canvas> canvas_;
};
