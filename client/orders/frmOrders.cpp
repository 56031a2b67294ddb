/*
 * Builds the telephone order window's controls and wires each change in them either into the order
 * value or to an OrderAction code handled by the order-entry module. The constructor sets up a
 * single-shot 200 ms timer whose timeout writes the order to its recovery file through KeepOrder,
 * builds the layout, then runs the Load action. orderChanged restarts that timer, so a burst of
 * edits gives one write, and forgetOrder stops it before ForgetOrder. The grid's signals keep
 * LastGridKey and GridEditOpen, which the module shares, so that Enter on a cell moves on while
 * typing opens the editor.
 */
#include "frmOrders.h"

#include "OrderLines.h"
#include "OrderRecoveryPrompt.h"
#include "Orders.h"

#include "controls/Grid.h"
#include "controls/NumberBox.h"
#include "core/OrderValidation.h"
#include "state/OrderState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel *makeLabel(QWidget *parent, const char *name)
{
    // Labels show plain text, so customer data containing markup characters appears exactly as
    // stored.
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *makeAmountLabel(QWidget *parent, const char *name)
{
    QLabel *label = makeLabel(parent, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width fits "000 000,00" plus 8 pixels, so the amount column does not shrink
    // below an amount of that size.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(u"000 000,00"_s) + 8);
    return label;
}

} // namespace

frmOrders::frmOrders(QWidget *parent)
    : RegisterDialog(u"frmOrders"_s, parent)
{
    // The timer is parented to the window and goes with it.
    m_keepTimer = new QTimer(this);
    m_keepTimer->setObjectName(u"tmrKeepOrder"_s);
    m_keepTimer->setSingleShot(true);
    m_keepTimer->setInterval(200);
    // The lambda reads order when the timer fires, so the recovery file gets the latest value
    // rather than the one at the time of the change.
    connect(m_keepTimer, &QTimer::timeout, this, [this] { KeepOrder(order); });
    build();
    // Load runs only after build, once every control it may fill exists.
    OrderAction(*this, OrderCode::Load);
}

void frmOrders::orderChanged()
{
    // start() on a running timer restarts it: keystrokes 100 ms apart keep postponing the write
    // until 200 ms after the last one.
    m_keepTimer->start();
}

void frmOrders::forgetOrder()
{
    // Stopping first keeps a pending KeepOrder from writing the file again after ForgetOrder has
    // done away with it.
    m_keepTimer->stop();
    ForgetOrder(order.SendID);
}

frmOrders::~frmOrders()
{
    // An editor still open commits when the window goes; its handlers must not run on a window
    // that is half destroyed.
    if (fgMerc)
        fgMerc->disconnect(this);
}

void frmOrders::build()
{
    setWindowTitle(u"Bestilling"_s);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // Stretch 3 against 2: the customer box takes three fifths of any extra width.
    top->addWidget(buildCustomer(), 3);
    top->addWidget(buildOrderFields(), 2);
    layout->addLayout(top);

    auto *lines = new QLabel(u"&Varer"_s, this);
    fgMerc = new Grid(this);
    fgMerc->setObjectName(u"fgMerc"_s);
    fgMerc->setMinimumHeight(260);
    // With the grid as buddy, the &V caption lets Alt+V move the focus to the order lines.
    lines->setBuddy(fgMerc);
    layout->addWidget(lines);
    layout->addWidget(fgMerc, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildHistory());
    bottom->addStretch();
    bottom->addWidget(buildTotals());
    layout->addLayout(bottom);
    layout->addLayout(buildButtons());

    // The connections come after every build helper, since they use the control pointers those
    // helpers set.
    connectControls();
    connectGrid();
    resize(980, 720);
}

QWidget *frmOrders::buildCustomer()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    int row = 0;
    // Captions in the customer box get no buddy, so they have no mnemonic; most of its fields are
    // display labels.
    auto addRow = [&](const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, box), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    lblCust = makeLabel(box, "lblCust");
    addRow(u"Kunde:"_s, lblCust);
    lblDelName = makeLabel(box, "lblDelName");
    addRow(u"Navn"_s, lblDelName);
    lblDelAdr = makeLabel(box, "lblDelAdr");
    addRow(u"Adresse"_s, lblDelAdr);
    txtDelTel = makeTextBox("txtDelTel", 15);
    addRow(u"Telefon"_s, txtDelTel);
    txtDelRef = makeTextBox("txtDelRef", 30);
    addRow(u"Referanse"_s, txtDelRef);
    lblDelMapRef = makeLabel(box, "lblDelMapRef");
    addRow(u"Kartreferanse"_s, lblDelMapRef);
    lblDelPostAdr = makeLabel(box, "lblDelPostAdr");
    addRow(u"Postadresse"_s, lblDelPostAdr);
    lblDelRemark1 = makeLabel(box, "lblDelRemark1");
    addRow(u"Lev kommentar"_s, lblDelRemark1);
    lblDelRemark2 = makeLabel(box, "lblDelRemark2");
    // A row with an empty caption holds the second line of the remark above it.
    addRow(QString(), lblDelRemark2);
    lblIntRemark1 = makeLabel(box, "lblIntRemark1");
    addRow(u"Intern-kommentar for kunde"_s, lblIntRemark1);
    lblIntRemark2 = makeLabel(box, "lblIntRemark2");
    addRow(QString(), lblIntRemark2);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *frmOrders::buildOrderFields()
{
    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    auto addRow = [&](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, box);
        // Here each caption is the buddy of its field, so its & mnemonic moves the focus there.
        label->setBuddy(field);
        form->addRow(label, field);
    };
    cmbDepa = makeComboBox("cmbDepa");
    addRow(u"Avdeling"_s, cmbDepa);
    cmbPayType = makeComboBox("cmbPayType");
    addRow(u"&Betalingstype"_s, cmbPayType);
    txtCCNo = makeTextBox("txtCCNo", 16);
    addRow(u"Kr&editkortnr"_s, txtCCNo);
    txtCCExp = makeTextBox("txtCCExp", 4);
    // The expiry field and its format hint share one form row through a container with zero
    // margins, so the field lines up with the others.
    auto *expiry = new QWidget(box);
    auto *expiryRow = new QHBoxLayout(expiry);
    expiryRow->setContentsMargins(0, 0, 0, 0);
    expiryRow->addWidget(txtCCExp);
    expiryRow->addWidget(new QLabel(u"(MMÅÅ)"_s, expiry));
    expiryRow->addStretch();
    auto *expiryLabel = new QLabel(u"Utløpsdato"_s, box);
    expiryLabel->setBuddy(txtCCExp);
    form->addRow(expiryLabel, expiry);
    txtCCAut = makeTextBox("txtCCAut", 10);
    addRow(u"Autorisasjon"_s, txtCCAut);
    tdbnDiscount = makeNumberBox("tdbnDiscount", 100, "###", "##0");
    // The discount is money: no spin buttons, so neither Up/Down nor the mouse wheel over the
    // box changes it; only typing does.
    tdbnDiscount->setSpin(false);
    addRow(u"Ordre &rabatt"_s, tdbnDiscount);

    chkTakeout = makeCheckBox("chkTakeout", u"&Hentes"_s);
    chkDrivChg = makeCheckBox("chkDrivChg", u"&Kjøretillegg"_s);
    chkAdditional = makeCheckBox("chkAdditional", u"&Tilleggsordre"_s);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkTakeout);
    checks->addWidget(chkDrivChg);
    checks->addWidget(chkAdditional);
    // A row given only a layout spans both columns of the form.
    form->addRow(checks);

    txtOrdRemark1 = makeTextBox("txtOrdRemark1", 50);
    addRow(u"Ordre &merknad"_s, txtOrdRemark1);
    txtOrdRemark2 = makeTextBox("txtOrdRemark2", 50);
    form->addRow(QString(), txtOrdRemark2);
    return box;
}

