/*
 * Builds the order-overview window: a grid of seven filter value labels, a heading, a list sized
 * to the server's row width, labels for the count, the sum and a failure message, and a row of
 * buttons. Five action buttons, reached by a click or by F2 to F6, each call OVAction with their
 * OVCode. Construction builds the controls and then sends Load, and the first activation sends
 * Activate. Avslutt and Esc both accept the dialog.
 */
#include "frmOV.h"

#include "OV.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The server lays its rows out this many characters wide, under the heading.
constexpr int kRowWidth = 115;

// Plain text keeps any value from the server or the filter shown literally, never read as markup.
QLabel *makeValueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

frmOV::frmOV(QWidget *parent)
    : RegisterDialog(u"frmOV"_s, parent)
{
    build();
    // Load comes after build, so every public control the module uses already exists.
    OVAction(*this, OVCode::Load);
}

void frmOV::build()
{
    setWindowTitle(u"Ordreoversikt"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildFilterLabels());

    lblHead = makeFixedLabel("lblHead", QString());
    layout->addWidget(lblHead);
    lstList = makeFixedList("lstList");
    // kRowWidth 'M' characters plus 40 pixels across, and 25 lines of the list's font down.
    lstList->setMinimumSize(lstList->fontMetrics().horizontalAdvance(QString(kRowWidth, u'M')) + 40,
                            lstList->fontMetrics().height() * 25);
    layout->addWidget(lstList, 1);

    auto *counts = new QHBoxLayout;
    lblCount = makeValueLabel(this, "lblCount");
    lblSum = makeValueLabel(this, "lblSum");
    lblFailed = makeValueLabel(this, "lblFailed");
    // Hidden until a refresh fails; it sits next to lblCount in the same row.
    lblFailed->hide();
    counts->addWidget(lblCount);
    counts->addWidget(lblFailed);
    counts->addStretch();
    counts->addWidget(lblSum);
    layout->addLayout(counts);
    layout->addLayout(buildButtons());
    placeWindow();
}

QLayout *frmOV::buildFilterLabels()
{
    // What the list is narrowed to, each value beside its caption.
    auto *grid = new QGridLayout;
    // This array and targets must keep the same order: index i pairs a caption and an object name
    // with the member that receives the value label.
    const std::pair<const char *, QString> fields[] = {
        {"lblPeriod", u"Periode:"_s},
        {"lblDepa", u"Avdeling:"_s},
        {"lblDriv", u"Sjåfør:"_s},
        {"lblUser", u"Selger:"_s},
        {"lblPicDel", u"Hent/lever:"_s},
        {"lblCustomer", u"Kunde:"_s},
        {"lblOrderNum", u"Bestillingsnr:"_s},
    };
    QLabel **targets[]
        = {&lblPeriod, &lblDepa, &lblDriv, &lblUser, &lblPicDel, &lblCustomer, &lblOrderNum};
    // i % 4 gives the row and (i / 4) * 2 the column, so i 0 to 3 fill rows 0 to 3 in columns 0
    // and 1, and i 4 to 6 fill rows 0 to 2 in columns 2 and 3. For example, i = 6 (lblOrderNum)
    // goes to row 2, with its caption in column 2 and its value in column 3.
    for (int i = 0; i < 7; ++i) {
        const int row = i % 4;
        const int col = (i / 4) * 2;
        grid->addWidget(new QLabel(fields[i].second, this), row, col);
        *targets[i] = makeValueLabel(this, fields[i].first);
        (*targets[i])
            ->setMinimumWidth(fontMetrics().horizontalAdvance(u"00.00.0000 - 00.00.0000"_s));
        grid->addWidget(*targets[i], row, col + 1);
    }
    // Column 4 lies past both caption and value pairs, so the spare width goes there and the
    // labels stay packed to the left.
    grid->setColumnStretch(4, 1);
    return grid;
}

QLayout *frmOV::buildButtons()
{
    cmdShow = makeButton("cmdShow", u"Vis (F2)"_s);
    cmdPrint = makeButton("cmdPrint", u"Kopi (F3)"_s);
    cmdCancelOrder = makeButton("cmdCancelOrder", u"Annuler (F4)"_s);
    cmdFilter = makeButton("cmdFilter", u"Filter (F5)"_s);
    cmdEdit = makeButton("cmdEdit", u"Endre sjåfør (F6)"_s);
    cmdExit = makeButton("cmdExit", u"Avslutt"_s);
    // Of the buttons only the driver change is reached by Tab from the list, as it always was.
    cmdEdit->setFocusPolicy(Qt::StrongFocus);

    const std::pair<QPushButton *, int> actions[] = {
        {cmdShow, OVCode::Show},
        {cmdPrint, OVCode::Print},
        {cmdCancelOrder, OVCode::Cancel},
        {cmdFilter, OVCode::Filter},
        {cmdEdit, OVCode::Edit},
    };
    for (const auto &[button, code] : actions) {
        // Structured bindings cannot be captured by a lambda before C++20, so the code is copied
        // into a plain int first.
        const int action = code;
        connect(button, &QPushButton::clicked, this, [this, action] { OVAction(*this, action); });
    }
    bindKey(Qt::Key_F2, cmdShow);
    bindKey(Qt::Key_F3, cmdPrint);
    bindKey(Qt::Key_F4, cmdCancelOrder);
    bindKey(Qt::Key_F5, cmdFilter);
    bindKey(Qt::Key_F6, cmdEdit);
    // Nothing is typed here, so Esc may close the overview as Avslutt does.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    setEscapeButton(cmdExit);

    auto *row = new QHBoxLayout;
    // The five action buttons come first in the row, and the stretch pushes Avslutt to the right
    // edge.
    for (QPushButton *button : {cmdShow, cmdPrint, cmdCancelOrder, cmdFilter, cmdEdit})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(cmdExit);
    return row;
}

void frmOV::firstActivation()
{
    OVAction(*this, OVCode::Activate);
}
