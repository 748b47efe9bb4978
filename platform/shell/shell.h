// The handheld shell's calls in one include.
#pragma once

#include "platform/shell/color_chooser.h"
#include "platform/shell/dialog_init.h"
#include "platform/shell/execute.h"
#include "platform/shell/file_info.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/gesture.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/launch_record.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/pictures.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/special_folders.h"