QWidget *frmOrders::buildTotals()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    const std::pair<const char *, QString> totals[] = {
        {"lblMercTot", u"Varesum"_s},
        {"lblDrivChg", u"Kjøretillegg"_s},
        {"lblDiscount", u"Rabatt"_s},
        {"lblRound", u"Avrund"_s},
        {"lblTotal", u"Total sum"_s},
    };
    // targets matches totals by index; the loop bound of 5 has to equal the length of both arrays.
    QLabel **targets[] = {&lblMercTot, &lblDrivChg, &lblDiscount, &lblRound, &lblTotal};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(totals[i].second, box), i, 0);
        *targets[i] = makeAmountLabel(box, totals[i].first);
        grid->addWidget(*targets[i], i, 1);
    }
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    return box;
}

QWidget *frmOrders::buildHistory()
{
    auto *box = new QGroupBox(u"Ordre-historikk for kunde"_s, this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(u"Antall"_s, box), 0, 1);
    grid->addWidget(new QLabel(u"Beløp"_s, box), 0, 2);
    // Each of the four periods gets one row of three labels named, for example, lblThisMonthName,
    // lblThisMonthNumOrd and lblThisMonthAmount; row 0 holds the column captions, so period i goes
    // in row i + 1.
    const char *periods[] = {"ThisMonth", "PrevMonth", "ThisYr", "PrevYr"};
    for (int i = 0; i < 4; ++i) {
        const QString period = QString::fromLatin1(periods[i]);
        const QString names[] = {u"lbl"_s + period + u"Name"_s,
                                 u"lbl"_s + period + u"NumOrd"_s,
                                 u"lbl"_s + period + u"Amount"_s};
        for (int c = 0; c < 3; ++c) {
            // The temporary QByteArray lives until the end of the full expression, long enough for
            // makeLabel to read the name.
            auto *label = makeLabel(box, names[c].toLatin1().constData());
            if (c > 0)
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, i + 1, c);
            // historyLabels ends up with 12 labels in row order: name, count, amount for each
            // period.
            historyLabels << label;
        }
    }
    return box;
}

