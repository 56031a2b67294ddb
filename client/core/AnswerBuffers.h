#pragma once

#include <QString>
#include <QStringList>

// Joins the fields of rows, values and record texts.
inline constexpr char16_t kFieldSeparator = u'\u00B9'; // "¹"

// Answer rows and pairs are counted in 16 bits: an answer keeps at most this many of each.
inline constexpr qsizetype kMaxAnswerItems = 32767;

// What the last exchange brought back. Every request clears it; it stays valid until the next.
struct AnswerBuffers
{
    QStringList rows;       // one entry per <2> element, fields joined by "¹"
    QString valueText;      // the raw <3> element
    QString value1;         // first "¹"-part of the value, filled by GetValue
    QString value2;         // second "¹"-part of the value, filled by GetValue
    QString valueCopy;      // copy of the value text, kept by GetValue
    QString recordText;     // the <5> element of a record fetch
    QStringList pairNames;  // <8> elements of exactly two parts: names ...
    QStringList pairValues; // ... and their values, in the same order
    QString message;        // the <4> message the answer showed, if any: a refusal

    void clear();
};

// The one set of buffers of the program, for the exchange and the calls that finish its answer
// to fill. Callers read them through answers() and the accessors below.
AnswerBuffers &answerBuffers();

// The buffers as callers read them: the answer of the last exchange that ended. While an
// exchange runs they read empty: its answer is not complete yet, and a call refused meanwhile
// (from a timer, or inside a message the answer shows) must never take the running exchange's
// rows, value or pairs for its own. The running exchange's caller reads them once it ends.
const AnswerBuffers &answers();
// Set by the exchange while it runs: answers() reads empty meanwhile.
void setAnswerPending(bool pending);

inline const QStringList &answerRows()
{
    return answers().rows;
}
inline const QString &answerValueText()
{
    return answers().valueText;
}
inline const QString &answerValue1()
{
    return answers().value1;
}
inline const QString &answerValue2()
{
    return answers().value2;
}
inline const QString &answerRecordText()
{
    return answers().recordText;
}
// The message the last answer showed; a save or action that answered with one was refused.
inline const QString &answerMessage()
{
    return answers().message;
}

// The value of the first answer pair whose name equals name ignoring letter case; empty if none.
QString GetAnswerPair(const QString &name);
