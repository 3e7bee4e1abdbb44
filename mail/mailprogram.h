// The whole mail program, so that tests run it in-process offscreen.
#pragma once

#include <functional>

#include "mailapp.h"

class CMainFrame;

struct MailProgramHooks {
  // The ports the program starts with (tests fake the libraries).
  std::function<void(mail::MailPorts& ports)> ports;
  // The main window is shown (a test may play the user and end the run).
  std::function<void(CMainFrame& frame, mail::CMailApp& app)> frameShown;
};

int RunMailProgram(int argc, char** argv, const MailProgramHooks& hooks = {});