QLayout *frmOrders::buildButtons()
{
    // Buttons stay out of the tab order, so that Tab moves only between the input fields.
    cmdEditCust = makeButton("cmdEditCust", u"Kunde (F5)"_s);
    cmdPrevOrd = makeButton("cmdPrevOrd", u"Forrige (F6)"_s);
    cmdNewAdr = makeButton("cmdNewAdr", u"Lev. adresse (F7)"_s);
    cmdSendOrder = makeButton("cmdSendOrder", u"Send (F8)"_s);
    cmdCustHist = makeButton("cmdCustHist", u"Vis historikk (F9)"_s);
    cmdCancel = makeButton("cmdCancel", u"Avbryt"_s);
    auto *row = new QHBoxLayout;
    for (QPushButton *button : {cmdEditCust, cmdPrevOrd, cmdNewAdr, cmdSendOrder, cmdCustHist})
        row->addWidget(button);
    row->addStretch();
    // A stretch separates Avbryt from the other buttons at the right end.
    row->addWidget(cmdCancel);
    return row;
}

void frmOrders::connectControls()
{
    const std::pair<QPushButton *, int> actions[] = {
        {cmdEditCust, OrderCode::EditCustomer},
        {cmdPrevOrd, OrderCode::PreviousOrders},
        {cmdNewAdr, OrderCode::NewAddress},
        {cmdSendOrder, OrderCode::Send},
        {cmdCustHist, OrderCode::CustomerHistory},
    };
    for (const auto &[button, code] : actions) {
        // The copy lets the lambda capture the code by value; a structured binding could not be
        // captured before C++20.
        const int action = code;
        connect(
            button, &QPushButton::clicked, this, [this, action] { OrderAction(*this, action); });
    }
    bindKey(Qt::Key_F5, cmdEditCust);
    bindKey(Qt::Key_F6, cmdPrevOrd);
    bindKey(Qt::Key_F7, cmdNewAdr);
    bindKey(Qt::Key_F8, cmdSendOrder);
    bindKey(Qt::Key_F9, cmdCustHist);
    // Esc is left alone: a stray key must never throw away an order being taken.
    // Avbryt throws the order away on purpose: its recovery file goes with it.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // The timer is stopped and the recovery file forgotten before the window closes.
        forgetOrder();
        reject();
    });

    connect(chkTakeout, &QCheckBox::toggled, this, &frmOrders::chkTakeout_Toggled);
    connect(chkDrivChg, &QCheckBox::toggled, this, &frmOrders::chkDrivChg_Toggled);
    connect(chkAdditional, &QCheckBox::toggled, this, &frmOrders::chkAdditional_Toggled);
    connect(cmbDepa, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 (an emptied combo box) leaves the order without a department: key 0 and
        // empty text.
        order.HasDepa = index >= 0;
        order.DepaKey = index >= 0 ? cmbDepa->currentData().toDouble() : 0;
        order.DepaText = index >= 0 ? cmbDepa->currentText() : QString();
        OrderAction(*this, OrderCode::Recalc);
    });
    connect(cmbPayType, &QComboBox::currentIndexChanged, this, [this](int index) {
        order.PayType = index >= 0 ? cmbPayType->currentData().toInt() : 0;
        orderChanged();
    });
    connect(tdbnDiscount, &NumberBox::valueChanged, this, [this] {
        order.DiscPer = tdbnDiscount->value();
        OrderAction(*this, OrderCode::Recalc);
    });
    // txtCCExp has two textChanged connections; Qt calls them in connection order, so the pay type
    // may change, and be written through its own handler, before the expiry text is stored.
    connect(txtCCExp, &QLineEdit::textChanged, this, &frmOrders::txtCCExp_Changed);
    // Typed text goes into the order as it is typed.
    const std::pair<QLineEdit *, QString OrderValue::*> texts[] = {
        {txtDelRef, &OrderValue::DelRef},
        {txtDelTel, &OrderValue::DelTel},
        {txtCCNo, &OrderValue::CCNo},
        {txtCCExp, &OrderValue::CCExp},
        {txtCCAut, &OrderValue::CCAut},
        {txtOrdRemark1, &OrderValue::OrdRemark1},
        {txtOrdRemark2, &OrderValue::OrdRemark2},
    };
    for (const auto &[edit, member] : texts) {
        QString OrderValue::*field = member;
        // A pointer to member lets one lambda serve all seven fields: typing in txtDelTel, for
        // example, sets order.DelTel.
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
            order.*field = text;
            orderChanged();
        });
    }

    // Working elsewhere parks the grid's cursor off the order lines.
    for (QWidget *w : std::initializer_list<QWidget *>{
             chkAdditional, chkDrivChg, chkTakeout, cmbPayType, txtDelTel, tdbnDiscount})
        w->installEventFilter(this);
}

