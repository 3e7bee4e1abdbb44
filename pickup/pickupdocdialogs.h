// The pickup document's dialogs: its header and invoice ports pointed at
// the pickup's own windows, over the main window the ports name.
#pragma once

#include "pickupdoc.h"

void UsePickupDocDialogs(CPickupPorts& ports);
