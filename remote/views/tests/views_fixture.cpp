/*
 * Sets up what a view test starts from: program folders on the temporary device, the face library
 * if wanted, and one current device named TV. The pixel helpers read and write a surface's bytes
 * directly.
 */
#include "views_fixture.h"

#include "platform/kernel/files.h"

namespace views_test {

std::filesystem::path BuiltFaceLibrary() {
    return ZIRK_FACE_LIBRARY;
}

ViewsTest::ViewsTest(bool library) : app_(std::make_unique<CQuilApp>()) {
    CreateDirectoryW(L"\\Program Files", nullptr);
    // CreateDirectoryW makes one level at a time, so the parent has to come first.
    CreateDirectoryW(L"\\Program Files\\ZirkRemote", nullptr);
    if (library)
        std::filesystem::copy_file(BuiltFaceLibrary(),
                                   device_.host_path(L"\\Program Files\\ZirkRemote\\RoZurOdo.dll"));
    app_->AddDevice(L"TV");
    app_->GetDeviceSet().SetCurrentName(L"TV");
}

COLORREF ViewsTest::PixelOf(const CDibSurface& surface, int x, int y) {
    const BYTE* p = surface.PixelAt(x, y);
    // The bytes lie blue, green, red.
    return RGB(p[2], p[1], p[0]);
}

void ViewsTest::Fill(CDibSurface& surface, COLORREF color) {
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x) {
            BYTE* p = surface.PixelAt(x, y);
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
}

} // namespace views_test
