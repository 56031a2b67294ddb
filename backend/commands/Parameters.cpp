#include "commands/Parameters.h"

#include "protocol/Separators.h"

namespace brxserver {

namespace {

// What the client puts in a parameter text for the characters it cannot carry.
struct Replacement
{
    char16_t kept;
    char16_t sent;
};
constexpr Replacement ParameterReplacements[] = {{u'\'', u'\u00B4'}, {u'\\', u'/'}};

// A character as an SQL string literal; both databases take a backslash literally there.
QString sqlLiteral(char16_t c)
{
    return c == u'\'' ? QStringLiteral("''''") : u'\'' + QString(QChar(c)) + u'\'';
}

} // namespace

std::optional<QStringList> splitParameters(QStringView parameters, qsizetype count)
{
    if (parameters.count(FieldSeparator) != count - 1)
        return std::nullopt;
    QStringList parts;
    for (const QStringView part : parameters.split(FieldSeparator))
        parts.append(part.toString());
    return parts;
}

QString asParameterText(QString text)
{
    for (const Replacement r : ParameterReplacements)
        text.replace(r.kept, r.sent);
    return text;
}

QString asParameterTextSql(const QString &expression)
{
    QString sql = expression;
    for (const Replacement r : ParameterReplacements)
        sql = u"replace(" + sql + u", " + sqlLiteral(r.kept) + u", " + sqlLiteral(r.sent) + u')';
    return sql;
}

bool mayStandForOther(QStringView text)
{
    for (const Replacement r : ParameterReplacements) {
        if (text.contains(r.sent))
            return true;
    }
    return false;
}

} // namespace brxserver
