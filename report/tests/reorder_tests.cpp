#include "reporttest.h"
