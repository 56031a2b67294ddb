#include "DateBox.h"

DateBox::DateBox(QWidget *parent)
    : QLineEdit(parent)
{}

QString DateBox::qtFormat(const QString &format)
{
    QString f = format;
    return f.replace(QStringLiteral("mm"), QStringLiteral("MM"));
}

QDate DateBox::value() const
{
    return QDate::fromString(text().trimmed(), qtFormat(m_displayFormat));
}

void DateBox::setValue(const QDate &date)
{
    setText(date.isValid() ? date.toString(qtFormat(m_displayFormat)) : QString());
}

void DateBox::setDisplayFormat(const QString &format)
{
    const QDate current = value();
    m_displayFormat = format;
    setValue(current);
}
