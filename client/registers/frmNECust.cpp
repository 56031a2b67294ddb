#include "frmNECust.h"

#include "RegisterEdit.h"
#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmSelStreet.h"

#include "app/GlobalState.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Modal.h"
#include "common/WindowUtils.h"
#include "controls/NumberBox.h"
#include "orders/OrderState.h"
#include "records/C_CUST.h"
#include "server/GenericCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPrivate = 2;

} // namespace

frmNECust::frmNECust(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmNECust"), parent)
{
    build();
    NECust(Load);
}

void frmNECust::build()
{
    setWindowTitle(QStringLiteral("Kunder"));

    // Made in tab order: delivery and contact on the left, account on the right, notes below.
    m_txtID = makeTextBox("txtID", 11);
    m_txtCustName = makeTextBox("txtCustName", 30);
    m_txtFax = makeTextBox("txtFax", 11);
    m_txtDelStreet = makeTextBox("txtDelStreet", 30);
    m_txtDelHouseNo = makeTextBox("txtDelHouseNo", 4);
    m_txtDelEntrance = makeTextBox("txtDelEntrance", 2);
    m_txtDelFloor = makeTextBox("txtDelFloor", 2);
    m_txtDelPostCode = makeTextBox("txtDelPostCode", 4);
    m_txtDelCity = makeTextBox("txtDelCity", 20);
    m_txtDelMapRef = makeTextBox("txtDelMapRef", 10);
    m_txtDelRemark1 = makeTextBox("txtDelRemark1", 50);
    m_txtDelRemark2 = makeTextBox("txtDelRemark2", 50);
    m_cmbDepa = makeComboBox("cmbDepa");
    m_cmbCustType = makeComboBox("cmbCustType");
    m_cmbCustType->addItem(QStringLiteral("Firma"), 1);
    m_cmbCustType->addItem(QStringLiteral("Privat"), kPrivate);
    m_lblRegDate = new QLabel(this);
    m_lblRegDate->setObjectName(QStringLiteral("lblRegDate"));
    m_txtConRef = makeTextBox("txtConRef", 30);
    m_txtConTel = makeTextBox("txtConTel", 15);
    m_txtConEmail = makeTextBox("txtConEmail", 30);
    m_chkAccount = makeCheckBox("chkAccount", QStringLiteral("Kontokunde"));
    m_txtAccRef = makeTextBox("txtAccRef", 20);
    m_txtInvoAdr1 = makeTextBox("txtInvoAdr1", 30);
    m_txtInvoAdr2 = makeTextBox("txtInvoAdr2", 30);
    m_txtInvoAdr3 = makeTextBox("txtInvoAdr3", 30);
    m_txtInvoPostCode = makeTextBox("txtInvoPostCode", 4);
    m_txtInvoCity = makeTextBox("txtInvoCity", 20);
    m_txtOrgnr = makeTextBox("txtOrgnr", 20);
    m_tdbnDiscount = makeNumberBox("tdbnDiscount", 999, "###", "##0");
    m_tdbnDiscount->setSpin(false);
    m_tdbnCredDays = makeNumberBox("tdbnCredDays", 999, "###", "##0");
    m_tdbnCredDays->setSpin(false);
    m_chkNoCredit = makeCheckBox("chkNoCredit", QStringLiteral("Kredittstopp"));
    m_chkInvoChg = makeCheckBox("chkInvoChg", QStringLiteral("Fakturagebyr"));
    m_txtPassword = makeTextBox("txtPassword", 30);
    m_txtIntRemark1 = makeTextBox("txtIntRemark1", 50);
    m_txtIntRemark2 = makeTextBox("txtIntRemark2", 50);
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "txtRemark" + QByteArray::number(i + 1);
        m_txtRemark[i] = makeTextBox(name.constData(), 32767);
    }
    m_cmdOrders = makeButton("cmdOrders", QStringLiteral("Bestillinger (F6)"));

    auto *grid = new QGridLayout;
    int row = 0;
    // A label whose mnemonic, if any, jumps to its field.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto addLeft = [&](const QString &text, QWidget *field) {
        if (!text.isEmpty())
            grid->addWidget(label(text, field), row, 0);
        grid->addWidget(field, row++, 1);
    };
    // Short fields after the first one of a row, each after its label if it has one.
    auto inRow = [this](std::initializer_list<std::pair<const char *, QWidget *>> parts) {
        auto *box = new QHBoxLayout;
        int stretch = 3;
        for (const auto &[text, field] : parts) {
            if (*text)
                box->addWidget(new QLabel(QString::fromUtf8(text), this));
            box->addWidget(field, std::exchange(stretch, 1));
        }
        return box;
    };
    addLeft(QStringLiteral("&Telefon"), m_txtID);
    addLeft(QStringLiteral("Kundenavn"), m_txtCustName);
    addLeft(QStringLiteral("Fax"), m_txtFax);
    grid->addWidget(label(QStringLiteral("Gate"), m_txtDelStreet), row, 0);
    grid->addLayout(inRow({{"", m_txtDelStreet},
                           {"Nr", m_txtDelHouseNo},
                           {"Inng", m_txtDelEntrance},
                           {"Etg", m_txtDelFloor}}),
                    row++,
                    1);
    grid->addWidget(label(QStringLiteral("Postadr"), m_txtDelPostCode), row, 0);
    grid->addLayout(inRow({{"", m_txtDelPostCode}, {"", m_txtDelCity}}), row++, 1);
    addLeft(QStringLiteral("&Kartref"), m_txtDelMapRef);
    addLeft(QStringLiteral("Lev &merknad"), m_txtDelRemark1);
    addLeft(QString(), m_txtDelRemark2);
    addLeft(QStringLiteral("Avdeling"), m_cmbDepa);
    addLeft(QStringLiteral("Kundet&ype"), m_cmbCustType);
    addLeft(QStringLiteral("Reg dato"), m_lblRegDate);
    addLeft(QStringLiteral("Kontakt pers"), m_txtConRef);
    addLeft(QStringLiteral("Kontakt tlf"), m_txtConTel);
    addLeft(QStringLiteral("E-Post"), m_txtConEmail);

    row = 0;
    auto addRight = [&](const QString &text, QWidget *field) {
        if (!text.isEmpty())
            grid->addWidget(label(text, field), row, 3);
        grid->addWidget(field, row++, 4);
    };
    addRight(QString(), m_chkAccount);
    addRight(QStringLiteral("Konto ansvarlig"), m_txtAccRef);
    addRight(QStringLiteral("Faktura navn"), m_txtInvoAdr1);
    addRight(QStringLiteral("Faktura adr 1"), m_txtInvoAdr2);
    addRight(QStringLiteral("Faktura adr 2"), m_txtInvoAdr3);
    grid->addWidget(label(QStringLiteral("Fakt postadr"), m_txtInvoPostCode), row, 3);
    grid->addLayout(inRow({{"", m_txtInvoPostCode}, {"", m_txtInvoCity}}), row++, 4);
    addRight(QStringLiteral("Org. nr"), m_txtOrgnr);
    addRight(QStringLiteral("Rabatt"), m_tdbnDiscount);
    addRight(QStringLiteral("Kredittid"), m_tdbnCredDays);
    addRight(QString(), m_chkNoCredit);
    addRight(QString(), m_chkInvoChg);
    addRight(QStringLiteral("Passord"), m_txtPassword);
    addRight(QStringLiteral("Int. merknad"), m_txtIntRemark1);
    addRight(QString(), m_txtIntRemark2);
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    auto *notes = new QGridLayout;
    notes->addWidget(new QLabel(QStringLiteral("Notater"), this), 0, 0, Qt::AlignTop);
    for (int i = 0; i < 5; ++i)
        notes->addWidget(m_txtRemark[i], i, 1);

    auto *cmdOK = makeButton("cmdOK", QStringLiteral("OK (F12)"));
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOrders);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(notes);
    layout->addLayout(buttons);

    bindKey(Qt::Key_F12, cmdOK);
    // Orders of the customer are not shown from here: the button stays disabled, so F6 does
    // nothing either.
    bindKey(Qt::Key_F6, m_cmdOrders);
    connect(cmdOK, &QPushButton::clicked, this, [this] { NECust(OK); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_txtDelStreet->installEventFilter(this);
    setMinimumWidth(m_txtID->fontMetrics().horizontalAdvance(QString(110, u'x')));
    placeWindow();
}

void frmNECust::firstActivation()
{
    NECust(Activation);
}

bool frmNECust::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the street for another field, not the window losing the focus to a message or
    // the street selector; the lookup opens a window, so it runs once the focus has moved.
    if (watched == m_txtDelStreet && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { NECust(StreetLeft); });
    }
    return RegisterDialog::eventFilter(watched, event);
}

