#include "frmNECust.h"

#include "RegisterEdit.h"
#include "frmSelStreet.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "controls/NumberBox.h"
#include "core/Dates.h"
#include "dialogs/ListFilling.h"
#include "records/C_CUST.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    // Controls bound to their customer fields; texts are saved trimmed and in capitals unless
    // told otherwise.
    using Text = FieldBindings::Text;
    auto text = [this](const char *name, int maxLength, int field, Text save = Text::Upper) {
        return m_fields.text(makeTextBox(name, maxLength), field, save);
    };
    auto flag = [this](const char *name, const QString &caption, int field) {
        return m_fields.flag(makeCheckBox(name, caption), field);
    };
    auto number = [this](const char *name, int field) {
        NumberBox *box = m_fields.number(makeNumberBox(name, 999, "###", "##0"), field);
        box->setSpin(false);
        return box;
    };
    auto list = [this](const char *name, int field) {
        return m_fields.key(makeComboBox(name), field);
    };

    // Made as they are laid out, which is the tab order: delivery and contact on the left,
    // account on the right, notes below.
    auto *grid = new QGridLayout;
    int row = 0;
    int column = 0;
    // A label whose mnemonic, if any, jumps to its field.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto add = [&]<class Field>(const QString &text, Field *field) {
        if (!text.isEmpty())
            grid->addWidget(label(text, field), row, column);
        grid->addWidget(field, row++, column + 1);
        return field;
    };
    // Short fields after the first one of a row, each after its label if it has one.
    auto addRow = [&](const QString &text,
                      std::initializer_list<std::pair<const char *, QWidget *>> parts) {
        grid->addWidget(label(text, parts.begin()->second), row, column);
        auto *box = new QHBoxLayout;
        int stretch = 3;
        for (const auto &[partLabel, field] : parts) {
            if (*partLabel)
                box->addWidget(new QLabel(QString::fromUtf8(partLabel), this));
            box->addWidget(field, std::exchange(stretch, 1));
        }
        grid->addLayout(box, row++, column + 1);
    };
    m_txtID = add(QStringLiteral("&Telefon"), text("txtID", 11, C_CUST::i_ID));
    m_txtCustName = add(QStringLiteral("Kundenavn"), text("txtCustName", 30, C_CUST::i_NAME));
    add(QStringLiteral("Fax"), text("txtFax", 11, C_CUST::i_FAX));
    m_txtDelStreet = text("txtDelStreet", 30, C_CUST::i_DEL_STREET);
    addRow(QStringLiteral("Gate"),
           {{"", m_txtDelStreet},
            {"Nr", text("txtDelHouseNo", 4, C_CUST::i_DEL_HOUSENO, Text::Trimmed)},
            {"Inng", text("txtDelEntrance", 2, C_CUST::i_DEL_ENTRANCE)},
            {"Etg", text("txtDelFloor", 2, C_CUST::i_DEL_FLOOR, Text::Trimmed)}});
    m_txtDelPostCode = text("txtDelPostCode", 4, C_CUST::i_DEL_POSTCODE, Text::Trimmed);
    m_txtDelCity = text("txtDelCity", 20, C_CUST::i_DEL_CITY);
    addRow(QStringLiteral("Postadr"), {{"", m_txtDelPostCode}, {"", m_txtDelCity}});
    m_txtDelMapRef
        = add(QStringLiteral("&Kartref"), text("txtDelMapRef", 10, C_CUST::i_DEL_MAPREF));
    add(QStringLiteral("Lev &merknad"), text("txtDelRemark1", 50, C_CUST::i_DEL_REMARK1));
    add(QString(), text("txtDelRemark2", 50, C_CUST::i_DEL_REMARK2));
    m_cmbDepa = add(QStringLiteral("Avdeling"), list("cmbDepa", C_CUST::i_DEPAKEY));
    m_cmbCustType = add(QStringLiteral("Kundet&ype"), list("cmbCustType", C_CUST::i_CUSTTYPE));
    m_cmbCustType->addItem(QStringLiteral("Firma"), 1);
    m_cmbCustType->addItem(QStringLiteral("Privat"), kPrivate);
    m_lblRegDate = add(QStringLiteral("Reg dato"), new QLabel(this));
    m_lblRegDate->setObjectName(QStringLiteral("lblRegDate"));
    add(QStringLiteral("Kontakt pers"), text("txtConRef", 30, C_CUST::i_REFPERSON));
    add(QStringLiteral("Kontakt tlf"), text("txtConTel", 15, C_CUST::i_REFTEL));
    add(QStringLiteral("E-Post"), text("txtConEmail", 30, C_CUST::i_REFEMAIL, Text::AsTyped));

    row = 0;
    column = 3;
    m_chkAccount
        = add(QString(), flag("chkAccount", QStringLiteral("Kontokunde"), C_CUST::i_ACCOUNT));
    add(QStringLiteral("Konto ansvarlig"), text("txtAccRef", 20, C_CUST::i_ACC_REF));
    add(QStringLiteral("Faktura navn"), text("txtInvoAdr1", 30, C_CUST::i_INVO_ADR1));
    add(QStringLiteral("Faktura adr 1"), text("txtInvoAdr2", 30, C_CUST::i_INVO_ADR2));
    add(QStringLiteral("Faktura adr 2"), text("txtInvoAdr3", 30, C_CUST::i_INVO_ADR3));
    addRow(QStringLiteral("Fakt postadr"),
           {{"", text("txtInvoPostCode", 4, C_CUST::i_INVO_POSTCODE, Text::Trimmed)},
            {"", text("txtInvoCity", 20, C_CUST::i_INVO_CITY)}});
    add(QStringLiteral("Org. nr"), text("txtOrgnr", 20, C_CUST::i_COMPNUM));
    add(QStringLiteral("Rabatt"), number("tdbnDiscount", C_CUST::i_DISCOUNT));
    add(QStringLiteral("Kredittid"), number("tdbnCredDays", C_CUST::i_CREDDAYS));
    add(QString(), flag("chkNoCredit", QStringLiteral("Kredittstopp"), C_CUST::i_NOCREDIT));
    add(QString(), flag("chkInvoChg", QStringLiteral("Fakturagebyr"), C_CUST::i_INVOCHG));
    add(QStringLiteral("Passord"), text("txtPassword", 30, C_CUST::i_PASSWORD));
    add(QStringLiteral("Int. merknad"), text("txtIntRemark1", 50, C_CUST::i_INTREMARK1));
    add(QString(), text("txtIntRemark2", 50, C_CUST::i_INTREMARK2));
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // The notes keep what was typed, blanks and letter case included.
    auto *notes = new QGridLayout;
    notes->addWidget(new QLabel(QStringLiteral("Notater"), this), 0, 0, Qt::AlignTop);
    const int remarks[] = {C_CUST::i_REMARK1,
                           C_CUST::i_REMARK2,
                           C_CUST::i_REMARK3,
                           C_CUST::i_REMARK4,
                           C_CUST::i_REMARK5};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "txtRemark" + QByteArray::number(i + 1);
        notes->addWidget(text(name.constData(), 32767, remarks[i], Text::AsTyped), i, 1);
    }

    // Orders of the customer are not shown from here: the button stays disabled, so F6 does
    // nothing either.
    m_cmdOrders = makeButton("cmdOrders", QStringLiteral("Bestillinger (F6)"));
    bindKey(Qt::Key_F6, m_cmdOrders);
    QHBoxLayout *buttons = makeOkCancel(QStringLiteral("OK (F12)"), [this] { NECust(OK); });
    buttons->insertWidget(0, m_cmdOrders);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(notes);
    layout->addLayout(buttons);

    // Leaving the street for another field looks it up; a click on a button goes on unhindered.
    onLeaving(m_txtDelStreet, [this] { NECust(StreetLeft); });
    setMinimumWidth(m_txtID->fontMetrics().horizontalAdvance(QString(110, u'x')));
    placeWindow();
}