void frmOrders::connectGrid()
{
    TrackGridLines(*this);
    connect(fgMerc, &Grid::gotFocus, this, [this] { GridGotFocus(*fgMerc); });
    connect(fgMerc, &Grid::keyPressed, this, [this](int key, Qt::KeyboardModifiers, bool *handled) {
        // Every key is remembered, so beforeEdit can tell Enter from typing.
        LastGridKey = GridKeyCode(key);
        // Setting handled marks Insert and Delete as dealt with by the window's own line actions.
        if (key == Qt::Key_Insert) {
            OrderAction(*this, OrderCode::InsertLine);
            *handled = true;
        } else if (key == Qt::Key_Delete) {
            OrderAction(*this, OrderCode::DeleteLine);
            *handled = true;
        }
    });
    connect(fgMerc, &Grid::beforeEdit, this, [this](int row, int col, bool *cancel) {
        // Cells the module refuses never open an editor.
        if (!CanEditCell(*fgMerc, row, col)) {
            *cancel = true;
            return;
        }
        // Enter on a cell moves on instead of opening it; typing opens it.
        if (!GridEditOpen && LastGridKey == kGridKeyEnter) {
            *cancel = true;
            OrderAction(*this, OrderCode::EnterKey);
            return;
        }
        // The flag is set only when the editor really opens; afterEdit and editCancelled clear it.
        GridEditOpen = true;
    });
    connect(fgMerc, &Grid::afterEdit, this, [this] {
        GridEditOpen = false;
        // A click on another field commits the cell on the way there; the focus has moved
        // already and stays where it was clicked.
        const QPointer<QWidget> clicked = focusOutsideGrid();
        OrderAction(*this, OrderCode::CellEdited);
        // CellEdited may have closed the window; then the focus is left alone.
        if (!isVisible())
            return;
        // Otherwise the edit ended in the grid (Enter), or the editor went away while a dialog
        // or message was over the window: the operator types on in the grid.
        if (clicked)
            clicked->setFocus();
        else
            fgMerc->setFocus();
    });
    connect(fgMerc, &Grid::editCancelled, this, [] { GridEditOpen = false; });
    connect(
        fgMerc, &Grid::rowColChanged, this, [this] { OrderAction(*this, OrderCode::CellChanged); });
}

