#include "reasonseldlg.h"
