// The clipboard: one per handheld, opened by one window (or none) at a time. Data are local
// memory blocks (LocalAlloc); SetClipboardData takes the block over. Text formats hold the bytes
// as the handheld stores them: CF_UNICODETEXT is UTF-16LE, two bytes a unit, with its zero unit.
#pragma once

#include <string>

#include "platform/kernel/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_RIFF = 11;
constexpr UINT CF_WAVE = 12;
constexpr UINT CF_UNICODETEXT = 13;

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Fails while another thread holds the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Only while open; frees every block the clipboard holds.
BOOL EmptyClipboard();
// Only while open; the block stays the clipboard's.
HANDLE GetClipboardData(UINT format);
// Only while open; the block becomes the clipboard's (freed when replaced or emptied).
HANDLE SetClipboardData(UINT format, HANDLE data);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
// The same name always gives the same format (0xC000 upwards); 0 for an empty name.
UINT RegisterClipboardFormatW(LPCWSTR name);
inline UINT RegisterClipboardFormat(LPCWSTR name) {
    return RegisterClipboardFormatW(name);
}
int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int count);
HWND GetClipboardOwner();

namespace handheld::clipboard {
// The clipboard's text (CF_UNICODETEXT), for tests and the front ends; empty when there is none.
std::wstring text();
// Puts text on the clipboard as CF_UNICODETEXT (a test's or the desktop's paste source).
bool set_text(const std::wstring& text);
} // namespace handheld::clipboard
