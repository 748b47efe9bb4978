// The handheld shell's registrations of the application buttons: HKEY_LOCAL_MACHINE
// "SOFTWARE\Microsoft\Shell\Keys" holds one subkey per button, named "40" followed by the key's
// code in hexadecimal ("40C1" for VK_APP1), with its display "Name" and its "Icon" ("file,index"
// of a small icon in the resource library the shell keeps in "\Windows").
#pragma once

namespace handheld::shell {

// The library of the buttons' icons as the program sees it.
inline constexpr const wchar_t* kKeyIconLibrary = L"\\Windows\\KeyIcons.dll";

// Registers the emulated handheld's six application buttons ("Button 1" to "Button 6") and
// installs their icon library in "\Windows". Done when a device root is first seeded; keys and
// values already there are kept. False when the registry or the library cannot be written.
bool seed_hardware_keys();

} // namespace handheld::shell
