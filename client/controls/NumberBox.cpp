/*
 * Holds a double value kept between m_min and m_max and shows it through one of two parsed masks:
 * m_format while the box is being edited, m_displayFormat otherwise. validate() checks typed text
 * against the mask and the range, and onTextChanged() then parses it and clamps it into the value.
 * showValue() writes the formatted value back with m_updating set, so neither validate() nor
 * onTextChanged() treats the box's own text as typing. Each mask is parsed once into counts of
 * digits and decimals, and its zeros set the minimum shown.
 */
#include "NumberBox.h"

#include <algorithm>
#include <cmath>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyleOptionSpinBox>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

NumberBox::NumberBox(QWidget *parent)
    : InputBox(parent)
    , m_format(parseMask(QStringLiteral("######")))
    , m_displayFormat(parseMask(QStringLiteral("#####0")))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberBox::onTextChanged);
    showValue();
}

void NumberBox::setValue(double value)
{
    value = bounded(value);
    const bool changed = value != m_value;
    m_value = value;
    // Outside editing, the text is re-formatted even for the same value. While editing, an
    // unchanged value leaves the user's text alone.
    if (changed || !editing())
        showValue();
    if (changed)
        emit valueChanged(m_value);
}

void NumberBox::setFormat(const QString &mask)
{
    m_format = parseMask(mask);
    showValue();
    updateGeometry();
}

void NumberBox::setDisplayFormat(const QString &mask)
{
    m_displayFormat = parseMask(mask);
    showValue();
    updateGeometry();
}

void NumberBox::setMinValue(double value)
{
    m_min = value;
    // Raising the minimum above the maximum drags the maximum along, so min <= max holds for
    // std::clamp. setValue() then clamps the current value again.
    m_max = std::max(m_max, value);
    setValue(m_value);
    updateGeometry();
}

void NumberBox::setMaxValue(double value)
{
    m_max = value;
    m_min = std::min(m_min, value);
    setValue(m_value);
    updateGeometry();
}

void NumberBox::clear()
{
    lineEdit()->clear();
    if (!editing())
        showValue();
}

void NumberBox::stepBy(int steps)
{
    // A step is always 1, whatever decimals the mask allows, and setValue() stops it at the range
    // ends.
    setValue(m_value + steps);
    // Typing after a step replaces the number, as in every spin box.
    selectAll();
}

QValidator::State NumberBox::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    // Text the box sets itself is accepted without checks.
    if (m_updating)
        return QValidator::Acceptable;
    // Number keypads give a point on many keyboards; it is meant as the decimal comma.
    input.replace(u'.', u',');
    bool comma = false;
    int digits = 0;
    int decimals = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (isDigit(c))
            ++(comma ? decimals : digits);
        else if (c == u',' && !comma && m_format.decimals > 0)
            comma = true;
        else if (c == u'-' && i == 0 && m_min < 0)
            continue;
        else
            return QValidator::Invalid;
    }
    // For example, under "######,##" the text "123456,78" passes, while a seventh whole digit or a
    // third decimal is refused.
    if (digits > m_format.digits || decimals > m_format.decimals)
        return QValidator::Invalid;
    // An empty text, a lone "-" or a lone "," is allowed while typing, and parseNumber() reads
    // each of them as 0.
    if (digits + decimals == 0)
        return QValidator::Intermediate;
    // More digits only move a number further from 0, so nothing typed after a number past the
    // far end of the range can bring it back.
    const double number = parseNumber(input);
    const bool negative = input.startsWith(u'-');
    // For example, with a maximum of 100, "101" is refused. With a minimum of 10, "5" is
    // Intermediate, because a further digit can reach the range, as "50" does.
    if ((!negative && number > m_max) || (negative && number < m_min))
        return QValidator::Invalid;
    if (number < m_min || number > m_max)
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

QSize NumberBox::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(fontMetrics());
    int width = 0;
    for (const double value : {m_min, m_max}) {
        for (const Mask *mask : {&m_format, &m_displayFormat})
            width = std::max(width, metrics.horizontalAdvance(formatNumber(value, *mask) + u' '));
    }
    width += 2; // the cursor
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(width, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QSize NumberBox::minimumSizeHint() const
{
    return sizeHint();
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const
{
    StepEnabled steps = StepNone;
    if (!spin() || isReadOnly())
        return steps;
    if (m_value < m_max)
        steps |= StepUpEnabled;
    if (m_value > m_min)
        steps |= StepDownEnabled;
    return steps;
}

void NumberBox::keyPressEvent(QKeyEvent *event)
{
    // Enter settles the text: a number below MinValue, or no number, shows what the value is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        showValue();
    QAbstractSpinBox::keyPressEvent(event);
}

NumberBox::Mask NumberBox::parseMask(const QString &text)
{
    Mask mask;
    mask.text = text;
    bool decimals = false;
    for (const QChar c : text) {
        if (c == u',') {
            decimals = true;
        } else if (c == u'#' || c == u'0') {
            ++(decimals ? mask.decimals : mask.digits);
            if (c == u'0')
                ++(decimals ? mask.minDecimals : mask.minDigits);
        }
    }
    return mask;
}

QString NumberBox::formatNumber(double value, const Mask &mask)
{
    // For example, with "#,##" (minDigits 0, decimals 2), 0.5 gives "0.50", the trailing zero is
    // trimmed to "0,5", and the whole "0" stays. The value 0 gives "0.00", which trims to an empty
    // fraction and then an empty text.
    const QString digits = QString::number(std::abs(value), 'f', mask.decimals);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (fraction.size() > mask.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A mask of "#" alone shows 0 as nothing; with decimals shown the 0 before the comma stays.
    if (whole == u"0" && mask.minDigits == 0 && fraction.isEmpty())
        whole.clear();
    QString text = whole.rightJustified(mask.minDigits, u'0');
    if (!fraction.isEmpty())
        text += u',' + fraction;
    // A negative value that rounds to zero digits, such as -0.001 under "#", gets no minus sign.
    const bool zero
        = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (value < 0 && !zero)
        text.prepend(u'-');
    return text;
}

double NumberBox::parseNumber(QString text)
{
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    text.replace(u',', u'.');
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    if (text.endsWith(u'.'))
        text.chop(1);
    const double number = text.toDouble(); // 0 for an empty text
    return negative ? -number : number;
}

double NumberBox::bounded(double value) const
{
    return std::clamp(value, m_min, m_max);
}

void NumberBox::changeValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

void NumberBox::onTextChanged(const QString &text)
{
    if (m_updating)
        return;
    // Text outside the range still sets the value, clamped. For example, with a minimum of 10, a
    // half-typed "5" makes the value 10.
    changeValue(bounded(parseNumber(text)));
}

void NumberBox::showValue()
{
    const QString text = formatNumber(m_value, editing() ? m_format : m_displayFormat);
    // An unchanged text is not set again, because setText() would move the cursor to the end.
    if (lineEdit()->text() == text)
        return;
    const QScopedValueRollback guard(m_updating, true);
    lineEdit()->setText(text);
}
