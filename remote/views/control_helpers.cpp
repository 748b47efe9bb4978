#include "remote/views/control_helpers.h"

namespace {

constexpr LONG kBoldBits = 0x2BC; // 700

} // namespace

void MakeControlFontNormal(CWnd* control, CControlFonts& fonts) {
    if (!control || !control->m_hWnd)
        return;
    HGDIOBJ current = reinterpret_cast<HGDIOBJ>(control->SendMessage(WM_GETFONT));
    if (!current)
        return;
    LOGFONTW description{};
    if (!GetObjectW(current, sizeof description, &description))
        return;
    // Clearing the bits of 700 from a weight that is not bold would make it another weight
    // (400 would become 256), so only bold fonts are changed.
    if (description.lfWeight < FW_BOLD)
        return;
    description.lfWeight &= ~kBoldBits;
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&description))
        return;
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), TRUE);
    fonts.push_back(std::move(font));
}

void RemoveScrollStyles(CWnd* window) {
    if (!window || !window->m_hWnd)
        return;
    window->ModifyStyle(WS_VSCROLL | WS_HSCROLL, 0);
}
