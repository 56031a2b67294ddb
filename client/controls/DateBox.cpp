#include "DateBox.h"

#include <array>

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Written out here rather than taken from locale data: the calendar shows exactly these, on
// every machine.
constexpr std::array<QStringView, 12> kMonthNames = {u"januar",
                                                     u"februar",
                                                     u"mars",
                                                     u"april",
                                                     u"mai",
                                                     u"juni",
                                                     u"juli",
                                                     u"august",
                                                     u"september",
                                                     u"oktober",
                                                     u"november",
                                                     u"desember"};
// Sunday first, as the calendar's weeks.
constexpr std::array<QStringView, 7> kWeekdayNames
    = {u"sø", u"ma", u"ti", u"on", u"to", u"fr", u"lø"};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSlot(QChar c)
{
    return c == u'd' || c == u'm' || c == u'y';
}

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',';
}

// The text a person means when typing at the end of the box: the format's points inserted where
// digits pass them, a typed point or comma taken as the format's separator, and a point typed
// after a one-digit day or month padding it with a zero. A null string when the text cannot be
// read that way.
QString normalizeTyped(const QString &input, const QString &format)
{
    QString text;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (isDigit(c)) {
            while (text.size() < format.size() && !isSlot(format.at(text.size())))
                text += format.at(text.size());
            if (text.size() >= format.size())
                return {};
            text += c;
        } else if (isSeparator(c)) {
            if (text.size() >= format.size())
                return {};
            const QChar field = format.at(text.size());
            if (isSlot(field)) {
                // Only the point just typed pads, and only a day or a month.
                if (i != input.size() - 1 || field == u'y')
                    return {};
                qsizetype start = text.size();
                while (start > 0 && format.at(start - 1) == field)
                    --start;
                qsizetype end = text.size();
                while (end < format.size() && format.at(end) == field)
                    ++end;
                if (start == text.size())
                    return {};
                text.insert(start, QString(end - text.size(), u'0'));
                if (text.size() >= format.size())
                    return {};
            }
            text += format.at(text.size());
        } else {
            return {};
        }
    }
    return text;
}

// Whether the text has the format's shape so far: digits where it has letters, its separators
// elsewhere.
bool fitsFormat(const QString &text, const QString &format)
{
    if (text.size() > format.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSlot(format.at(i)) ? !isDigit(text.at(i)) : text.at(i) != format.at(i))
            return false;
    }
    return true;
}

// Whether a text of the format's shape can still be, or is, a real date: every finished day and
// month field possible, the day possible in the month, and a whole text a real date.
bool possibleDate(const QString &text, const QString &format)
{
    int day = 0;
    int month = 0;
    for (qsizetype start = 0; start < format.size();) {
        const QChar field = format.at(start);
        qsizetype end = start;
        while (end < format.size() && format.at(end) == field)
            ++end;
        if (isSlot(field) && end <= text.size()) {
            const int number = text.mid(start, end - start).toInt();
            if (field == u'd') {
                if (number < 1 || number > 31)
                    return false;
                day = number;
            } else if (field == u'm') {
                if (number < 1 || number > 12)
                    return false;
                month = number;
            }
        }
        start = end;
    }
    // 2000 was a leap year, so 29 February passes until the year is known.
    if (day > 0 && month > 0 && !QDate(2000, month, day).isValid())
        return false;
    if (text.size() == format.size())
        return QDate::fromString(text, DateBox::qtFormat(format)).isValid();
    return true;
}

} // namespace

DateBox::DateBox(QWidget *parent)
    : InputBox(parent)
{
    m_calendarAction = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    m_calendarAction->setObjectName(QStringLiteral("cmdCalendar"));
    lineEdit()->addAction(m_calendarAction, QLineEdit::TrailingPosition);
    connect(m_calendarAction, &QAction::triggered, this, &DateBox::showCalendar);
    connect(lineEdit(), &QLineEdit::textChanged, this, &DateBox::onTextChanged);
}

QString DateBox::qtFormat(const QString &format)
{
    QString f = format;
    return f.replace(QStringLiteral("mm"), QStringLiteral("MM"));
}

void DateBox::setValue(const QDate &date)
{
    m_committed = date.isValid() ? date : QDate();
    changeValue(m_committed);
    showValue();
}

void DateBox::setInputFormat(const QString &format)
{
    m_inputFormat = format;
    showValue();
    updateGeometry();
}

void DateBox::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    showValue();
    updateGeometry();
}

void DateBox::clear()
{
    setValue(QDate());
}

void DateBox::stepBy(int steps)
{
    if (!m_value.isValid())
        return;
    setValue(m_value.addDays(steps));
    selectAll();
}

QValidator::State DateBox::validate(QString &input, int &pos) const
{
    if (m_updating || input.isEmpty())
        return QValidator::Acceptable;
    if (pos == input.size()) {
        const QString typed = normalizeTyped(input, m_inputFormat);
        if (typed.isNull())
            return QValidator::Invalid;
        input = typed;
        pos = input.size();
    }
    if (input.size() > m_inputFormat.size())
        return QValidator::Invalid;
    for (const QChar c : input) {
        if (!isDigit(c) && !isSeparator(c))
            return QValidator::Invalid;
    }
    // Out of shape while the user edits in the middle (a point deleted, a field half retyped):
    // let it be; leaving the box settles it.
    if (!fitsFormat(input, m_inputFormat))
        return QValidator::Intermediate;
    if (!possibleDate(input, m_inputFormat))
        return QValidator::Invalid;
    return input.size() == m_inputFormat.size() ? QValidator::Acceptable : QValidator::Intermediate;
}

