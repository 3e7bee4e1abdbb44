// How a text of the main system reaches the order frame in a window
// message. The message parameters are numbers that may come from any
// program of the user, so the text never travels as an address: the sender
// leaves it here and passes the ticket this answers; the frame takes it
// back by that ticket, once. A ticket that was never issued (or was already
// taken) gives nothing, whoever sent it.
#pragma once

#include "cstring.h"
#include "ipcwindow.h"

namespace hostmessage {

// Keeps the text and answers its ticket (never 0 nor negative).
qipc::LParam Leave(const CString& text);
// The text left under the ticket, removed; false when there is none.
bool Take(qipc::LParam ticket, CString& text);

}  // namespace hostmessage
