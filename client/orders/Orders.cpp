#include "Orders.h"

#include "OrderLines.h"
#include "frmLiPrevOrd.h"
#include "frmNewDelAdr.h"
#include "frmOrders.h"

#include "common/Ending.h"
#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "controls/Grid.h"
#include "controls/NumberBox.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/OrderPrices.h"
#include "core/OrderValidation.h"
#include "core/OrderValue.h"
#include "core/TextConversions.h"
#include "dialogs/ListFilling.h"
#include "printing/Receipts.h"
#include "records/C_CUST.h"
#include "records/C_ORDELIN.h"
#include "records/C_ORDERS.h"
#include "server/GenericCalls.h"
#include "server/ServerRequest.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace OrderCol;

namespace {

constexpr QChar kSeparator(0x00B9); // ¹

void letEventsRun()
{
    QCoreApplication::processEvents();
}

bool flagSet(double value)
{
    return value == 1;
}

void showAddress(frmOrders &w);

// A: the window is made; nothing is fetched yet. The order starts here, with the identity that
// makes a repeated send of it harmless.
void load(frmOrders &w)
{
    // One window is one order: its first activation fetches afresh.
    OrderInitDone = false;
    CenterForm(w);
    for (QLabel *label : {w.lblCust,
                          w.lblDelName,
                          w.lblDelAdr,
                          w.lblDelMapRef,
                          w.lblDelPostAdr,
                          w.lblIntRemark1,
                          w.lblIntRemark2})
        label->clear();
    AltDelAdr = {};
    w.order = {};
    // An order taken up again after a killed program keeps its identity: a copy of it that did
    // reach the server is then completed, never stored a second time.
    w.order.SendID = RecoveredOrder ? RecoveredOrder->SendID : NewSendID();
    w.order.CompanyID = gCompanyID;
    w.order.UserNo = gUserNo;
    w.order.UserID = gUserID;
    SetupGrid(*w.fgMerc);
    w.order.Lines.clear();
    for (int r = 1; r < w.fgMerc->rows(); ++r)
        w.order.Lines << LineFromGrid(*w.fgMerc, r);
    w.tdbnDiscount->setValue(0);
    OrderCustKey = SelectedCustKey;
    w.order.OrderCustKey = OrderCustKey;
    MGroupCount = -1;
    MGroupCache.clear();
    GridEditOpen = false;
    LastGridKey = 0;
}

// The customer's own delivery address, as the order keeps it for when no new one is given.
void takeCustomer(OrderValue &order, const C_CUST &cust)
{
    order.CustID = cust.ID();
    order.CustName = cust.NAME();
    order.CustDelStreet = cust.DEL_STREET();
    order.CustDelHouseNo = cust.DEL_HOUSENO();
    order.CustDelEntrance = cust.DEL_ENTRANCE();
    order.CustDelFloor = cust.DEL_FLOOR();
    order.CustDelMapRef = cust.DEL_MAPREF();
    order.CustDelPostCode = cust.DEL_POSTCODE();
    order.CustDelCity = cust.DEL_CITY();
    order.CustDelRemark1 = cust.DEL_REMARK1();
    order.CustDelRemark2 = cust.DEL_REMARK2();
}

// G: the customer's data into the window. The first time also offers the remembered values and
// shows the password to check with the caller.
void showCustomer(frmOrders &w, bool firstTime)
{
    C_CUST cust;
    if (cust.GetRecord(OrderCustKey) == Record::Fetch::Failed)
        return; // the transport has told the operator; the window keeps what it shows
    CustType = cust.CUSTTYPE();
    takeCustomer(w.order, cust);
    w.lblCust->setText(cust.ID() + u"  "_s + cust.NAME());
    QFont font = w.lblCust->font();
    font.setPointSize(cust.NAME().size() <= 20 ? 14 : 12);
    w.lblCust->setFont(font);
    if (RememberRef) {
        if (w.txtDelRef->text().trimmed().isEmpty())
            w.txtDelRef->setText(cust.DEL_REFPER());
        if (w.txtDelTel->text().trimmed().isEmpty())
            w.txtDelTel->setText(cust.DEL_REFTEL());
    }
    if (cust.DEPAKEY() != 0)
        SelectItemByKey(*w.cmbDepa, cust.DEPAKEY());

    const int remembered = w.cmbPayType->currentIndex();
    w.cmbPayType->clear();
    w.cmbPayType->addItem(u"1-Kontant"_s, kPayCash);
    w.cmbPayType->addItem(u"2-Kort"_s, kPayCard);
    if (cust.ACCOUNT() == u"T") {
        w.cmbPayType->addItem(u"3-Konto"_s, kPayAccount);
        w.cmbPayType->setCurrentIndex(2);
    } else {
        w.cmbPayType->setCurrentIndex(gCompanyID == u"3042" ? 1 : 0);
    }
    if (gSpecialCompany)
        w.cmbPayType->addItem(u"4-Forhåndsbetalt"_s, kPayPrepaid);
    if (!firstTime)
        w.cmbPayType->setCurrentIndex(remembered);

    if (w.txtCCNo->text().trimmed().isEmpty())
        w.txtCCNo->setText(cust.LASTCCNO());
    w.tdbnDiscount->setValue(cust.DISCOUNT());
    w.lblIntRemark1->setText(cust.INTREMARK1());
    w.lblIntRemark2->setText(cust.INTREMARK2());
    showAddress(w);
    if (firstTime && !cust.PASSWORD().trimmed().isEmpty())
        ShowMessage(u"Sjekk passord: "_s + cust.PASSWORD());
}

AltDelAdrValues altAddressOf(const OrderValue &o);
void takeAltAddress(OrderValue &o, const AltDelAdrValues &a);

// An order taken up from its recovery file: what the operator had typed goes back into the
// controls over the customer's defaults, and its lines into the grid. The price class and the
// drive charge are those of now, as for an order begun now.
void restoreOrder(frmOrders &w, const OrderValue &v)
{
    takeAltAddress(w.order, altAddressOf(v));
    showAddress(w);
    w.txtDelRef->setText(v.DelRef);
    w.txtDelTel->setText(v.DelTel);
    if (v.HasDepa)
        SelectItemByKey(*w.cmbDepa, v.DepaKey);
    if (const int pay = w.cmbPayType->findData(v.PayType); pay >= 0)
        w.cmbPayType->setCurrentIndex(pay);
    w.txtCCNo->setText(v.CCNo);
    w.txtCCExp->setText(v.CCExp);
    w.txtCCAut->setText(v.CCAut);
    w.chkTakeout->setChecked(v.Takeout);
    w.chkDrivChg->setChecked(v.DrivChgTicked);
    w.chkAdditional->setChecked(v.Additional);
    w.tdbnDiscount->setValue(v.DiscPer);
    w.txtOrdRemark1->setText(v.OrdRemark1);
    w.txtOrdRemark2->setText(v.OrdRemark2);

    QList<OrderValueLine> lines = v.Lines;
    // The grid always ends in an empty entry line.
    if (lines.isEmpty() || !lines.last().MercNo.isEmpty())
        lines.append(OrderValueLine());
    w.order.Lines = lines;
    Grid &grid = *w.fgMerc;
    {
        const QScopedValueRollback showing(w.showingOrder, true);
        grid.setRows(int(lines.size()) + 1);
        // The entry line stays empty, as on a new order.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].MercNo.isEmpty())
                ShowLine(grid, int(i) + 1, lines[i]);
        }
    }
    grid.setCurrentCell(grid.rows() - 1, MercNo);
    RecalcTotals(w);
}

