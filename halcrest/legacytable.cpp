#include "legacytable.h"

namespace legacy {

namespace {

// A part of a field: up to its width or its first NUL.
CString Part(const uint8_t* field, int offset, int width) { return fields::GetText(field, offset, width); }

}  // namespace

CString ZipText(const uint8_t* field) { return Part(field, 0, 5) + "-" + Part(field, 5, 4); }

CString PhoneText(const uint8_t* field) {
  return "(" + Part(field, 0, 3) + ") " + Part(field, 3, 3) + "-" + Part(field, 6, 4);
}

}  // namespace legacy
