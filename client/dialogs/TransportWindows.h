#pragma once

// Makes every ServerRequest show its exchange in the transport window (frmSock), opened modally
// through runModal(), and its pauses after a failed connect in frmNoConnect. Start-up installs
// it, and so do the tests' scripted seams; without it exchanges wait without a window.
void installTransportWindows();
