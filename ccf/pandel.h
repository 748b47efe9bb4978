/* The CCF panel library: loads one CCF file and shows it inside a window of the program, reports
 * every home, device or macro it shows, lists their names and switches what is shown. The
 * callbacks receive a name that lives only for the call: a callback copies what it keeps. All
 * functions are called on the thread that owns the host window. */
#pragma once

#include "platform/kernel/types.h"

#define PANDEL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*CCFChangeDeviceCallback)(LPCWSTR name);
typedef void (*CCFAddNameCallback)(LPCWSTR name);

/* Shows the file at `path` in a 240 x 320 child of `parent` (with the control panel of Home,
 * Device and Macro when showControlPanel is non-zero), releasing a file loaded before. Non-zero
 * on success; -1 when the file cannot be opened; 0 when it cannot be read or shown. */
PANDEL_API int WINAPI CCFInitUI(HWND parent, LPCWSTR path, int showControlPanel);
/* Whether the file at `path` can be shown: it opens and holds at least one home, device or
 * macro. The file loaded for showing, if any, stays as it is. */
PANDEL_API int WINAPI CCFCanShowFile(LPCWSTR path);
/* Releases the screen, the file and the wrapper of the host window (which stays). Always 0. */
PANDEL_API int WINAPI CCFDeinitUI(void);
/* Calls add with every name: homes, then devices, then macros, each in file order. Non-zero
 * when a file is loaded. */
PANDEL_API int WINAPI CCFMakeDeviceAndMacroNameList(CCFAddNameCallback add);
/* Stores the callback called at every switch of the shown element (null clears it). */
PANDEL_API CCFChangeDeviceCallback WINAPI
CCFSetChangeDeviceCallback(CCFChangeDeviceCallback callback);
/* Shows the first home that has a panel: 1 when one was shown. */
PANDEL_API int WINAPI CCFShowHomeDeviceOrMacro(void);
/* Shows the first home, device or macro of exactly that name (case counts); with none of that
 * name the screen is left empty. A null name does nothing. */
PANDEL_API void WINAPI CCFShowDeviceOrMacro(LPCWSTR name);
/* Pages the shown element: 1 when a panel was shown. Prior on the first panel shows it again;
 * next after the last changes nothing and gives 0. */
PANDEL_API int WINAPI CCFShowDevicePriorPanel(void);
PANDEL_API int WINAPI CCFShowDeviceNextPanel(void);

#ifdef __cplusplus
}
#endif
