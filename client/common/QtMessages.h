#pragma once

#include "Messages.h"

#include <memory>

// The program's message boxes: titled "BRX", Norwegian button captions, centred on the active
// window. Start-up installs them with setMessageHandler(); until then messages go to the error
// output (see Messages.h).
std::unique_ptr<MessageHandler> makeQtMessageHandler();