void frmNECust::NECust(int action)
{
    switch (action) {
    case Load:
        load();
        break;
    case Activation:
        activate();
        break;
    case StreetLeft:
        lookUpStreet();
        break;
    case OK:
        saveOnOK();
        break;
    }
}

void frmNECust::load()
{
    m_custKey = SelectedCustKey;
    NewCustKey = 0;
    m_cmdOrders->setEnabled(false);
    m_rememberedStreet.clear();
}

void frmNECust::activate()
{
    // The department list comes first, so that a customer's department can be selected in it.
    FillComboBox(QStringLiteral("DEPA"), *m_cmbDepa, QString());
    m_cmbDepa->setCurrentIndex(m_cmbDepa->count() == 1 ? 0 : -1);
    m_txtID->setFocus();

    if (m_custKey == 0) {
        SelectItemByKey(*m_cmbCustType, kPrivate);
        m_lblRegDate->clear();
        m_cmdOrders->setEnabled(false);
        // A search text of exactly 8 characters is a telephone number, anything else a name.
        if (!CustSearchText.isEmpty()) {
            if (CustSearchText.size() == 8) {
                m_txtID->setText(CustSearchText);
                m_txtCustName->setFocus();
            } else {
                m_txtCustName->setText(CustSearchText);
            }
        }
        CustSearchText.clear();
        return;
    }
    CustSearchText.clear();

    C_CUST r;
    r.GetRecord(m_custKey);
    SelectItemByKey(*m_cmbCustType, r.CUSTTYPE());
    m_txtID->setText(r.ID());
    m_txtCustName->setText(r.NAME());
    m_txtFax->setText(r.FAX());
    m_txtDelStreet->setText(r.DEL_STREET());
    m_txtDelHouseNo->setText(r.DEL_HOUSENO());
    m_txtDelEntrance->setText(r.DEL_ENTRANCE());
    m_txtDelFloor->setText(r.DEL_FLOOR());
    m_txtDelPostCode->setText(r.DEL_POSTCODE());
    m_txtDelCity->setText(r.DEL_CITY());
    m_txtDelMapRef->setText(r.DEL_MAPREF());
    m_txtDelRemark1->setText(r.DEL_REMARK1());
    m_txtDelRemark2->setText(r.DEL_REMARK2());
    m_txtInvoAdr1->setText(r.INVO_ADR1());
    m_txtInvoAdr2->setText(r.INVO_ADR2());
    m_txtInvoAdr3->setText(r.INVO_ADR3());
    m_txtInvoPostCode->setText(r.INVO_POSTCODE());
    m_txtInvoCity->setText(r.INVO_CITY());
    m_chkAccount->setChecked(IsFlagSet(r.ACCOUNT()));
    m_txtAccRef->setText(r.ACC_REF());
    SelectItemByKey(*m_cmbDepa, r.DEPAKEY());
    m_tdbnDiscount->setValue(r.DISCOUNT());
    m_tdbnCredDays->setValue(r.CREDDAYS());
    m_txtIntRemark1->setText(r.INTREMARK1());
    m_txtIntRemark2->setText(r.INTREMARK2());
    m_txtPassword->setText(r.PASSWORD());
    m_lblRegDate->setText(r.REGDATE().isEmpty() ? QString() : YmdToDisplay(r.REGDATE()));
    m_txtConRef->setText(r.REFPERSON());
    m_txtConTel->setText(r.REFTEL());
    m_txtConEmail->setText(r.REFEMAIL());
    m_chkNoCredit->setChecked(IsFlagSet(r.NOCREDIT()));
    m_chkInvoChg->setChecked(IsFlagSet(r.INVOCHG()));
    m_txtOrgnr->setText(r.COMPNUM());
    m_txtRemark[0]->setText(r.REMARK1());
    m_txtRemark[1]->setText(r.REMARK2());
    m_txtRemark[2]->setText(r.REMARK3());
    m_txtRemark[3]->setText(r.REMARK4());
    m_txtRemark[4]->setText(r.REMARK5());
    r.Cleanup();
    m_rememberedStreet = m_txtDelStreet->text();
}

