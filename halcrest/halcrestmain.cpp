#include "halcrestprogram.h"

int main(int argc, char** argv) { return RunHalcrestProgram(argc, argv); }
