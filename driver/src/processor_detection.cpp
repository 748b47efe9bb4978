/*
 * Builds one text from the kernel's processor core and name, caches it, and picks the processor
 * kind by the substrings it holds. A failed query leaves the cache empty, so the next call asks
 * again; detection then matches nothing and shows its box without a processor name.
 */
#include "driver/src/processor_detection.h"

#include <cwchar>

#include "platform/kernel/processor.h"
#include "platform/user/message_box.h"

namespace {

// Core (39 units at most), a blank, name (39 units at most) and the terminator.
constexpr unsigned kProcessorTextUnits = 80;
constexpr unsigned kMessageUnits = 260;

wchar_t processorText[kProcessorTextUnits];

// Appends a record text (2-byte units) to `text` at `length`, within the buffer.
unsigned Append(wchar_t* text, unsigned length, const char16_t* units, unsigned capacity) {
    // `capacity` bounds the reading of a source without a terminator, and the length test keeps
    // one unit free for the terminator written below.
    for (unsigned i = 0; i < capacity && units[i] && length < kProcessorTextUnits - 1; ++i)
        text[length++] = static_cast<wchar_t>(units[i]);
    text[length] = 0;
    return length;
}

} // namespace

const wchar_t* GetProcessorText() {
    if (processorText[0])
        return processorText;
    PROCESSOR_INFO info{};
    DWORD returned = 0;
    if (!KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info, &returned))
        return processorText;
    unsigned length = Append(processorText, 0, info.szProcessCore, 40);
    length = Append(processorText, length, u" ", 1);
    Append(processorText, length, info.szProcessorName, 40);
    return processorText;
}

void ForgetProcessorText() {
    // Clearing the first unit is enough, since GetProcessorText tests only that one.
    processorText[0] = 0;
}

int DetectProcessorKind() {
    wchar_t text[kMessageUnits];
    // wcsncpy adds no terminator when the source fills the count, hence the explicit one below.
    std::wcsncpy(text, GetProcessorText(), kMessageUnits - 1);
    text[kMessageUnits - 1] = 0;
    if (std::wcsstr(text, L"Samsung") || std::wcsstr(text, L"SC324"))
        return kS3C24xxProcessor;
    if (std::wcsstr(text, L"PXA"))
        return kPxaProcessor;
    wchar_t message[kMessageUnits];
    std::swprintf(message, kMessageUnits, L"Device has unsupported processor:\n%ls", text);
    MessageBoxW(nullptr, message, L"Tarvel Error", MB_ICONHAND | MB_TOPMOST);
    return kUnsupportedProcessor;
}
