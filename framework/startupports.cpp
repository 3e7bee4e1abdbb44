// The start-up's ports bound to the libraries' exports. Apart from genapp.cpp
// so that a program (or test) that gives its own ports links none of them.
#include "commission.h"
#include "genapp.h"
#include "price.h"
#include "report.h"
#include "tamsel.h"
#include "vitrel.h"

StartupPorts StartupPorts::Default() {
  StartupPorts p;
  p.profileLocation = [] { return ::ProfileLocation(); };
  p.profileDatabaseLocation = [] { return ::ProfileDatabaseLocation(); };
  p.selectProfile = [](int force, char* section, void* window) { return ::SelectProfile(force, section, window); };
  p.reloadSystemParameters = [] { ::ReloadSystemParameters(); };
  p.reloadDisplayParameters = [] { ::ReloadDisplayParameters(); };
  p.reloadReportParameters = [] { ::ReloadReportParameters(); };
  p.reloadCommissionParameters = [] { ::ReloadCommissionParameters(); };
  p.validatePassword = [] { return ::ValidatePassword(); };
  p.filterDllMsg = [](void* msg) { return ::FilterDllMsg(msg); };
  return p;
}
