// The start-up gate every interactive program passes once it has chosen its
// profile: a known profile, a database at the suite's layout version (else
// the upgrade program takes over), and the suite password, which the
// session mark then remembers for the user's later programs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "cstring.h"

class CVitrelDLL;

namespace vitrel {

// What the gate reaches outside itself; tests replace each.
struct GatePorts {
  // The profile library's selection (the active profile itself comes from
  // the application object's profile source).
  std::function<int(int force, char* section)> selectProfile;
  // Starts a program of the suite by name (the upgrade program "halcrest").
  std::function<bool(const QString& name, const QStringList& args)> startProgram;
  // The session mark of the inter-program layer.
  std::function<bool()> hasMark;
  std::function<bool()> addMark;

  // The real ones.
  static GatePorts Default();
};

constexpr const char* kUpgradeProgram = "halcrest";

// 1 to go on, 0 to end the program.
int ValidatePassword(CVitrelDLL& app, const GatePorts& ports);

}  // namespace vitrel
