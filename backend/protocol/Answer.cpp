#include "protocol/Answer.h"

#include "protocol/Separators.h"

namespace brxserver {

namespace {

void appendElement(QString &body, char tag, const QString &value)
{
    body += u'<' + QChar::fromLatin1(tag) + u'>' + value + u"</" + QChar::fromLatin1(tag) + u'>';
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
