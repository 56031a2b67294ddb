#include "frmNEStreet.h"

#include "RegisterRules.h"
#include "RegisterState.h"

#include "app/LocalFiles.h"
#include "controls/NumberBox.h"
#include "records/C_STREET.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

frmNEStreet::frmNEStreet(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEStreet"), gEditStreetKey, gSavedStreetKey, parent)
{
    build();
}

void frmNEStreet::build()
{
    setWindowTitle(key() == 0 ? QStringLiteral("Ny gate") : QStringLiteral("Endre gate"));

    m_txtName = makeTextBox("txtName", 30);
    m_tblnNumFrom = makeNumberBox("tblnNumFrom", 999, "###", "##0");
    m_tblnNumTo = makeNumberBox("tblnNumTo", 999999, "######", "#####0");
    m_txtPostCode = makeTextBox("txtPostCode", 4);
    m_txtCity = makeTextBox("txtCity", 20);
    m_txtMapRef = makeTextBox("txtMapRef", 10);
    m_tblnDepNum = makeNumberBox("tblnDepNum", 999, "###", "##0");
    m_tblnKM = makeNumberBox("tblnKM", 999, "###", "##0");

    auto *place = new QHBoxLayout;
    place->addWidget(m_txtPostCode, 1);
    place->addWidget(m_txtCity, 4);
    auto *distance = new QHBoxLayout;
    distance->addWidget(m_tblnKM, 1);
    auto *oneWay = new QLabel(QStringLiteral("( En vei )"), this);
    oneWay->setObjectName(QStringLiteral("lblOneWay"));
    distance->addWidget(oneWay, 1);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Navn"), m_txtName);
    fields->addRow(QStringLiteral("Fra nummer"), m_tblnNumFrom);
    fields->addRow(QStringLiteral("Til nummer"), m_tblnNumTo);
    fields->addRow(QStringLiteral("Postadr"), place);
    fields->addRow(QStringLiteral("Kartreferanse"), m_txtMapRef);
    fields->addRow(QStringLiteral("Avdeling"), m_tblnDepNum);
    fields->addRow(QStringLiteral("Kilometer"), distance);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel());

    connect(m_txtPostCode, &QLineEdit::returnPressed, this, &frmNEStreet::txtPostCode_Done);
    m_txtPostCode->installEventFilter(this);
    placeWindow();
}

bool frmNEStreet::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the postcode for another field; the focus it sets must wait until it has moved.
    if (watched == m_txtPostCode && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &frmNEStreet::txtPostCode_Done);
    }
    return RegisterEdit::eventFilter(watched, event);
}

void frmNEStreet::txtPostCode_Done()
{
    if (!m_txtCity->text().trimmed().isEmpty())
        return;
    m_txtCity->setText(LookupPostPlace(m_txtPostCode->text()));
    // On past the city when the place was found, else into it to type the place.
    if (m_txtCity->text().isEmpty())
        m_txtCity->setFocus();
    else
        m_txtMapRef->setFocus();
}

void frmNEStreet::firstActivation()
{
    if (key() == 0)
        return;
    C_STREET r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0) {
        m_txtName->setText(r.NAME());
        m_tblnNumFrom->setValue(r.FROMNO());
        m_tblnNumTo->setValue(r.TONO());
        m_txtPostCode->setText(r.POSTCODE());
        m_txtCity->setText(r.CITY());
        m_txtMapRef->setText(r.MAPREF());
        m_tblnDepNum->setValue(r.DEPANUM());
        m_tblnKM->setValue(r.KM());
    }
    r.Cleanup();
}

bool frmNEStreet::validate()
{
    const auto refused = StreetRefusal(m_txtName->text());
    if (refused)
        refuse(*refused);
    return !refused;
}

void frmNEStreet::save()
{
    C_STREET r;
    beginSave(r);
    r.NAME(UpperText(m_txtName));
    r.FROMNO(m_tblnNumFrom->value());
    r.TONO(m_tblnNumTo->value());
    r.POSTCODE(UpperText(m_txtPostCode));
    r.CITY(UpperText(m_txtCity));
    r.MAPREF(UpperText(m_txtMapRef));
    r.DEPANUM(m_tblnDepNum->value());
    r.KM(m_tblnKM->value());
    endSave(r);
}
