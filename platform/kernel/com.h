// COM initialisation of a thread. Nothing here needs COM objects; the calls only count, so that
// callers that pair them see the results the handheld gives.
#pragma once

#include "platform/kernel/types.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// S_OK for a thread's first initialisation, S_FALSE for each nested one.
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();
