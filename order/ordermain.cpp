/*
 * Passes the command line to RunOrderProgram and returns its result as exit code.
 */
#include "orderprogram.h"

int main(int argc, char** argv) { return RunOrderProgram(argc, argv); }
