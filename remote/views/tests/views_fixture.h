// A fresh handheld with a face library in the program folder and an application object whose
// current device the views read.
#pragma once

#include <filesystem>
#include <memory>

#include "remote/app/quil_app.h"
#include "remote/views/dib_surface.h"
#include "window_base_fixture.h"

namespace views_test {

// The library the test binary was built with (the real one or the fixture).
std::filesystem::path BuiltFaceLibrary();

class ViewsTest : public WindowBaseTest {
  protected:
    // With `library` false the program folder has no face library.
    explicit ViewsTest(bool library = true);

    CDeviceEntry& Device() { return app_->GetCurrentDeviceEntry(); }
    static COLORREF PixelOf(const CDibSurface& surface, int x, int y);
    static void Fill(CDibSurface& surface, COLORREF color);

    std::unique_ptr<CQuilApp> app_;
};

} // namespace views_test
