// Compiles resource sources into the handheld's binary resources.
//
// Source form (UTF-8 text; '#' or '//' comment to the end of a line; numbers decimal or 0x hex;
// texts in double quotes with \n \t \\ \" \xHH \uHHHH escapes; file names relative to the
// source file):
//
//   define NAME 123                       a name for a number, usable wherever numbers are
//   bitmap 1004 "device.bmp"              a BMP (kept as it is) or PNG picture
//   icon 128 "small.png" "large.png"      one icon in one or more sizes
//   cursor 200 "hand.png" 3 3             a cursor and its hot spot
//   strings { 1 "Text" 2 "More" }         string table entries
//   menu 155 { popup "Main" { item "&Open" 100 checked grayed
//                             separator
//                             popup "More" { item "Exit" 101 } } }
//   dialog 1010 {
//       rect 0 0 132 121                  dialog units
//       style WS_POPUP | WS_CAPTION | DS_MODALFRAME
//       exstyle 0
//       caption "Dialog"
//       font 8 "System"                   adds DS_SETFONT
//       class "MyDialogClass"             optional; menu 155 likewise
//       control LISTBOX 1000 "" 7 7 118 80 WS_VISIBLE | WS_TABSTOP [exstyle ...]
//   }
//   data STRINGS 1 file "names.txt"       a named type: a file's bytes,
//   data POINTS 1 words { 1 2 3 }         16-bit words, "dwords {}", "bytes {}",
//   data RCDATA 7 text "abc"              or a text as UTF-16LE without terminator
//
// Names of resources are numbers or names (bare words or texts; compared without case). Control
// classes BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR and COMBOBOX are stored as the handheld's
// atoms, other classes as texts; every control gets WS_CHILD. A control's text may be a number
// (icon or bitmap id).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/rescomp/images.h"

namespace rescomp {

struct ResourceId {
    uint16_t id = 0;
    std::u16string name; // empty: the id counts
};

struct Resource {
    ResourceId type;
    ResourceId name;
    Bytes data;
};

struct Compiled {
    std::vector<Resource> resources;
    std::vector<std::filesystem::path> inputs; // files read besides the sources
};

// Throws SourceError with the file and line of the first fault.
void compile_source(const std::filesystem::path& source, Compiled& out);

} // namespace rescomp
