/*
 * Parses the client's request text, an "<a>" element holding one-letter elements in a fixed order.
 * TagReader walks the text once, left to right. c comes first, then the optional d and e, then g,
 * h and i together, then k through r, and "</a>" must end the text. A value may hold its own
 * closing tag, since a closing tag counts only where an allowed next element follows it.
 */
#include "protocol/Request.h"

namespace brxserver {

namespace {

// What may follow a value: the letters of the elements that may come next, '/' for "</a>".
class TagReader
{
public:
    explicit TagReader(QStringView text)
        : m_text(text)
    {}

    bool expect(QStringView literal)
    {
        if (!m_text.sliced(m_pos).startsWith(literal))
            return false;
        m_pos += literal.size();
        return true;
    }

    bool opens(char16_t tag) const
    {
        const QStringView rest = m_text.sliced(m_pos);
        return rest.size() >= 3 && rest[0] == u'<' && rest[1] == tag && rest[2] == u'>';
    }

    // Takes "<tag>value</tag>" and leaves the reader after the closing tag.
    std::optional<QString> take(char16_t tag, QStringView followers)
    {
        if (!opens(tag))
            return std::nullopt;
        const qsizetype start = m_pos + 3;
        const char16_t closing[] = {u'<', u'/', tag, u'>'};
        const QStringView close(closing, 4);
        // With followers "egk", in "<d>x</d>y</d><e>" the first "</d>" is followed by "y", so the
        // search moves on and the value is "x</d>y".
        for (qsizetype at = m_text.indexOf(close, start); at >= 0;
             at = m_text.indexOf(close, at + 1)) {
            if (followedByOneOf(at + 4, followers)) {
                m_pos = at + 4;
                return m_text.sliced(start, at - start).toString();
            }
        }
        return std::nullopt;
    }

    bool atEnd() const { return m_pos == m_text.size(); }

private:
    bool followedByOneOf(qsizetype at, QStringView followers) const
    {
        const QStringView rest = m_text.sliced(at);
        for (const QChar f : followers) {
            if (f == u'/'
                    ? rest.startsWith(u"</a>")
                    : (rest.size() >= 3 && rest[0] == u'<' && rest[1] == f && rest[2] == u'>'))
                return true;
        }
        return false;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

bool takeInto(TagReader &reader, char16_t tag, QStringView followers, QString &into)
{
    std::optional<QString> value = reader.take(tag, followers);
    if (!value)
        return false;
    into = std::move(*value);
    return true;
}

} // namespace

int Request::kind() const
{
    // More than four characters or any non-digit gives 0, so toInt never overflows or reads a
    // sign; "0042" gives 42.
    if (kindText.isEmpty() || kindText.size() > 4)
        return 0;
    for (const QChar c : kindText) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    return kindText.toInt();
}

std::optional<Request> parseRequest(QStringView text)
{
    TagReader reader(text);
    Request r;
    // Each followers string lists the elements allowed next, so a left-out optional element still
    // ends the value: c may be followed by d, e, g or k.
    if (!reader.expect(u"<a>") || !takeInto(reader, u'c', u"degk", r.kindText))
        return std::nullopt;
    if (reader.opens(u'd') && !takeInto(reader, u'd', u"egk", r.command))
        return std::nullopt;
    if (reader.opens(u'e') && !takeInto(reader, u'e', u"gk", r.parameters))
        return std::nullopt;
    if (reader.opens(u'g')) {
        // g is only ended by h and h only by i, so the three come together or not at all.
        r.hasTable = true;
        if (!takeInto(reader, u'g', u"h", r.table) || !takeInto(reader, u'h', u"i", r.keyText)
            || !takeInto(reader, u'i', u"k", r.record))
            return std::nullopt;
    }
    const bool tailRead
        = takeInto(reader, u'k', u"l", r.companyId) && takeInto(reader, u'l', u"m", r.userId)
          && takeInto(reader, u'm', u"o", r.password) && takeInto(reader, u'o', u"p", r.clientType)
          && takeInto(reader, u'p', u"q", r.clientVersion)
          && takeInto(reader, u'q', u"r", r.loginRef) && takeInto(reader, u'r', u"/", r.userNoText);
    // The last value, r, must close right before "</a>", and nothing may follow that.
    if (!tailRead || !reader.expect(u"</a>") || !reader.atEnd())
        return std::nullopt;
    return r;
}

} // namespace brxserver
