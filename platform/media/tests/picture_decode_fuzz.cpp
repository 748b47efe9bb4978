// Damaged and hostile pictures through the image library: a refusal or a bitmap, never a crash.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/media/image_decode.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
};

DWORD read_input(LPSTR buffer, DWORD size, LPARAM user) {
    auto* in = reinterpret_cast<Input*>(user);
    size_t n = std::min<size_t>(size, in->size);
    std::memcpy(buffer, in->data, n);
    in->data += n;
    in->size -= n;
    return static_cast<DWORD>(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the depth asked for and whether transparency is overridden.
    static constexpr int kDepths[8] = {0, 1, 4, 8, 16, 24, 32, 0};
    const int depth = kDepths[data[0] & 7];
    const COLORREF transparent = (data[0] & 8) ? RGB(1, 2, 3) : CLR_INVALID;
    Input in{data + 1, size - 1};
    HBITMAP bitmap = nullptr;
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.phBM = &bitmap;
    info.iBitDepth = depth;
    info.lParam = reinterpret_cast<LPARAM>(&in);
    info.iScale = 100;
    info.iMaxWidth = 10000;
    info.iMaxHeight = 10000;
    info.pfnGetData = read_input;
    info.crTransparentOverride = transparent;
    if (SUCCEEDED(DecompressImageIndirect(&info)))
        DeleteObject(bitmap);
    return 0;
}
