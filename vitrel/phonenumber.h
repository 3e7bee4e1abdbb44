// The suite's display form of a telephone number, "(999) 999-9999", made
// from what a user typed.
#pragma once

#include "cstring.h"

// Keeps only the digits of the number. Seven digits get an empty area code
// ("(   ) 555-1234"); ten become "(999) 999-9999"; true for both. Any other
// count empties the number: true when it held no digit at all (an empty
// number is accepted), false otherwise.
bool NormalizePhoneNumber(CString& number);
