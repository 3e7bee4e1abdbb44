// The suite password: stored in the registry (section "Generic", value
// "Password", the same for every profile) as a salted, slow hash, and checked
// against it. Profiles brought over from an older release still hold the
// scrambled form; such a value is accepted once and then replaced by the hash.
// The gate at start-up checks here, and the password editor sets it here.
#pragma once

#include "cstring.h"

namespace suitepassword {

enum class Match {
  No,
  Yes,
  // Right, against a value still in the old scrambled form: store the hash.
  YesOldForm,
};

// The stored form of a password; empty for an empty password (none set).
// Empty too when the system could not make a hash (nothing is stored then).
CString Hash(const CString& plain);
// Whether the entry matches the stored value. An empty stored value means no
// password is set: only an empty entry matches.
Match Check(const CString& entered, const CString& stored);

// Overwrites a text that held a password, so that it stays in no freed
// memory; it is empty afterwards.
void Wipe(CString& text);

// The registry value.
CString Stored();
// Stores the hash of the password (an empty one removes the password).
bool Store(const CString& plain);

}  // namespace suitepassword
