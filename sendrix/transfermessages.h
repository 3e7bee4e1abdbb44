// The messages of the library's own message window. WM_TRANSFERDONE, which
// the window also relays to the caller, is in ipcmessages.h.
#pragma once

#include <cstdint>

#include "ipcmessages.h"

namespace sendrix {

// The user confirmed Cancel in the status window.
constexpr std::uint32_t WM_TRANSFERCANCEL = qipc::WM_TRANSFERDONE + 1;  // 0x52D
// wParam 1: the status window asks whether to cancel, the transfer waits;
// 0: it goes on.
constexpr std::uint32_t WM_TRANSFERPAUSE = qipc::WM_TRANSFERDONE + 2;  // 0x52E
// wParam bytes of one block received or sent.
constexpr std::uint32_t WM_TRANSFERRECEIVED = qipc::WM_TRANSFERDONE + 3;  // 0x52F
constexpr std::uint32_t WM_TRANSFERSENT = qipc::WM_TRANSFERDONE + 4;      // 0x530

}  // namespace sendrix
