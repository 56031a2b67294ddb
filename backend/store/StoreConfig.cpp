#include "store/StoreConfig.h"

#include <QUrl>
#include <QUrlQuery>

namespace brxserver {

namespace {

std::optional<PgConnection> fromUrl(const QString &text, QString *error)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql" && url.scheme() != u"postgres")) {
        *error = QStringLiteral("not a postgresql:// URL");
        return std::nullopt;
    }
    PgConnection c;
    c.host = url.host();
    c.port = url.port(-1);
    c.database = url.path().mid(1);
    c.user = url.userName();
    c.password = url.password();
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        options.append(key + u'=' + value);
    c.options = options.join(u';');
    return c;
}

// Splits "key=value key='quoted value'" into pairs; a backslash escapes inside quotes.
std::optional<QList<std::pair<QString, QString>>> keywordPairs(const QString &text)
{
    QList<std::pair<QString, QString>> pairs;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i == text.size())
            return pairs;
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            return std::nullopt;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        skipBlanks();
        QString value;
        if (i < text.size() && text[i] == u'\'') {
            for (++i; i < text.size() && text[i] != u'\''; ++i) {
                if (text[i] == u'\\' && i + 1 < text.size())
                    ++i;
                value += text[i];
            }
            if (i == text.size())
                return std::nullopt;
            ++i;
        } else {
            while (i < text.size() && !text[i].isSpace())
                value += text[i++];
        }
        if (key.isEmpty())
            return std::nullopt;
        pairs.append({key, value});
    }
}

std::optional<PgConnection> fromKeywords(const QString &text, QString *error)
{
    const auto pairs = keywordPairs(text);
    if (!pairs) {
        *error = QStringLiteral("expected key=value pairs");
        return std::nullopt;
    }
    PgConnection c;
    QStringList options;
    for (const auto &[key, value] : *pairs) {
        if (key == u"host" || key == u"hostaddr") {
            c.host = value;
        } else if (key == u"port") {
            bool ok = false;
            c.port = value.toInt(&ok);
            if (!ok) {
                *error = QStringLiteral("port is not a number");
                return std::nullopt;
            }
        } else if (key == u"dbname") {
            c.database = value;
        } else if (key == u"user") {
            c.user = value;
        } else if (key == u"password") {
            c.password = value;
        } else {
            options.append(key + u'=' + value);
        }
    }
    c.options = options.join(u';');
    return c;
}

} // namespace

std::optional<PgConnection> parsePgConnection(const QString &text, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (text.contains(u"://"))
        return fromUrl(text, error);
    return fromKeywords(text, error);
}

} // namespace brxserver