QSize DateBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(fontMetrics());
    const QDate sample(2000, 12, 28);
    int width = 0;
    for (const QString &format : {m_inputFormat, m_displayFormat})
        width
            = std::max(width, metrics.horizontalAdvance(sample.toString(qtFormat(format)) + u' '));
    // The cursor, and the room the edit field keeps for the calendar button: a small icon with
    // a margin of a quarter of it and 6 pixels around it.
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lineEdit());
    width += 2 + icon + icon / 4 + 6;
    const int height = lineEdit()->sizeHint().height();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(width, height), this);
}

QSize DateBox::minimumSizeHint() const
{
    return sizeHint();
}

QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const
{
    if (!spin() || isReadOnly() || !m_value.isValid())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const bool f4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier;
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (f4 || altDown) {
        event->accept();
        showCalendar();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        showValue();
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void DateBox::changeValue(const QDate &date)
{
    if (date.isValid())
        m_committed = date;
    if (date == m_value)
        return;
    m_value = date;
    emit valueChanged(m_value);
}

void DateBox::onTextChanged(const QString &text)
{
    if (m_updating)
        return;
    // Null for an empty or unfinished text; a finished one is always a real date.
    changeValue(QDate::fromString(text, qtFormat(m_inputFormat)));
}

void DateBox::commit()
{
    if (!m_value.isValid() && !lineEdit()->text().isEmpty())
        changeValue(m_committed);
    m_committed = m_value;
}

void DateBox::showValue()
{
    const QString format = qtFormat(editing() ? m_inputFormat : m_displayFormat);
    const QString text = m_value.isValid() ? m_value.toString(format) : QString();
    if (lineEdit()->text() == text)
        return;
    const QScopedValueRollback guard(m_updating, true);
    lineEdit()->setText(text);
}

void DateBox::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    if (!m_popup)
        createCalendar();
    // An empty box opens on this machine's today; it only chooses the page shown.
    m_calendar->setSelectedDate(m_value.isValid() ? m_value : QDate::currentDate());
    showHeading();

    // Below the box, or above it when the screen ends first.
    m_popup->adjustSize();
    const QRect screen = this->screen()->availableGeometry();
    QPoint position = mapToGlobal(QPoint(0, height()));
    if (position.y() + m_popup->height() > screen.bottom())
        position.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    position.setX(std::clamp(position.x(), screen.left(), screen.right() - m_popup->width()));
    m_popup->move(position);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

// The calendar's own heading and weekday names come from locale data, which has neither the
// abbreviations nor the heading we show; both are hidden and ours are put above it.
void DateBox::createCalendar()
{
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("frmCalendar"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto *headingRow = new QHBoxLayout;
    auto *previous = new QToolButton(m_popup);
    previous->setObjectName(QStringLiteral("cmdPrevMonth"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setAutoRaise(true);
    previous->setFocusPolicy(Qt::NoFocus);
    headingRow->addWidget(previous);
    m_heading = new QLabel(m_popup);
    m_heading->setObjectName(QStringLiteral("lblMonth"));
    m_heading->setAlignment(Qt::AlignCenter);
    headingRow->addWidget(m_heading, 1);
    auto *next = new QToolButton(m_popup);
    next->setObjectName(QStringLiteral("cmdNextMonth"));
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    next->setFocusPolicy(Qt::NoFocus);
    headingRow->addWidget(next);
    layout->addLayout(headingRow);

    // Equal columns over the calendar's width, like its day columns.
    auto *weekdayRow = new QHBoxLayout;
    weekdayRow->setSpacing(0);
    for (qsizetype i = 0; i < qsizetype(kWeekdayNames.size()); ++i) {
        auto *label = new QLabel(kWeekdayNames[i].toString(), m_popup);
        label->setObjectName(QStringLiteral("lblWeekday%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        weekdayRow->addWidget(label, 1);
    }
    layout->addLayout(weekdayRow);

    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("calCalendar"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);

    connect(previous, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DateBox::showHeading);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::pickDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::pickDate);
}

// The month's full name and the year: "desember 2026".
void DateBox::showHeading()
{
    m_heading->setText(kMonthNames[m_calendar->monthShown() - 1].toString() + u' '
                       + QString::number(m_calendar->yearShown()));
}

void DateBox::pickDate(const QDate &date)
{
    // A double click gives a click and an activation; the first one has closed the calendar.
    if (!m_popup->isVisible())
        return;
    m_popup->close();
    setValue(date);
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void SetupDateBox(DateBox &box)
{
    box.setInputFormat(QStringLiteral("dd.mm.yyyy"));
    box.setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    box.setSpin(false);
    box.setValidationMode(1);
}
