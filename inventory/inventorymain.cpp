/*
 * Hands the command line to RunInventoryProgram and returns its exit code.
 */
#include "inventoryprogram.h"

int main(int argc, char** argv) { return inventory::RunInventoryProgram(argc, argv); }