QWidget *frmOrders::focusOutsideGrid() const
{
    QWidget *focus = QApplication::focusWidget();
    // nullptr when no widget has focus, when the grid or a widget inside it (its editor) has it,
    // or when the focused widget is not inside this window.
    if (!focus || focus == fgMerc || fgMerc->isAncestorOf(focus) || !isAncestorOf(focus))
        return nullptr;
    return focus;
}

void frmOrders::firstActivation()
{
    OrderAction(*this, OrderCode::Activate);
}

bool frmOrders::eventFilter(QObject *watched, QEvent *event)
{
    // The row check avoids a needless setRow when the cursor is already parked; the event is
    // passed on, never consumed.
    if (event->type() == QEvent::FocusIn && watched != fgMerc && fgMerc->row() != 0)
        fgMerc->setRow(0);
    return RegisterDialog::eventFilter(watched, event);
}

void frmOrders::chkTakeout_Toggled(bool ticked)
{
    order.Takeout = ticked;
    // Take-out and drive charge exclude each other; clearing take-out brings the charge back.
    chkDrivChg->setChecked(!ticked);
    OrderAction(*this, OrderCode::Recalc);
}

void frmOrders::chkDrivChg_Toggled(bool ticked)
{
    order.DrivChgTicked = ticked;
    // No loop: when take-out's handler ticks the charge, take-out is already unchecked, so this
    // branch is skipped.
    if (ticked && chkTakeout->isChecked())
        chkTakeout->setChecked(false);
    OrderAction(*this, OrderCode::Recalc);
}

void frmOrders::chkAdditional_Toggled(bool ticked)
{
    // No Recalc of its own; unticking the charge fires its handler, which recalculates, while
    // ticking with the charge already off recalculates nothing.
    order.Additional = ticked;
    // An additional order carries no drive charge.
    if (ticked)
        chkDrivChg->setChecked(false);
}

void frmOrders::txtCCExp_Changed(const QString &text)
{
    // An index comes back only when the pay type is to change; setting it fires the pay type
    // handler, so order.PayType follows.
    if (const std::optional<int> index
        = PayTypeIndexAfterExpiryEdit(text, cmbPayType->currentIndex()))
        cmbPayType->setCurrentIndex(*index);
}