void frmNECust::firstActivation()
{
    NECust(Activation);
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
    // Without it (or without the customer) the window closes: blank fields must never pass for
    // the customer and be saved over it.
    if (FillComboBox(QStringLiteral("DEPA"), *m_cmbDepa, QString()) != Exchange::Answered) {
        done(QDialog::Rejected);
        return;
    }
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
    if (r.GetRecord(m_custKey) == Record::Fetch::Failed) {
        done(QDialog::Rejected);
        return;
    }
    m_fields.load(r);
    m_lblRegDate->setText(r.REGDATE().isEmpty() ? QString() : YmdToDisplay(r.REGDATE()));
    r.Cleanup();
    m_rememberedStreet = m_txtDelStreet->text();
}

void frmNECust::lookUpStreet()
{
    const QString street = m_txtDelStreet->text();
    if (!gCheckStreets || street.trimmed().isEmpty() || street == m_rememberedStreet)
        return;
    if (!PickStreet(street, *m_txtDelStreet, *m_txtDelMapRef, *m_txtDelPostCode, *m_txtDelCity))
        return;
    SelectItemByKey(*m_cmbDepa, SelDepaKey);
    m_rememberedStreet = m_txtDelStreet->text();
}

void frmNECust::saveOnOK()
{
    if (!passes(CustChecks(m_custKey, m_txtID->text(), m_txtCustName->text())))
        return;
    if (!save())
        return;
    NewCustKey = m_custKey;
    accept();
}

bool frmNECust::save()
{
    C_CUST r;
    if (!BeginSave(r, m_custKey))
        return false;
    // The stored customer, not the window's first look at it, tells whether this save takes it
    // off account.
    const bool offAccount = m_custKey != 0 && r.ACCOUNT() == u"T" && !m_chkAccount->isChecked();
    if (m_custKey == 0)
        r.REGDATE(DateToYmd(localClock().now().date()));
    m_fields.save(r);
    QString searchName1;
    QString searchName2;
    MakeSearchNames(r.NAME(), searchName1, searchName2);
    r.SRCHNAME1(searchName1);
    r.SRCHNAME2(searchName2);
    if (!EndSave(r, m_custKey))
        return false;
    // Orders go on the invoice by how each was paid: those already taken on account are still
    // invoiced, which the user would not expect after unticking the box.
    if (offAccount && answerMessage().isEmpty())
        ShowMessage(QStringLiteral("Kunden er ikke lenger kontokunde. Bestillinger som allerede er "
                                   "tatt på konto, blir fakturert ved neste fakturakjøring."));
    return true;
}
