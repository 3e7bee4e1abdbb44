// How a program built on the framework answers the questions that other
// programs and the display dialogs ask through the shared request block
// (WM_SHAREDREQUEST, request codes 0 to 5).
//
// Only the user's own programs can ask: the message arrives through the
// inter-program layer, which answers only peers of the same user (it checks
// the peer's credentials on every connection), and the block is the user's
// private shared memory object (mode 0600; one that is not the user's own
// or that others may write is not opened, and the request answers 0).
#pragma once

#include <cstdint>
#include <functional>

#include "ipcwindow.h"
#include "sharedblock.h"

class CGenApp;
class CGenDoc;

namespace framework {

struct SharedRequestContext {
  CGenDoc* document = nullptr;  // the frame's active document (none: no order is open)
  CGenApp* app = nullptr;       // the program's application object
  // The active view goes to the row (the find request with its move flag).
  std::function<void(int row)> goToRow;
};

// The answer to one request over the block: 1 unless the code says
// otherwise, 0 for an unknown code (nothing written).
qipc::LResult AnswerSharedRequest(std::uint32_t code, qipc::SharedRequestBlock& block,
                                  const SharedRequestContext& context);

// Opens the user's block for the request and answers it; 0 when the block
// cannot be opened (it is then untouched).
qipc::LResult OnSharedRequest(std::uint32_t code, const SharedRequestContext& context);

}  // namespace framework
