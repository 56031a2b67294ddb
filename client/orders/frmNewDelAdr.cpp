#include "frmNewDelAdr.h"

#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Texts without a limit of their own.
constexpr int kUnlimited = 32767;

QString stored(const QLineEdit *field)
{
    return field->text().trimmed().toUpper();
}

// Opens the street selector of the registers, by name, for the typed street and, when a street
// was chosen, writes its name, map reference, postcode and city into the four fields. The
// selector hands its choice back in the register state, the street's department in SelDepaKey.
// True when a street was chosen.
bool pickStreet(const QString &typed,
                QLineEdit &street,
                QLineEdit &mapRef,
                QLineEdit &postCode,
                QLineEdit &city)
{
    gStreetSearchText = typed.trimmed().toUpper();
    if (!openWindow(u"frmSelStreet"_s))
        return false;
    QCoreApplication::processEvents();
    if (gSelStreetName.isEmpty())
        return false;
    street.setText(gSelStreetName);
    mapRef.setText(gSelStreetMapRef);
    postCode.setText(gSelStreetPostCode);
    city.setText(gSelStreetCity);
    return true;
}

} // namespace

frmNewDelAdr::frmNewDelAdr(QWidget *parent)
    : RegisterDialog(u"frmNewDelAdr"_s, parent)
{
    build();
    load();
}

void frmNewDelAdr::build()
{
    setWindowTitle(u"Ny leveringsadresse"_s);

    // Made in the order the fields are laid out, which is the tab order.
    m_txtDelName = makeTextBox("txtDelName", 30);
    m_txtDelStreet = makeTextBox("txtDelStreet", kUnlimited);
    m_txtDelHouseNo = makeTextBox("txtDelHouseNo", 4);
    m_txtDelEntrance = makeTextBox("txtDelEntrance", kUnlimited);
    m_txtDelFloor = makeTextBox("txtDelFloor", kUnlimited);
    m_txtDelPostCode = makeTextBox("txtDelPostCode", kUnlimited);
    m_txtDelCity = makeTextBox("txtDelCity", kUnlimited);
    m_txtDelMapRef = makeTextBox("txtDelMapRef", kUnlimited);
    m_txtDelRemark1 = makeTextBox("txtDelRemark1", kUnlimited);
    m_txtDelRemark2 = makeTextBox("txtDelRemark2", kUnlimited);

    auto *grid = new QGridLayout;
    int row = 0;
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    // A row of fields after one label, each short one after its own small label; the first
    // field takes the room that is left.
    using Parts = std::initializer_list<std::pair<QString, QLineEdit *>>;
    auto addRow = [&](const QString &text, Parts parts) {
        grid->addWidget(label(text, parts.begin()->second), row, 0);
        auto *box = new QHBoxLayout;
        int stretch = 4;
        for (const auto &[partLabel, field] : parts) {
            if (!partLabel.isEmpty())
                box->addWidget(label(partLabel, field));
            box->addWidget(field, std::exchange(stretch, 1));
        }
        grid->addLayout(box, row++, 1);
    };
    addRow(u"&Navn"_s, {{QString(), m_txtDelName}});
    addRow(u"&Gate"_s,
           {{QString(), m_txtDelStreet},
            {u"Nr"_s, m_txtDelHouseNo},
            {u"Inng"_s, m_txtDelEntrance},
            {u"Etg"_s, m_txtDelFloor}});
    addRow(u"&Postadr"_s, {{QString(), m_txtDelPostCode}, {QString(), m_txtDelCity}});
    addRow(u"&Kartref"_s, {{QString(), m_txtDelMapRef}});
    addRow(u"&Merknad"_s, {{QString(), m_txtDelRemark1}});
    grid->addWidget(m_txtDelRemark2, row++, 1);
    m_txtDelPostCode->setMaximumWidth(
        m_txtDelPostCode->fontMetrics().horizontalAdvance(u"MMMMMM"_s));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    // Esc is Avbryt: what was typed here is dropped, and the order keeps its address.
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));

    // Leaving the street for another field looks it up; a click on OK or Avbryt goes on
    // unhindered.
    onLeaving(m_txtDelStreet, [this] { lookUpStreet(); });
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(70, u'x')));
    m_txtDelName->setFocus();
    placeWindow();
}

void frmNewDelAdr::load()
{
    // The address of an earlier visit comes back; the remarks are typed anew.
    m_txtDelName->setText(AltDelAdr.DelName);
    m_txtDelStreet->setText(AltDelAdr.DelStreet);
    m_txtDelHouseNo->setText(AltDelAdr.DelHouseNo);
    m_txtDelEntrance->setText(AltDelAdr.DelEntrance);
    m_txtDelFloor->setText(AltDelAdr.DelFloor);
    m_txtDelMapRef->setText(AltDelAdr.DelMapRef);
    m_txtDelPostCode->setText(AltDelAdr.DelPostCode);
    m_txtDelCity->setText(AltDelAdr.DelCity);
    m_rememberedStreet = m_txtDelStreet->text();
    m_streetDepaKey = AltDelAdr.DelDepaKey;
}

void frmNewDelAdr::lookUpStreet()
{
    const QString street = m_txtDelStreet->text().trimmed();
    // A lookup queued by leaving the field finds the window closed by OK, which looked it up.
    if (!isVisible() || !gCheckStreets || street.isEmpty() || street == m_rememberedStreet)
        return;
    // Nothing chosen: the street stays as typed, and is looked up again when next left. A
    // choice leaves the street's department in SelDepaKey for the order window.
    if (!pickStreet(street, *m_txtDelStreet, *m_txtDelMapRef, *m_txtDelPostCode, *m_txtDelCity))
        return;
    m_rememberedStreet = m_txtDelStreet->text();
    m_streetDepaKey = SelDepaKey;
}

void frmNewDelAdr::cmdOK_Click()
{
    // OK straight from the street field (a click or F12) looks the street up as leaving the
    // field does: the order's department must be the street's.
    lookUpStreet();
    AltDelAdr.DelName = stored(m_txtDelName);
    AltDelAdr.DelStreet = stored(m_txtDelStreet);
    AltDelAdr.DelHouseNo = stored(m_txtDelHouseNo);
    AltDelAdr.DelEntrance = stored(m_txtDelEntrance);
    AltDelAdr.DelFloor = stored(m_txtDelFloor);
    AltDelAdr.DelMapRef = stored(m_txtDelMapRef);
    AltDelAdr.DelPostCode = stored(m_txtDelPostCode);
    AltDelAdr.DelCity = stored(m_txtDelCity);
    AltDelAdr.DelRemark1 = stored(m_txtDelRemark1);
    AltDelAdr.DelRemark2 = stored(m_txtDelRemark2);
    // The flags are only ever set here; the order window clears them for each new order.
    if (!AltDelAdr.DelName.isEmpty() || !AltDelAdr.DelStreet.isEmpty())
        AltDelAdr.NewDelAdr = true;
    if (!AltDelAdr.DelRemark1.isEmpty() || !AltDelAdr.DelRemark2.isEmpty())
        AltDelAdr.NewDelRemarks = true;
    // The order window takes the department of the new address from SelDepaKey. Only a street
    // the register gave has one; any other leaves the department to the operator, never to
    // whatever window last set SelDepaKey.
    const bool lookedUp
        = !AltDelAdr.DelStreet.isEmpty() && m_txtDelStreet->text() == m_rememberedStreet;
    AltDelAdr.DelDepaKey = lookedUp ? m_streetDepaKey : 0;
    SelDepaKey = AltDelAdr.DelDepaKey;
    accept();
}