// B: the first activation fetches what the order needs; the price class and the drive charge
// stay as they are now for the life of the window.
void activate(frmOrders &w)
{
    if (OrderInitDone)
        return;
    OrderInitDone = true;
    GetValue(u"C_INITORDER"_s, QString());
    OrderValue &o = w.order;
    o.IsNight = GetAnswerPair(u"ISNIGHT"_s) == u"T";
    o.IsMorning = GetAnswerPair(u"ISMORNING"_s) == u"T";
    o.DefaultDrivChg = GetSysDbl(o.IsNight     ? u"DRIVCHGNIGHT"_s
                                 : o.IsMorning ? u"DRIVCHGMORNING"_s
                                               : u"DRIVCHG"_s);
    RememberRef = flagSet(GetSysDbl(u"REMEMBERREF"_s));
    NoCardNumOK = flagSet(GetSysDbl(u"NOCARDNUMOK"_s));
    DefaultPickup = flagSet(GetSysDbl(u"DEFAULTPICKUP"_s));
    MinOrdAmt = GetSysDbl(u"MINORDAMT"_s);
    if (DefaultPickup)
        w.chkTakeout->setChecked(true);
    else
        w.chkDrivChg->setChecked(true);
    FillComboBox(u"DEPA"_s, *w.cmbDepa, QString());
    w.cmbDepa->setCurrentIndex(-1);
    RecalcTotals(w);
    showCustomer(w, true);
    if (w.cmbDepa->count() == 1)
        w.cmbDepa->setCurrentIndex(0);
    if (RecoveredOrder && RecoveredOrder->SendID == w.order.SendID)
        restoreOrder(w, *RecoveredOrder);
    if (CustType == 1) {
        w.txtDelRef->setFocus();
    } else {
        w.fgMerc->setFocus();
        GridGotFocus(*w.fgMerc);
    }
}

