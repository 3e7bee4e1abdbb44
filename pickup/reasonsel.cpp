#include "reasonsel.h"
