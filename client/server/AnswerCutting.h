#pragma once

#include "core/AnswerText.h"

#include <QByteArray>

// The whole cutting of a received answer: the buffers of the program are filled, the message is
// shown, then the action code is obeyed.
void CutAnswer(const QByteArray &received);