// H: the delivery address the order carries: the new one when given, else the customer's.
void showAddress(frmOrders &w)
{
    const OrderDelivery d = DeliveryOf(w.order);
    w.lblDelName->setText(d.name);
    w.lblDelAdr->setText(DeliveryStreetLine(d.street, d.houseNo, d.entrance, d.floor));
    w.lblDelMapRef->setText(d.mapRef);
    w.lblDelPostAdr->setText(d.postCode + u' ' + d.city);
    w.lblDelRemark1->setText(d.remark1);
    w.lblDelRemark2->setText(d.remark2);
}

AltDelAdrValues altAddressOf(const OrderValue &o)
{
    return {o.NewDelAdr,
            o.NewDelRemarks,
            o.DelName,
            o.DelStreet,
            o.DelHouseNo,
            o.DelEntrance,
            o.DelFloor,
            o.DelMapRef,
            o.DelPostCode,
            o.DelCity,
            o.DelRemark1,
            o.DelRemark2,
            o.DelDepaKey};
}

void takeAltAddress(OrderValue &o, const AltDelAdrValues &a)
{
    o.NewDelAdr = a.NewDelAdr;
    o.NewDelRemarks = a.NewDelRemarks;
    o.DelName = a.DelName;
    o.DelStreet = a.DelStreet;
    o.DelHouseNo = a.DelHouseNo;
    o.DelEntrance = a.DelEntrance;
    o.DelFloor = a.DelFloor;
    o.DelMapRef = a.DelMapRef;
    o.DelPostCode = a.DelPostCode;
    o.DelCity = a.DelCity;
    o.DelRemark1 = a.DelRemark1;
    o.DelRemark2 = a.DelRemark2;
    o.DelDepaKey = a.DelDepaKey;
}

void editCustomer(frmOrders &w)
{
    SelectedCustKey = OrderCustKey;
    openWindow(u"frmNECust"_s);
    letEventsRun();
    showCustomer(w, false);
}

void newAddress(frmOrders &w)
{
    // The window edits the order's address through the hand-over and leaves it as it was when
    // cancelled.
    AltDelAdr = altAddressOf(w.order);
    openModally<frmNewDelAdr>();
    letEventsRun();
    takeAltAddress(w.order, AltDelAdr);
    showAddress(w);
    if (w.order.NewDelAdr)
        SelectItemByKey(*w.cmbDepa, SelDepaKey);
}

