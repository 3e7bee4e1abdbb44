// An application object for frame and view tests: no start-up of its own
// and every item allowed.
#pragma once

#include "genapp.h"

class CAllowAllApp : public CGenApp {
 public:
  CAllowAllApp() : CGenApp(StartupPorts{}) {}
  void LoadAuthorizations(const char*, const char*, const char*) override {}
  int FindClassAuthorization(CString, CString, CString) override { return 1; }
  int FindItemAuthorization(const char*, const char*, const char*, const char*) override { return 1; }
  int IsItemAuthorized(const char*) override { return 1; }
};
