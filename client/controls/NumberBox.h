#pragma once

#include "InputBox.h"

// Numeric input box. Its formats are digit masks: "#" is a digit shown when needed, "0" a digit
// always shown, and a "," starts the decimals ("###", "##0", "##0,00"). The input format
// (`Format`) is used while the box has the focus and limits what can be typed: digits only, no
// more integer digits or decimals than the mask has, a decimal comma only when it has decimals
// (a typed point counts as the comma). The display format (`DisplayFormat`) is used otherwise;
// with "###" as input format and "##0" as display format, 0 shows as "" while typing and "0"
// after.
//
// The value never leaves MinValue..MaxValue. A keystroke that would take the number past
// MaxValue (or below a negative MinValue) is refused: no digit typed after it could bring it
// back. A number below a positive MinValue may be typed on the way to a larger one; the value
// then counts as MinValue, and the box shows MinValue when the user leaves it or presses Enter.
// An emptied box is 0, bounded the same way. A minus sign can be typed only when MinValue is
// negative.
//
// A new box has the formats "######" and "#####0", the range 0 to 999999, spin buttons on and
// the value 0; the windows set their own.
class NumberBox : public InputBox
{
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    double value() const { return m_value; }
    // Bounded to the range. While the user is typing, a value equal to the current one leaves
    // the typed text alone.
    void setValue(double value);

    QString format() const { return m_format.text; }
    void setFormat(const QString &mask);
    QString displayFormat() const { return m_displayFormat.text; }
    void setDisplayFormat(const QString &mask);
    // Setting one end past the other moves the other end along; the value is bounded again.
    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);

    void clear() override;
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // On every change, whether typed, stepped or set by the program.
    void valueChanged(double value);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Mask
    {
        QString text;
        int digits = 0;    // integer digits
        int minDigits = 0; // integer digits always shown
        int decimals = 0;
        int minDecimals = 0; // decimals always shown
    };
    static Mask parseMask(const QString &text);
    static QString formatNumber(double value, const Mask &mask);
    static double parseNumber(QString text);

    double bounded(double value) const;
    void changeValue(double value);
    void onTextChanged(const QString &text);
    void showValue() override;

    Mask m_format;
    Mask m_displayFormat;
    double m_value = 0;
    double m_min = 0;
    double m_max = 999999;
    bool m_updating = false; // the box itself is setting the text
};
