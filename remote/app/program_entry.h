// The program's entry on the host, shared by the program's own `main` and the tests' build of
// the program: reads the options and runs the launcher.
#pragma once

class CQuilApp;

// Returns the process's exit code: 2 for a bad option (said on stderr with the usage), 0 after
// --help.
int RunProgramEntry(CQuilApp& app, int argc, char** argv);
