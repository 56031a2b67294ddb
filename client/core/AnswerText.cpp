#include "AnswerText.h"

#include "Numbers.h"

namespace {

// Opening and closing tag of one answer element.
struct Tag
{
    QStringView open;
    QStringView close;
};

constexpr Tag kRow{u"<2>", u"</2>"};
constexpr Tag kValue{u"<3>", u"</3>"};
constexpr Tag kMessage{u"<4>", u"</4>"};
constexpr Tag kRecord{u"<5>", u"</5>"};
constexpr Tag kAction{u"<6>", u"</6>"};
constexpr Tag kReportLine{u"<7>", u"</7>"};
constexpr Tag kPair{u"<8>", u"</8>"};

// Where the tag starts at or after `from`, or -1. Looks for its "<" first: a single character
// is found far faster than a short text, and the body has few of them.
qsizetype indexOfTag(QStringView body, QStringView tag, qsizetype from)
{
    for (;;) {
        const qsizetype at = body.indexOf(tag.front(), from);
        if (at < 0 || body.sliced(at).startsWith(tag))
            return at;
        from = at + 1;
    }
}

// Calls take(item) for each element of the tag in order; stops where a tag is missing, or when
// take() returns false. A closing tag counts only after its opening tag.
template<typename Take>
void forEachElement(QStringView body, const Tag &tag, Take take)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = indexOfTag(body, tag.open, pos);
        if (start < 0)
            return;
        const qsizetype from = start + tag.open.size();
        const qsizetype end = indexOfTag(body, tag.close, from);
        if (end < 0)
            return;
        if (!take(body.sliced(from, end - from)))
            return;
        pos = end + tag.close.size();
    }
}

// The first element of the tag, or a null view when it is not there whole.
QStringView firstElement(QStringView body, const Tag &tag)
{
    QStringView found;
    forEachElement(body, tag, [&found](QStringView item) {
        found = item.isNull() ? QStringView(u"") : item;
        return false;
    });
    return found;
}

QString limitNote(const char *what)
{
    return QStringLiteral("Answer has more than 32767 ") + QLatin1StringView(what)
           + QStringLiteral(": the rest is ignored");
}

} // namespace

AnswerOrders
CutAnswerText(const QString &received, AnswerBuffers &buffers, const ReportLineSink &sink)
{
    AnswerOrders orders;
    QString text = received;
    text.removeIf([](QChar c) { return c == u'\r' || c == u'\n'; });

    const qsizetype bodyStart = indexOfTag(text, u"<1>", 0);
    if (bodyStart < 0)
        return orders;
    orders.hasBody = true;
    const QStringView body = QStringView(text).sliced(bodyStart + 3);

    if (const QStringView value = firstElement(body, kValue); !value.isNull())
        buffers.valueText = value.toString();
    if (const QStringView message = firstElement(body, kMessage); !message.isNull())
        orders.message = message.toString();
    if (const QStringView action = firstElement(body, kAction); !action.isNull())
        orders.actionCode = LeadingNumber(action.toString());
    if (const QStringView record = firstElement(body, kRecord); !record.isNull())
        buffers.recordText = record.toString();

    forEachElement(body, kReportLine, [&sink](QStringView line) {
        if (sink)
            sink(line.toString());
        return true;
    });

    forEachElement(body, kPair, [&buffers, &orders](QStringView item) {
        const qsizetype sep = item.indexOf(kFieldSeparator);
        if (sep < 0 || item.indexOf(kFieldSeparator, sep + 1) >= 0)
            return true; // not exactly two parts: skipped
        if (buffers.pairNames.size() == kMaxAnswerItems) {
            orders.notes << limitNote("pairs");
            return false;
        }
        buffers.pairNames.append(item.first(sep).toString());
        buffers.pairValues.append(item.sliced(sep + 1).toString());
        return true;
    });

    forEachElement(body, kRow, [&buffers, &orders](QStringView item) {
        if (buffers.rows.size() == kMaxAnswerItems) {
            orders.notes << limitNote("rows");
            return false;
        }
        buffers.rows.append(item.toString());
        return true;
    });
    return orders;
}
