#include "protocol/Answer.h"

#include "protocol/Separators.h"

namespace brxserver {

namespace {

// Whether text at i looks like one of the answer's own tags, "<1>" to "<8>" or "</1>" to "</8>".
bool isAnswerTagAt(const QString &text, qsizetype i)
{
    qsizetype digit = i + 1;
    if (digit < text.size() && text[digit] == u'/')
        ++digit;
    return digit + 1 < text.size() && text[digit] >= u'1' && text[digit] <= u'8'
           && text[digit + 1] == u'>';
}

// The client finds the answer's elements by searching for their tags anywhere in the body, so a
// stored text such as "<6>1</6>" in a customer's name would end the program of everyone who
// lists it. Such a tag inside a value goes out with "‹" in place of its "<".
QString withoutAnswerTags(const QString &value)
{
    if (!value.contains(u'<'))
        return value;
    QString safe = value;
    for (qsizetype i = safe.indexOf(u'<'); i >= 0; i = safe.indexOf(u'<', i + 1)) {
        if (isAnswerTagAt(safe, i))
            safe[i] = QChar(0x2039);
    }
    return safe;
}

void appendElement(QString &body, char tag, const QString &value)
{
    body += u'<' + QChar::fromLatin1(tag) + u'>' + withoutAnswerTags(value) + u"</"
            + QChar::fromLatin1(tag) + u'>';
}

} // namespace

void Answer::addRow(const QStringList &fields)
{
    m_rows.append(fields.join(FieldSeparator));
}

void Answer::addPair(const QString &name, const QString &value)
{
    m_pairs.append(name + FieldSeparator + value);
}

QString Answer::body() const
{
    QString body = QStringLiteral("<1>");
    for (const QString &row : m_rows)
        appendElement(body, '2', row);
    if (m_hasValue)
        appendElement(body, '3', m_value);
    if (!m_message.isEmpty())
        appendElement(body, '4', m_message);
    if (m_hasRecord)
        appendElement(body, '5', m_record);
    if (m_action != 0)
        appendElement(body, '6', QString::number(m_action));
    for (const QString &line : m_reportLines)
        appendElement(body, '7', line);
    for (const QString &pair : m_pairs)
        appendElement(body, '8', pair);
    body += u"</1>";
    return body;
}

} // namespace brxserver
