/*
 * Holds the program's single answer buffer set, and hides it behind an always-empty instance while
 * setAnswerPending(true) is in effect, so readers never see a half-filled answer.
 */
#include "AnswerBuffers.h"

namespace {
bool answerPending = false;
} // namespace

void AnswerBuffers::clear()
{
    rows.clear();
    valueText.clear();
    value1.clear();
    value2.clear();
    valueCopy.clear();
    recordText.clear();
    pairNames.clear();
    pairValues.clear();
    message.clear();
}

AnswerBuffers &answerBuffers()
{
    static AnswerBuffers buffers;
    return buffers;
}

const AnswerBuffers &answers()
{
    static const AnswerBuffers nothing;
    // The static empty instance is never filled, so every accessor reads empty during an exchange.
    return answerPending ? nothing : answerBuffers();
}

QString GetAnswerPair(const QString &name)
{
    const AnswerBuffers &b = answers();
    // The first case-insensitive match wins; pairValues is indexed in step with pairNames.
    for (qsizetype i = 0; i < b.pairNames.size(); ++i) {
        if (b.pairNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return b.pairValues[i];
    }
    return {};
}

void setAnswerPending(bool pending)
{
    answerPending = pending;
}
