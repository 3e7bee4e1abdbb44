// Test-only messages between the tests and their helper program.
#pragma once
#include <cstdint>

namespace peer {
constexpr std::uint32_t kEcho = 0x7f00;        // answers wParam + lParam
constexpr std::uint32_t kInSend = 0x7f01;      // answers InSendMessage()
constexpr std::uint32_t kCallBack = 0x7f02;    // sends kCalledBack to the caller first
constexpr std::uint32_t kCalledBack = 0x7f03;  // what the caller is asked
constexpr std::uint32_t kHang = 0x7f04;        // never answers in time
constexpr std::uint32_t kQuit = 0x7f05;        // ends the helper
constexpr std::uint32_t kSlowEcho = 0x7f06;    // answers kEcho's answer after 50 ms
}  // namespace peer
