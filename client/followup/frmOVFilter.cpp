#include "frmOVFilter.h"

#include "OV.h"

#include "common/WindowUtils.h"
#include "controls/DateBox.h"
#include "core/Dates.h"
#include "core/TextConversions.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// "<Alle>" (key 0) first, then the server's list, with the filter's key chosen.
void fillWithAll(QComboBox &box, const QString &command, double key)
{
    box.addItem(u"<Alle>"_s, 0);
    FillComboBox(command, box, QString());
    SelectItemByKey(box, key);
}

} // namespace

frmOVFilter::frmOVFilter(QWidget *parent)
    : RegisterDialog(u"frmOVFilter"_s, parent)
{
    build();
}

void frmOVFilter::build()
{
    setWindowTitle(u"Filter"_s);
    m_tdbdFrom = new DateBox(this);
    m_tdbdFrom->setObjectName(u"tdbdFrom"_s);
    SetupDateBox(*m_tdbdFrom);
    m_tdbdTo = new DateBox(this);
    m_tdbdTo->setObjectName(u"tdbdTo"_s);
    SetupDateBox(*m_tdbdTo);
    m_cmbDepa = makeComboBox("cmbDepa");
    m_cmbDriv = makeComboBox("cmbDriv");
    m_cmbUser = makeComboBox("cmbUser");
    m_cmbPicDel = makeComboBox("cmbPicDel");
    m_cmbPicDel->addItems({u"<Alle>"_s, u"Kun henting"_s, u"Kun levering"_s});
    // The lists come after the window is laid out: room for a shop's or a driver's whole name.
    for (QComboBox *box : {m_cmbDepa, m_cmbDriv, m_cmbUser})
        box->setMinimumContentsLength(24);
    m_txtCustID = makeTextBox("txtCustID", 15);
    m_txtOrderNum = makeTextBox("txtOrderNum", 10);

    auto *form = new QFormLayout;
    form->addRow(u"Fra dato"_s, m_tdbdFrom);
    form->addRow(u"Til dato"_s, m_tdbdTo);
    form->addRow(u"Avdeling"_s, m_cmbDepa);
    form->addRow(u"Sjåfør"_s, m_cmbDriv);
    form->addRow(u"Selger"_s, m_cmbUser);
    form->addRow(u"Hent/lever"_s, m_cmbPicDel);
    form->addRow(u"Kunde"_s, m_txtCustID);
    form->addRow(u"Bestillingsnr"_s, m_txtOrderNum);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    // Giving up keeps the filter as opening reset it; nothing typed here is worth more.
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
    m_tdbdFrom->setFocus();
}

void frmOVFilter::firstActivation()
{
    // The period goes back to the business day; without the server's clock it stays as it was.
    if (const std::optional<QString> day = BusinessDay()) {
        gOvFromDate = *day;
        gOvToDate = *day;
    }
    gOvDepaKey = 0;
    gOvDrivKey = 0;
    gOvUserKey = 0;
    gOvCustID.clear();
    gOvOrderNum.clear();

    m_tdbdFrom->setValue(gOvFromDate.isEmpty() ? QDate() : DateFromYmd(gOvFromDate));
    m_tdbdTo->setValue(gOvToDate.isEmpty() ? QDate() : DateFromYmd(gOvToDate));
    fillWithAll(*m_cmbDepa, u"DEPA"_s, gOvDepaKey);
    fillWithAll(*m_cmbDriv, u"DRIV"_s, gOvDrivKey);
    fillWithAll(*m_cmbUser, u"USER"_s, gOvUserKey);
    m_cmbPicDel->setCurrentIndex(gOvPicDel == u"P" ? 1 : gOvPicDel == u"D" ? 2 : 0);
    m_txtCustID->setText(gOvCustID);
    m_txtOrderNum->setText(gOvOrderNum);
}

void frmOVFilter::cmdOK_Click()
{
    // F12 leaves the focus where it is: a half-typed date goes back to its box's last whole date
    // as leaving the box does, instead of reading as no date.
    if (QWidget *field = focusWidget())
        field->clearFocus();
    gOvFromDate = DateToYmd(m_tdbdFrom->value());
    gOvToDate = DateToYmd(m_tdbdTo->value());
    gOvDepaKey = m_cmbDepa->currentData().toDouble();
    gOvDrivKey = m_cmbDriv->currentData().toDouble();
    gOvUserKey = m_cmbUser->currentData().toDouble();
    gOvCustID = ToParamText(m_txtCustID->text().trimmed());
    gOvOrderNum = ToParamText(m_txtOrderNum->text().trimmed());
    const int picDel = m_cmbPicDel->currentIndex();
    gOvPicDel = picDel == 1 ? u"P"_s : picDel == 2 ? u"D"_s : u"B"_s;
    accept();
}