void previousOrders(frmOrders &w)
{
    SelectedCustKey = OrderCustKey;
    CopyOrderKey = 0;
    openModally<frmLiPrevOrd>();
    letEventsRun();
    if (CopyOrderKey != 0)
        CopyOrderLines(w, CopyOrderKey);
}

// C: validate, confirm and send; the window closes once the order is with the server.
void send(frmOrders &w)
{
    if (!ValidateOrder(w))
        return;
    if (!AskYesNo(u"Send bestilling ?"_s))
        return;
    switch (SendOrder(w.order)) {
    case SendResult::Sent:
    case SendResult::Incomplete:
        w.forgetOrder();
        w.accept();
        break;
    case SendResult::NotSaved:
    case SendResult::Fatal:
        break;
    }
}

// The operator may still be typing in a cell when a key or button acts on the whole order.
void commitOpenEdit(frmOrders &w)
{
    if (w.fgMerc->isEditing())
        w.fgMerc->commitEdit();
}

QString orderName(double orderKey)
{
    // The order number is what the shop and the overview show; the key when it cannot be read.
    const double number = GetDblField(u"ORDERS"_s, u"NUMBER"_s, orderKey);
    return GeneralNumberText(number != 0 ? number : orderKey);
}

void tellIncomplete(double orderKey, const QString &missing)
{
    const QString text = u"Bestilling nr "_s + orderName(orderKey) + u" er ufullstendig: "_s
                         + missing
                         + u". Den er ikke sendt til avdelingen. Sjekk bestillingen i "
                           u"ordreoversikten før du tar den opp på nytt."_s;
    WriteLog(text);
    ShowError(text);
}

} // namespace

QString DeliveryStreetLine(const QString &street,
                           const QString &houseNo,
                           const QString &entrance,
                           const QString &floor)
{
    QString line = street + u"  "_s + houseNo;
    if (!entrance.isEmpty())
        line += u"  Inng. "_s + entrance;
    if (!floor.isEmpty())
        line += u"  "_s + floor + u" Etg."_s;
    return line;
}

void OrderAction(frmOrders &window, int code)
{
    switch (code) {
    case OrderCode::Load:
        load(window);
        break;
    case OrderCode::Activate:
        activate(window);
        break;
    case OrderCode::Send:
        commitOpenEdit(window);
        send(window);
        break;
    case OrderCode::Recalc:
        RecalcTotals(window);
        break;
    case OrderCode::EditCustomer:
        commitOpenEdit(window);
        editCustomer(window);
        break;
    case OrderCode::NewAddress:
        commitOpenEdit(window);
        newAddress(window);
        break;
    case OrderCode::PreviousOrders:
        commitOpenEdit(window);
        previousOrders(window);
        break;
    case OrderCode::CustomerHistory:
        ShowCustHistory(window);
        break;
    case OrderCode::CellEdited:
        AfterCellEdit(window);
        break;
    case OrderCode::InsertLine:
        InsertGridRow(*window.fgMerc);
        break;
    case OrderCode::DeleteLine:
        DeleteGridRow(window);
        NormalizeCell(*window.fgMerc);
        break;
    case OrderCode::CellChanged:
        NormalizeCell(*window.fgMerc);
        break;
    case OrderCode::EnterKey:
        EnterNavigation(*window.fgMerc);
        break;
    default:
        break;
    }
}

void RecalcTotals(frmOrders &w)
{
    const OrderTotals totals = ComputeTotals(w.order);
    // The grid shows the prices and amounts the value now holds.
    const QScopedValueRollback showing(w.showingOrder, true);
    Grid &grid = *w.fgMerc;
    for (qsizetype i = 0; i < totals.lines.size(); ++i) {
        const OrderTotalsLineResult &line = totals.lines[i];
        if (!line.priced)
            continue;
        grid.setTextMatrix(int(i) + 1, Price, GridAmountText(line.price));
        grid.setTextMatrix(int(i) + 1, Sum, line.sumText);
    }
    w.lblMercTot->setText(totals.mercTotText);
    w.lblDrivChg->setText(totals.drivChgText);
    w.lblDiscount->setText(totals.discountText);
    w.lblRound->setText(totals.roundText);
    w.lblTotal->setText(totals.totalText);
    w.orderChanged();
}

