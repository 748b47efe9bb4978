// Whether the program has been asked to end: its front end closed, a signal, the display lost, or
// the time it was given run out. The end begins at the asking, not when the program's thread
// meets it: what the program would start between the two (a press, a learn) it must not start.
#pragma once

namespace handheld::host {

// Since the front end began to run the program. Safe to read from any thread.
bool program_end_asked();

// Notes that the program was asked to end. Safe in a signal handler.
void ask_program_end();

// Forgets an earlier asking: a front end that begins to run a program.
void forget_program_end_asked();

} // namespace handheld::host