void frmNECust::lookUpStreet()
{
    const QString street = m_txtDelStreet->text();
    if (!gCheckStreets || street.trimmed().isEmpty() || street == m_rememberedStreet)
        return;
    gStreetSearchText = street.trimmed().toUpper();
    {
        frmSelStreet selector;
        runModal(selector);
    }
    QCoreApplication::processEvents();
    if (gSelStreetName.isEmpty())
        return;
    m_txtDelStreet->setText(gSelStreetName);
    m_txtDelMapRef->setText(gSelStreetMapRef);
    m_txtDelPostCode->setText(gSelStreetPostCode);
    m_txtDelCity->setText(gSelStreetCity);
    SelectItemByKey(*m_cmbDepa, SelDepaKey);
    m_rememberedStreet = m_txtDelStreet->text();
}

void frmNECust::saveOnOK()
{
    if (!passes(CustChecks(m_custKey, m_txtID->text(), m_txtCustName->text())))
        return;
    save();
    NewCustKey = m_custKey;
    accept();
}

void frmNECust::save()
{
    C_CUST r;
    BeginSave(r, m_custKey);
    if (m_custKey == 0)
        r.REGDATE(DateToYmd(localClock().now().date()));
    r.CUSTTYPE(m_cmbCustType->currentIndex() < 0 ? 0 : m_cmbCustType->currentData().toDouble());
    r.ID(UpperText(m_txtID));
    r.NAME(UpperText(m_txtCustName));
    QString searchName1;
    QString searchName2;
    MakeSearchNames(r.NAME(), searchName1, searchName2);
    r.SRCHNAME1(searchName1);
    r.SRCHNAME2(searchName2);
    r.FAX(UpperText(m_txtFax));
    r.DEL_STREET(UpperText(m_txtDelStreet));
    r.DEL_HOUSENO(TrimmedText(m_txtDelHouseNo));
    r.DEL_ENTRANCE(UpperText(m_txtDelEntrance));
    r.DEL_FLOOR(TrimmedText(m_txtDelFloor));
    r.DEL_POSTCODE(TrimmedText(m_txtDelPostCode));
    r.DEL_CITY(UpperText(m_txtDelCity));
    r.DEL_MAPREF(UpperText(m_txtDelMapRef));
    r.DEL_REMARK1(UpperText(m_txtDelRemark1));
    r.DEL_REMARK2(UpperText(m_txtDelRemark2));
    r.INVO_ADR1(UpperText(m_txtInvoAdr1));
    r.INVO_ADR2(UpperText(m_txtInvoAdr2));
    r.INVO_ADR3(UpperText(m_txtInvoAdr3));
    r.INVO_POSTCODE(TrimmedText(m_txtInvoPostCode));
    r.INVO_CITY(UpperText(m_txtInvoCity));
    r.ACCOUNT(FlagText(m_chkAccount->isChecked()));
    r.ACC_REF(UpperText(m_txtAccRef));
    r.DEPAKEY(m_cmbDepa->currentIndex() < 0 ? 0 : m_cmbDepa->currentData().toDouble());
    r.DISCOUNT(m_tdbnDiscount->value());
    r.CREDDAYS(m_tdbnCredDays->value());
    r.INTREMARK1(UpperText(m_txtIntRemark1));
    r.INTREMARK2(UpperText(m_txtIntRemark2));
    r.PASSWORD(UpperText(m_txtPassword));
    r.REFPERSON(UpperText(m_txtConRef));
    r.REFTEL(UpperText(m_txtConTel));
    r.REFEMAIL(m_txtConEmail->text());
    r.NOCREDIT(FlagText(m_chkNoCredit->isChecked()));
    r.INVOCHG(FlagText(m_chkInvoChg->isChecked()));
    r.COMPNUM(UpperText(m_txtOrgnr));
    r.REMARK1(m_txtRemark[0]->text());
    r.REMARK2(m_txtRemark[1]->text());
    r.REMARK3(m_txtRemark[2]->text());
    r.REMARK4(m_txtRemark[3]->text());
    r.REMARK5(m_txtRemark[4]->text());
    m_custKey = EndSave(r);
}