bool ValidateOrder(frmOrders &w)
{
    // A typed number the register refused is no order line: it must be corrected or deleted.
    if (const std::optional<qsizetype> refused = FirstRefusedLine(w.order)) {
        ShowError(u"Ugyldig varenr"_s);
        w.fgMerc->setFocus();
        w.fgMerc->setCurrentCell(int(*refused) + 1, MercNo);
        return false;
    }

    const AskServer ask
        = [](const QString &command,
             const QString &arguments) -> std::optional<std::pair<QString, QString>> {
        if (GetValue(command, arguments) != Exchange::Answered)
            return std::nullopt;
        return std::pair{answerValue1(), answerValue2()};
    };
    const OrderValidation result
        = ValidateOrderRules(ValidationInput(w.order, MinOrdAmt, NoCardNumOK), ask);
    for (const QString &warning : result.warnings)
        ShowError(warning);
    if (result.passed())
        return true;

    const OrderRefusal &refusal = *result.refusal;
    if (refusal.isUnanswered())
        return false;
    ShowError(refusal.refusal.message);
    QWidget *field = w.findChild<QWidget *>(refusal.refusal.field);
    if (field) {
        if (refusal.focus != OrderFocus::SelectAllOnly)
            field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field);
            edit && refusal.focus != OrderFocus::Field)
            edit->setSelection(0, 99);
    }
    if (refusal.step >= 3)
        letEventsRun();
    return false;
}

