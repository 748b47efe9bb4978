// The forms tests' emulated handheld: a temporary device, the test driver, and a program thread
// (the user-interface thread) with the toolkit's application object, on which forms are made,
// run and destroyed while the test thread taps, presses and looks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/form/form.h"

namespace forms_test {

// Runs code on the program thread through a window of its own, so that tasks also run inside
// the toolkit's modal loops.
class UiThread {
  public:
    // With the toolkit's application object on that thread, or without (for code that makes
    // its own).
    UiThread(handheld::testing::Driver& driver, bool with_application);
    ~UiThread();
    // Runs the task there and waits for it.
    void run(std::function<void()> task);
    // Runs it there without waiting (for a task that enters a modal loop).
    void post(std::function<void()> task);

  private:
    handheld::testing::Driver& driver_;
    HWND tasks_ = nullptr;
};

class FormsTest : public testing::Test {
  protected:
    explicit FormsTest(bool with_application = true);
    ~FormsTest() override;

    // Writes the skin made from its description to \skins\test.skin and loads it for a screen
    // of this size. Pictures the skin names that no file was written for become one-pixel BMPs.
    Properties& load_skin(std::string_view text, Point screen = {240, 320});
    // The compiled test gallery's skin and its pictures in \skins, loaded for a screen of this
    // size.
    Properties& load_gallery_skin(Point screen);
    // An RGBA picture (0xAARRGGBB pixels) in the skin's folder, and a 1-bit mask (1 opaque).
    void write_picture(const std::wstring& name, int width, int height,
                       const std::vector<uint32_t>& pixels);
    void write_mask(const std::wstring& name, int width, int height,
                    const std::vector<uint8_t>& opaque);
    // A solid picture.
    void write_solid(const std::wstring& name, int width, int height, uint32_t argb);
    // Solid 4 by 4 pictures "red", "green", "blue" and "grey".
    void write_colour_pictures();
    // The skin's form of that id, made on the program thread, active and in front.
    std::unique_ptr<Form> open_form(const std::wstring& id, OwnerInterface* listener);

    handheld::testing::TempDevice device;
    handheld::testing::Driver driver;
    std::unique_ptr<UiThread> ui;
    std::unique_ptr<Properties> skin;
    std::vector<std::wstring> written_;
};

// The top-level window of a form, seen from the test thread.
RECT window_rect(HWND hwnd);

} // namespace forms_test
