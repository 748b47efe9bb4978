// The suite of the window in front: whatever window is in front owns the top bar, the menu bar
// along the bottom and every tap on the screen. Its cases live in more than one file.
#pragma once

#include "tests/program_fixture.h"

class FrontWindow : public program_test::ProgramTest {};