namespace {

const QString kNotSent
    = u"Bestillingen er ikke sendt. Prøv igjen (F8) når forbindelsen er tilbake."_s;

// A send that failed on the way and may safely be repeated: the order stays on screen and the
// next F8 sends it again under the same identity.
SendResult notSent()
{
    WriteLog(kNotSent);
    ShowError(kNotSent);
    return SendResult::NotSaved;
}

// The ORDERS record of the order as it is first saved; the department comes last, on its own.
void fillOrderRecord(C_ORDERS &rec, const OrderValue &o)
{
    const bool card = o.PayType == kPayCard;
    const OrderDelivery d = DeliveryOf(o);
    rec.USERKEY(o.UserNo);
    rec.USERID(o.UserID);
    rec.CUSTKEY(o.OrderCustKey);
    rec.CUSTID(o.CustID);
    rec.NEWDELADR(o.NewDelAdr ? u"T"_s : u"F"_s);
    rec.DEL_CUSTNAME(o.CustName);
    if (o.NewDelAdr)
        rec.DEL_NAME(d.name);
    rec.DEL_STREET(d.street);
    rec.DEL_HOUSENO(d.houseNo);
    rec.DEL_ENTRANCE(d.entrance);
    rec.DEL_FLOOR(d.floor);
    rec.DEL_POSTCODE(d.postCode);
    rec.DEL_CITY(d.city);
    rec.DEL_MAPREF(d.mapRef);
    rec.DEL_REFPER(o.DelRef.trimmed().toUpper());
    rec.DEL_REFTEL(o.DelTel.trimmed().toUpper());
    rec.DEL_REMARK1(d.remark1.trimmed().toUpper());
    rec.DEL_REMARK2(d.remark2.trimmed().toUpper());
    rec.PREORDER(u"F"_s);
    rec.MERCAMT_F(o.MercAmtF);
    rec.MERCAMT_H(o.MercAmtH);
    rec.DISCPER(o.DiscPer);
    rec.DISCAMT(o.DiscAmt);
    rec.ROUNDAMT(o.RoundAmt);
    rec.TOTAMT(o.TotAmt);
    rec.LINEDISC(o.LineDiscUsed ? u"T"_s : u"F"_s);
    rec.TAKEOUT(o.Takeout ? u"T"_s : u"F"_s);
    rec.ADDORDER(o.Additional ? u"T"_s : u"F"_s);
    rec.DRIVCHG(o.DrivChg);
    rec.PAYTYPE(o.PayType);
    if (card) {
        rec.CCNO(o.CCNo.trimmed());
        rec.CCEXP(o.CCExp.trimmed());
        rec.CCAUT(o.CCAut.trimmed());
    }
    rec.ORD_REMARK1(o.OrdRemark1.trimmed().toUpper());
    rec.ORD_REMARK2(o.OrdRemark2.trimmed().toUpper());
}

void fillLineRecord(C_ORDELIN &rec, const OrderValueLine &l, double orderKey, int lineNo)
{
    rec.ORDEKEY(orderKey);
    rec.MERCID(l.MercNo.trimmed().toUpper());
    rec.SIZE(l.Size.trimmed().toUpper());
    rec.NAME(l.Name.trimmed());
    rec.PRICE(l.Price);
    rec.QTY(l.Qty);
    rec.DISCOUNT(l.LineDisc);
    rec.LINETOT(LineAmount(l.Price, l.Qty, l.LineDisc));
    rec.HALFTAX(l.HalfTax ? u"T"_s : u"F"_s);
    rec.MGROUPKEY(l.MGroupKey);
    rec.MERCKEY(l.MercKey);
    rec.LINENO(lineNo);
}

// What the server said about the order's identity after the save.
enum class SendState { Unread, New, Open, Done };

SendState sendStateOfAnswer()
{
    if (GetAnswerPair(u"SENDID"_s).isEmpty())
        return SendState::Unread;
    return GetAnswerPair(u"SENDSTATE"_s) == u"DONE"   ? SendState::Done
           : GetAnswerPair(u"SENDSTATE"_s) == u"OPEN" ? SendState::Open
                                                      : SendState::New;
}

// The order's printed copy for a shop that has its orders printed centrally.
void printForCentralShop(double orderKey, double deptKey)
{
    if (GetStrField(u"DEPA"_s, u"SENTRAL"_s, deptKey) != u"T")
        return;
    const QString name = GetStrField(u"DEPA"_s, u"PRINTER"_s, deptKey);
    QString printer = name.isEmpty() ? u"lpt1"_s : RestoreBackslash(name);
    PrintOrder(orderKey, printer);
}

} // namespace

