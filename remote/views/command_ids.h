// Command ids of the device views: their buttons and the main menu.
#pragma once

#include "platform/kernel/types.h"

constexpr UINT ID_EXIT_BUTTON = 1000;
constexpr UINT ID_MENU_BUTTON = 1001;
constexpr UINT ID_VOICE_BUTTON = 1002;
constexpr UINT ID_WAKE_WORD_BUTTON = 1003;
constexpr UINT ID_PREVIOUS_DEVICE = 1004;
constexpr UINT ID_DEVICE_NAME = 1005;
constexpr UINT ID_NEXT_DEVICE = 1006;
constexpr UINT ID_PANEL_TOGGLE = 1105;
constexpr UINT ID_SOUND_TOGGLE = 1106;

constexpr UINT ID_MENU_EXIT = 32774;
constexpr UINT ID_MANAGE_DEVICES = 32775;
constexpr UINT ID_SETTINGS = 32776;
constexpr UINT ID_HARDWARE_BUTTONS = 32777;
constexpr UINT ID_NORMAL_MODE = 32779;
constexpr UINT ID_DESIGN_MODE = 32780;
constexpr UINT ID_HELP = 32781;
constexpr UINT ID_ABOUT = 32782;
constexpr UINT ID_PORT_AUTO = 32795;
constexpr UINT ID_LEARNING_MODE = 32800;

// The port items of the "Ir Port" popup after "<Auto>": ids of their own, so that no port meets
// another command (32795 + 5 would be "Learning mode").
constexpr UINT ID_PORT_FIRST = 40000;
constexpr UINT ID_PORT_LAST = ID_PORT_FIRST + 19;

constexpr UINT IDR_MAIN_MENU = 155;
