#pragma once

#include <QString>
#include <QStringList>

namespace brxserver {

// The elements of one answer, written as the body "<1>...</1>". The client looks each element
// up by its tag, so the order here is only for the reader: rows (2), value (3), message (4),
// record (5), action code (6), report lines (7), named values (8).
class Answer
{
public:
    // The client ends itself when it reads this action code.
    static constexpr int ActionEnd = 1;

    void addRow(const QString &row) { m_rows.append(row); }
    void addRow(const QStringList &fields);
    void setValue(const QString &value)
    {
        m_value = value;
        m_hasValue = true;
    }
    void setMessage(const QString &message) { m_message = message; }
    void setRecord(const QString &record)
    {
        m_record = record;
        m_hasRecord = true;
    }
    void setAction(int code) { m_action = code; }
    void addReportLine(const QString &line) { m_reportLines.append(line); }
    void addPair(const QString &name, const QString &value);

    const QStringList &rows() const { return m_rows; }
    const QString &message() const { return m_message; }
    bool refused() const { return !m_message.isEmpty(); }

    QString body() const;

private:
    QStringList m_rows;
    QString m_value;
    bool m_hasValue = false;
    QString m_message;
    QString m_record;
    bool m_hasRecord = false;
    int m_action = 0;
    QStringList m_reportLines;
    QStringList m_pairs;
};

} // namespace brxserver
