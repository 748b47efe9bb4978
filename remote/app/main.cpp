// The program's entry on the host.
#include "remote/app/program_entry.h"
#include "remote/app/quil_app.h"

// The one application object.
CQuilApp theApp;

int main(int argc, char** argv) {
    return RunProgramEntry(theApp, argc, argv);
}
