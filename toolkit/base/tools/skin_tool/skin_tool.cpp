// skin_tool: writes a binary skin from a readable description.
//
//   skin_tool SOURCE.txt OUTPUT.skin
//
// The description is UTF-8 text, one statement a line. Words are separated by blanks; a text
// with blanks goes in double quotes, with the escapes \" \\ \n \t \r and \uXXXX (one UTF-16
// unit). '#' outside quotes starts a comment. Statements:
//
//   skin NAME                      the skin's name (at most 31 units)
//   devices FILTER                 the device filter (at most 31 units; empty when absent)
//   size WIDTH HEIGHT              a screen size the skin is drawn for, in order (at most 32)
//   declare-picture NAME           a picture name for the name table, in order
//   declare-font DESCRIPTOR        a font descriptor for the name table, in order
//   form NAME                      starts a form (a form variant is a form with a longer name,
//                                  as "About_L" for "About")
//   control ID                     starts a control of the current form
//   child ID KIND                  an auto-created child of the current form
//   kind NAME                      starts a kind (properties shared by a kind of control)
//
// Properties belong to the form, control or kind started last:
//
//   int NAME VALUE                 signed 32-bit
//   point NAME X Y                 signed 16-bit each
//   string NAME TEXT
//   color NAME RED GREEN BLUE      0..255 each
//   picture NAME PICTURE AX AY BX BY CX CY DX DY [stretch|tile]
//                                  a picture by its name (declared on first use when not
//                                  declared before) with four points, 0..65535 each; tile
//                                  when the last word is absent
//   font NAME DESCRIPTOR           a font by its descriptor ("14 1 0 0 Tahoma"), declared on
//                                  first use like pictures
//
// Example:
//   skin "Dialogs"
//   size 240 320
//   form About
//     point Size 240 268
//     string Title IDS_ABOUT
//     child ok Button
//     control ok
//       picture Face button 0 0 4 4 20 20 24 24 stretch
//   kind Button
//     font Font "14 1 0 0 Tahoma"
//     color Text 0 0 0

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/base/tools/skin_tool/skin_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skin_tool SOURCE.txt OUTPUT.skin\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "skin_tool: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> skin;
    std::string error;
    if (!skin_tool::compile_skin(text, skin, error)) {
        std::fprintf(stderr, "skin_tool: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(skin.data()),
              static_cast<std::streamsize>(skin.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "skin_tool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