SendResult SendOrder(OrderValue &o)
{
    // Giving up on the server (Avbryt, or no answer in time) ends only the exchange: the order
    // stays on screen to be sent again.
    const KeepProgramOnGiveUp keepProgram;

    // The customer remembers the reference, telephone and card for the next order.
    C_CUST cust;
    if (cust.GetRecord(o.OrderCustKey) == Record::Fetch::Failed)
        return notSent();
    if (cust.NUMKEY() != 0) {
        // The address goes with the order as the customer has it now.
        takeCustomer(o, cust);
        // Only the fields assigned here travel.
        cust.DEL_REFPER(o.DelRef.trimmed().toUpper());
        cust.DEL_REFTEL(o.DelTel.trimmed().toUpper());
        if (o.PayType == kPayCard)
            cust.LASTCCNO(o.CCNo.trimmed());
        if (cust.Update() != Exchange::Answered)
            return notSent();
    }

    C_ORDERS order;
    fillOrderRecord(order, o);
    const Exchange saved = order.Update(SendIdParameters(o.SendID));
    if (saved != Exchange::Answered) {
        if (!ServerIgnoresSendID)
            return notSent();
        // This server cannot tell a repeated send: it may have stored the order, so the
        // operator looks first.
        const QString text = u"Fikk ikke svar fra serveren da bestillingen ble lagret. Sjekk i "
                             u"ordreoversikten om den kom fram før du sender den på nytt."_s;
        WriteLog(text);
        ShowError(text);
        return SendResult::NotSaved;
    }
    const SendState state = sendStateOfAnswer();
    ServerIgnoresSendID = state == SendState::Unread;
    o.SentOrderKey = order.NUMKEY();
    if (o.SentOrderKey == 0) {
        ShowError(u"Intern feil: 95638745743"_s);
        EndProgram();
        return SendResult::Fatal;
    }

    // An earlier send of this order got through to its shop; only its answer was lost.
    if (state == SendState::Done) {
        printForCentralShop(o.SentOrderKey, o.DepaKey);
        return SendResult::Sent;
    }

    // The lines, numbered as the grid shows them.
    const auto isLine = [](const OrderValueLine &l) {
        return !l.MercNo.trimmed().isEmpty();
    };
    const qsizetype lineCount = std::count_if(o.Lines.cbegin(), o.Lines.cend(), isLine);
    for (qsizetype i = 0; i < o.Lines.size(); ++i) {
        if (!isLine(o.Lines[i]))
            continue;
        const int r = int(i) + 1;
        C_ORDELIN line;
        fillLineRecord(line, o.Lines[i], o.SentOrderKey, r);
        const Exchange lineSaved = line.Update();
        if (lineSaved != Exchange::Answered && !ServerIgnoresSendID)
            return notSent();
        if (lineSaved != Exchange::Answered || line.NUMKEY() == 0) {
            // The shop must not get an order with lines missing.
            tellIncomplete(o.SentOrderKey,
                           u"linje "_s + QString::number(r) + u" av "_s + QString::number(lineCount)
                               + u" ble ikke lagret"_s);
            return SendResult::Incomplete;
        }
    }

    // Handing the order to its shop comes last, once every line is stored.
    C_ORDERS handOver;
    handOver.NUMKEY(o.SentOrderKey);
    handOver.DEPAKEY(o.DepaKey);
    const Exchange handedOver = handOver.Update();
    if (handedOver != Exchange::Answered && !ServerIgnoresSendID)
        return notSent();
    if (handedOver != Exchange::Answered || handOver.NUMKEY() == 0) {
        tellIncomplete(o.SentOrderKey, u"avdelingen ble ikke satt"_s);
        return SendResult::Incomplete;
    }

    printForCentralShop(o.SentOrderKey, o.DepaKey);
    return SendResult::Sent;
}

void ShowCustHistory(frmOrders &w)
{
    if (GetValue(u"C_CUSTHIST"_s, GeneralNumberText(OrderCustKey)) != Exchange::Answered)
        return;
    for (QLabel *label : w.historyLabels) {
        // lblThisMonthName shows the pair THISMONTHNAME.
        const QString pair = label->objectName().mid(3).toUpper();
        label->setText(GetAnswerPair(pair));
    }
}

void CopyOrderLines(frmOrders &w, double orderKey)
{
    QStringList rows;
    int count = 0;
    if (GetRows(u"ORDELINES"_s, rows, GeneralNumberText(orderKey), count) != Exchange::Answered)
        return;
    // Each copied line takes the place of the entry line, and a new entry line follows; the
    // prices are chosen anew by the totals.
    QList<OrderValueLine> &lines = w.order.Lines;
    const qsizetype first = std::max<qsizetype>(lines.size() - 1, 0);
    for (const QString &row : std::as_const(rows)) {
        std::optional<OrderValueLine> line = CopiedLine(row);
        if (!line)
            continue;
        if (lines.isEmpty())
            lines.append(OrderValueLine());
        lines.last() = *line;
        lines.append(OrderValueLine());
    }
    Grid &grid = *w.fgMerc;
    {
        const QScopedValueRollback showing(w.showingOrder, true);
        grid.setRows(int(lines.size()) + 1);
        for (qsizetype i = first; i < lines.size() - 1; ++i)
            ShowLine(grid, int(i) + 1, lines[i]);
    }
    grid.setCurrentCell(grid.rows() - 1, grid.col());
    RecalcTotals(w);
    grid.setCol(MercNo);
    grid.setFocus();
}
