// The inter-program layer, all of it.
#pragma once
#include "ipcmessages.h"
#include "ipcwindow.h"
#include "launch.h"
#include "runtimedir.h"
#include "sessionmark.h"
#include "sharedblock.h"
#include "windowhandle.h"
