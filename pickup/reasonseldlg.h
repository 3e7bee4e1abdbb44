// The reason selection window over its model.
#pragma once

#include "reasonsel.h"
