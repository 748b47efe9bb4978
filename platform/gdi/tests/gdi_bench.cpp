// Cost of the drawing calls the screen is painted with.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace {

// The negative height makes the rows top-down. The pixel pointer is dropped, so nothing is written
// to the section here; the caller owns the bitmap and has to delete it.
HBITMAP make_section(int w, int h, int bpp) {
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), w, -h, 1, static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Contexts and bitmap are made outside the timed loop, so an iteration costs one blit of 240 by
// 320 pixels.
void full_screen_blit(benchmark::State& state, int src_bpp, DWORD rop) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP b = make_section(240, 320, src_bpp);
    HGDIOBJ old = SelectObject(mem, b);
    for (auto _ : state)
        BitBlt(screen, 0, 0, 240, 320, mem, 0, 0, rop);
    // An item is one pixel, 76,800 per iteration, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * 240 * 320);
    // The bitmap must be out of the context before it is deleted.
    SelectObject(mem, old);
    DeleteObject(b);
    DeleteDC(mem);
    DeleteDC(screen);
}

void BM_FullScreenBlit32(benchmark::State& s) {
    full_screen_blit(s, 32, SRCCOPY);
}
void BM_FullScreenBlit24(benchmark::State& s) {
    full_screen_blit(s, 24, SRCCOPY);
}
void BM_FullScreenBlit8(benchmark::State& s) {
    full_screen_blit(s, 8, SRCCOPY);
}
// SRCAND combines source and destination, so the screen is read as well as written; set against
// the 32-bit copy, this shows the price of that.
void BM_FullScreenSrcAnd32(benchmark::State& s) {
    full_screen_blit(s, 32, SRCAND);
}
BENCHMARK(BM_FullScreenBlit32);
BENCHMARK(BM_FullScreenBlit24);
BENCHMARK(BM_FullScreenBlit8);
BENCHMARK(BM_FullScreenSrcAnd32);

// The source is half the target in both directions, so each of its pixels covers a 2 by 2 block.
void BM_FullScreenStretch(benchmark::State& state) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP b = make_section(120, 160, 24);
    HGDIOBJ old = SelectObject(mem, b);
    for (auto _ : state)
        StretchBlt(screen, 0, 0, 240, 320, mem, 0, 0, 120, 160, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(b);
    DeleteDC(mem);
    DeleteDC(screen);
}
BENCHMARK(BM_FullScreenStretch);

void BM_TextLine(benchmark::State& state) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    HFONT font =
        CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ old = SelectObject(screen, font);
    // With a transparent background only the glyphs are drawn, each time over those of the round
    // before.
    SetBkMode(screen, TRANSPARENT);
    RECT r{5, 5, 235, 25};
    for (auto _ : state)
        DrawTextW(screen, L"Press the button on your hardware remote", -1, &r,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(screen, old);
    DeleteObject(font);
    DeleteDC(screen);
}
BENCHMARK(BM_TextLine);

// Measures text without drawing it; 22 is the full length of the string.
void BM_TextExtent(benchmark::State& state) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    HFONT font =
        CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size;
    for (auto _ : state) {
        GetTextExtentPoint32W(screen, L"Reset existed command?", 22, &size);
        // Counts the result as used, so the compiler cannot drop the work.
        benchmark::DoNotOptimize(size);
    }
    SelectObject(screen, old);
    DeleteObject(font);
    DeleteDC(screen);
}
BENCHMARK(BM_TextExtent);

} // namespace

BENCHMARK_MAIN();
