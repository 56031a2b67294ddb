/*
 * Builds the tagged request text, makes it fit for the URL, and wraps it in the HTTP GET that goes
 * to the server.
 */
#include "RequestText.h"

#include "core/NumberText.h"

#include "core/CodePage.h"
#include "core/TextConversions.h"
#include "state/GlobalState.h"

namespace {

void appendElement(QString &out, QLatin1StringView tag, const QString &value)
{
    out += u'<' + tag + u'>' + value + u"</" + tag + u'>';
}

} // namespace

QString BuildRequestText(int kind,
                         const QString &command,
                         const QString &parameters,
                         const QString &table,
                         double key,
                         const QString &record)
{
    QString out;
    // Reserves room for the fixed tags and login values as well as the variable parts. This is
    // only a size hint.
    out.reserve(160 + command.size() + parameters.size() + table.size() + record.size());
    out += u"<a>";
    appendElement(out, QLatin1StringView("c"), QString::number(kind));
    // The command and the parameters are left out entirely when they are empty.
    if (!command.isEmpty())
        appendElement(out, QLatin1StringView("d"), command);
    if (!parameters.isEmpty())
        appendElement(out, QLatin1StringView("e"), ToParamText(parameters));
    // A table brings the key and the record with it, even when the record is empty.
    if (!table.isEmpty()) {
        appendElement(out, QLatin1StringView("g"), table);
        appendElement(out, QLatin1StringView("h"), GeneralNumberText(key));
        appendElement(out, QLatin1StringView("i"), record);
    }
    // The login state goes into every request, so a change to gUserID shows in the very next
    // exchange.
    appendElement(out, QLatin1StringView("k"), gCompanyID);
    appendElement(out, QLatin1StringView("l"), gUserID);
    appendElement(out, QLatin1StringView("m"), gPassword);
    appendElement(out, QLatin1StringView("o"), QString::fromLatin1(kClientType));
    appendElement(out, QLatin1StringView("p"), QString::fromLatin1(kClientVersion));
    appendElement(out, QLatin1StringView("q"), gLoginRef);
    appendElement(out, QLatin1StringView("r"), GeneralNumberText(gUserNo));
    out += u"</a>";
    return out;
}

QString WireText(const QString &request)
{
    QString s = request;
    // Only these three characters are replaced. For example, "a b&c%" becomes "a+b¸c¶".
    s.replace(u' ', u'+');
    s.replace(u'&', u'¸');
    s.replace(u'%', u'¶');
    return s;
}

QByteArray HttpRequestBytes(const QString &request, const QString &host)
{
    // The wire text goes straight into the GET line, and the whole request becomes Windows-1252
    // bytes.
    return toCp1252(u"GET /brx001.php?p=" + WireText(request) + u" HTTP/1.1\r\nHost: " + host
                    + u"\r\nConnection: Keep -Alive\r\n\r\n");
}
