#pragma once

#include <QDate>
#include <QLineEdit>

// Date input box: empty or a date. Formats are written the way the windows give them
// ("dd.mm.yyyy", where "mm" is the month).
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // A null date when the box is empty or holds no real date.
    QDate value() const;
    void setValue(const QDate &date);

    QString inputFormat() const { return m_inputFormat; }
    void setInputFormat(const QString &format) { m_inputFormat = format; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    bool spin() const { return m_spin; }
    void setSpin(bool on) { m_spin = on; }
    int validationMode() const { return m_validationMode; }
    void setValidationMode(int mode) { m_validationMode = mode; }

    // "dd.mm.yyyy" in the windows' notation to Qt's "dd.MM.yyyy".
    static QString qtFormat(const QString &format);

private:
    QString m_inputFormat = QStringLiteral("dd.mm.yyyy");
    QString m_displayFormat = QStringLiteral("dd.mm.yyyy");
    bool m_spin = true;
    int m_validationMode = 0;
};
