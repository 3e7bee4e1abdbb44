/*
 * Runs the pickup program without hooks and returns its exit code.
 */
#include "pickupprogram.h"

int main(int argc, char** argv) { return pickup::RunPickupProgram(argc, argv); }
