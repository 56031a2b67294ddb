#pragma once

// The login exchange: sends company ID, user ID and password and, on an answer row of at least
// five fields, fills the login state. True when such a row came (accepted or rejected: see
// gLoggedIn); false for no usable answer, or no answer at all (a failed or refused exchange,
// which leaves the login state as it was), which leaves the login window open.
bool ServerLogin();
