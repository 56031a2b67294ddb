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

    void clear();
};

// The one set of buffers of the program.
AnswerBuffers &answerBuffers();

inline const QStringList &answerRows()
{
    return answerBuffers().rows;
}
inline const QString &answerValueText()
{
    return answerBuffers().valueText;
}
inline const QString &answerValue1()
{
    return answerBuffers().value1;
}
inline const QString &answerValue2()
{
    return answerBuffers().value2;
}
inline const QString &answerRecordText()
{
    return answerBuffers().recordText;
}

// The value of the first answer pair whose name equals name ignoring letter case; empty if none.
QString GetAnswerPair(const QString &name);
