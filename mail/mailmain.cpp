// The mail program: "mail" (its command line is not read).
#include "mailprogram.h"

int main(int argc, char** argv) { return RunMailProgram(argc, argv); }
