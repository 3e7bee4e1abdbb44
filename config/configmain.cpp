// The system parameters editor: "config", "config SYSTEMPARAMS" or
// "config DISPLAY <n>".
#include "configprogram.h"

int main(int argc, char** argv) { return RunConfigProgram(argc, argv); }
