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
#include "core/TextConversions.h"
#include "dialogs/ListFilling.h"
#include "printing/Receipts.h"
#include "records/C_CUST.h"
#include "records/C_ORDELIN.h"
#include "records/C_ORDERS.h"
#include "server/GenericCalls.h"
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

using namespace Qt::StringLiterals;
using namespace OrderCol;

namespace {

constexpr QChar kSeparator(0x00B9); // ¹

void letEventsRun()
{
    QCoreApplication::processEvents();
}

double cellNumber(const Grid &grid, int row, int col)
{
    return ParseDecimal(grid.textMatrix(row, col), kAllDecimals);
}

bool flagSet(double value)
{
    return value == 1;
}

// A: the window is made; nothing is fetched yet.
void load(frmOrders &w)
{
    // One window is one order: its first activation fetches afresh.
    OrderInitDone = false;
    CenterForm(w);
    for (QLabel *label : {w.lblCust, w.lblDelName, w.lblDelAdr, w.lblDelMapRef, w.lblDelPostAdr,
                          w.lblIntRemark1, w.lblIntRemark2})
        label->clear();
    AltDelAdr = {};
    SetupGrid(*w.fgMerc);
    w.tdbnDiscount->setValue(0);
    OrderCustKey = SelectedCustKey;
    MGroupCount = -1;
    MGroupCache.clear();
    GridEditOpen = false;
    LastGridKey = 0;
}

// G: the customer's data into the window. The first time also offers the remembered values and
// shows the password to check with the caller.
void showCustomer(frmOrders &w, bool firstTime)
{
    C_CUST cust;
    if (cust.GetRecord(OrderCustKey) == Record::Fetch::Failed)
        return; // the transport has told the operator; the window keeps what it shows
    CustType = cust.CUSTTYPE();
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
    if (!AltDelAdr.NewDelAdr) {
        w.lblDelName->setText(cust.NAME());
        w.lblDelAdr->setText(DeliveryStreetLine(cust.DEL_STREET(), cust.DEL_HOUSENO(),
                                                cust.DEL_ENTRANCE(), cust.DEL_FLOOR()));
        w.lblDelMapRef->setText(cust.DEL_MAPREF());
        w.lblDelPostAdr->setText(cust.DEL_POSTCODE() + u' ' + cust.DEL_CITY());
        w.lblDelRemark1->setText(cust.DEL_REMARK1());
        w.lblDelRemark2->setText(cust.DEL_REMARK2());
    }
    if (firstTime && !cust.PASSWORD().trimmed().isEmpty())
        ShowMessage(u"Sjekk passord: "_s + cust.PASSWORD());
}

// B: the first activation fetches what the order needs; the price class and the drive charge
// stay as they are now for the life of the window.
void activate(frmOrders &w)
{
    if (OrderInitDone)
        return;
    OrderInitDone = true;
    GetValue(u"C_INITORDER"_s, QString());
    IsNight = GetAnswerPair(u"ISNIGHT"_s) == u"T";
    IsMorning = GetAnswerPair(u"ISMORNING"_s) == u"T";
    DefaultDrivChg = GetSysDbl(IsNight     ? u"DRIVCHGNIGHT"_s
                               : IsMorning ? u"DRIVCHGMORNING"_s
                                           : u"DRIVCHG"_s);
    RememberRef = flagSet(GetSysDbl(u"REMEMBERREF"_s));
    NoCardNumOK = flagSet(GetSysDbl(u"NOCARDNUMOK"_s));
    DefaultPickup = flagSet(GetSysDbl(u"DEFAULTPICKUP"_s));
    MinOrdAmt = GetSysDbl(u"MINORDAMT"_s);
    DrivChg = DefaultDrivChg;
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
    if (CustType == 1) {
        w.txtDelRef->setFocus();
    } else {
        w.fgMerc->setFocus();
        GridGotFocus(*w.fgMerc);
    }
}

// H: the address typed in the new-address window replaces the customer's.
void showAltAddress(frmOrders &w)
{
    if (AltDelAdr.NewDelAdr) {
        w.lblDelName->setText(AltDelAdr.DelName);
        w.lblDelAdr->setText(DeliveryStreetLine(AltDelAdr.DelStreet, AltDelAdr.DelHouseNo,
                                                AltDelAdr.DelEntrance, AltDelAdr.DelFloor));
        w.lblDelMapRef->setText(AltDelAdr.DelMapRef);
        w.lblDelPostAdr->setText(AltDelAdr.DelPostCode + u' ' + AltDelAdr.DelCity);
    }
    if (AltDelAdr.NewDelAdr || AltDelAdr.NewDelRemarks) {
        w.lblDelRemark1->setText(AltDelAdr.DelRemark1);
        w.lblDelRemark2->setText(AltDelAdr.DelRemark2);
    }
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
    openModally<frmNewDelAdr>();
    letEventsRun();
    showAltAddress(w);
    if (AltDelAdr.NewDelAdr)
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
    switch (SendOrder(w)) {
    case SendResult::Sent:
    case SendResult::Incomplete:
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

QString DeliveryStreetLine(const QString &street, const QString &houseNo, const QString &entrance,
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
    const Grid &grid = *w.fgMerc;
    OrderTotalsInput input;
    for (int r = 1; r < grid.rows(); ++r) {
        OrderTotalsLine line;
        // A refused number has no merchandise behind it: it counts as nothing.
        line.mercNo = IsRefusedLine(grid, r) ? QString() : grid.textMatrix(r, MercNo).trimmed();
        line.price = cellNumber(grid, r, Price);
        line.lineDiscPercent = cellNumber(grid, r, LineDisc);
        line.quantity = cellNumber(grid, r, Qty);
        line.halfTax = grid.textMatrix(r, HalfTax) == u"T";
        line.discountable = grid.textMatrix(r, Discountable) == u"T";
        line.prices.day = cellNumber(grid, r, DayPrice);
        line.prices.promotion = cellNumber(grid, r, PromoPrice);
        line.prices.night = cellNumber(grid, r, NightPrice);
        line.prices.morning = cellNumber(grid, r, MorningPrice);
        line.prices.takeout = cellNumber(grid, r, TakeoutPrice);
        input.lines << line;
    }
    input.takeout = w.chkTakeout->isChecked();
    input.drivChgTicked = w.chkDrivChg->isChecked();
    input.orderDiscPercent = w.tdbnDiscount->value();
    input.depaText = w.cmbDepa->currentIndex() >= 0 ? w.cmbDepa->currentText() : QString();
    input.isNight = IsNight;
    input.isMorning = IsMorning;
    input.defaultDrivChg = DefaultDrivChg;

    const OrderTotals totals = ComputeOrderTotals(input);
    for (int i = 0; i < totals.lines.size(); ++i) {
        const OrderTotalsLineResult &line = totals.lines[i];
        if (!line.priced)
            continue;
        w.fgMerc->setTextMatrix(i + 1, Price, GridAmountText(line.price));
        w.fgMerc->setTextMatrix(i + 1, Sum, line.sumText);
    }
    MercAmtF = totals.mercAmtF;
    MercAmtH = totals.mercAmtH;
    DiscAmt = totals.discAmt;
    DrivChg = totals.drivChg;
    RoundAmt = totals.roundAmt;
    TotAmt = totals.totAmt;
    LineDiscUsed = totals.lineDiscUsed;
    w.lblMercTot->setText(totals.mercTotText);
    w.lblDrivChg->setText(totals.drivChgText);
    w.lblDiscount->setText(totals.discountText);
    w.lblRound->setText(totals.roundText);
    w.lblTotal->setText(totals.totalText);
}

bool ValidateOrder(frmOrders &w)
{
    // A typed number the register refused is no order line: it must be corrected or deleted.
    Grid &grid = *w.fgMerc;
    for (int r = 1; r < grid.rows(); ++r) {
        if (IsRefusedLine(grid, r)) {
            ShowError(u"Ugyldig varenr"_s);
            grid.setFocus();
            grid.setCurrentCell(r, MercNo);
            return false;
        }
    }

    OrderValidationInput input;
    input.companyId = gCompanyID;
    input.additional = w.chkAdditional->isChecked();
    input.takeout = w.chkTakeout->isChecked();
    input.mercAmtF = MercAmtF;
    input.mercAmtH = MercAmtH;
    input.minOrdAmt = MinOrdAmt;
    input.departmentIndex = w.cmbDepa->currentIndex();
    input.payType = w.cmbPayType->currentIndex() >= 0 ? w.cmbPayType->currentData().toInt() : 0;
    input.delRef = w.txtDelRef->text();
    input.noCardNumOk = NoCardNumOK;
    input.ccNo = w.txtCCNo->text();
    input.ccExp = w.txtCCExp->text();
    input.ccAut = w.txtCCAut->text();

    const AskServer ask = [](const QString &command, const QString &arguments)
        -> std::optional<std::pair<QString, QString>> {
        if (GetValue(command, arguments) != Exchange::Answered)
            return std::nullopt;
        return std::pair{answerValue1(), answerValue2()};
    };
    const OrderValidation result = ValidateOrderRules(input, ask);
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

SendResult SendOrder(frmOrders &w)
{
    const double deptKey = w.cmbDepa->currentData().toDouble();
    const int payType = w.cmbPayType->currentData().toInt();
    const QString delRef = w.txtDelRef->text().trimmed().toUpper();
    const QString delTel = w.txtDelTel->text().trimmed().toUpper();

    // The customer remembers the reference, telephone and card for the next order.
    C_CUST cust;
    const Record::Fetch custFetch = cust.GetRecord(OrderCustKey);
    if (custFetch == Record::Fetch::Failed)
        return SendResult::NotSaved; // the transport has told the operator
    if (cust.NUMKEY() != 0) {
        // Only the fields assigned here travel.
        cust.DEL_REFPER(delRef);
        cust.DEL_REFTEL(delTel);
        if (payType == kPayCard)
            cust.LASTCCNO(w.txtCCNo->text().trimmed());
        if (cust.Update() == Exchange::Failed)
            return SendResult::NotSaved;
    }

    C_ORDERS order;
    order.USERKEY(gUserNo);
    order.USERID(gUserID);
    order.CUSTKEY(OrderCustKey);
    order.CUSTID(cust.ID());
    order.NEWDELADR(AltDelAdr.NewDelAdr ? u"T"_s : u"F"_s);
    order.DEL_CUSTNAME(cust.NAME());
    if (AltDelAdr.NewDelAdr) {
        order.DEL_NAME(AltDelAdr.DelName);
        order.DEL_STREET(AltDelAdr.DelStreet);
        order.DEL_HOUSENO(AltDelAdr.DelHouseNo);
        order.DEL_ENTRANCE(AltDelAdr.DelEntrance);
        order.DEL_FLOOR(AltDelAdr.DelFloor);
        order.DEL_POSTCODE(AltDelAdr.DelPostCode);
        order.DEL_CITY(AltDelAdr.DelCity);
        order.DEL_MAPREF(AltDelAdr.DelMapRef);
    } else {
        order.DEL_STREET(cust.DEL_STREET());
        order.DEL_HOUSENO(cust.DEL_HOUSENO());
        order.DEL_ENTRANCE(cust.DEL_ENTRANCE());
        order.DEL_FLOOR(cust.DEL_FLOOR());
        order.DEL_POSTCODE(cust.DEL_POSTCODE());
        order.DEL_CITY(cust.DEL_CITY());
        order.DEL_MAPREF(cust.DEL_MAPREF());
    }
    order.DEL_REFPER(delRef);
    order.DEL_REFTEL(delTel);
    order.DEL_REMARK1(w.lblDelRemark1->text().trimmed().toUpper());
    order.DEL_REMARK2(w.lblDelRemark2->text().trimmed().toUpper());
    order.PREORDER(u"F"_s);
    order.MERCAMT_F(MercAmtF);
    order.MERCAMT_H(MercAmtH);
    order.DISCPER(w.tdbnDiscount->value());
    order.DISCAMT(DiscAmt);
    order.ROUNDAMT(RoundAmt);
    order.TOTAMT(TotAmt);
    order.LINEDISC(LineDiscUsed ? u"T"_s : u"F"_s);
    order.TAKEOUT(w.chkTakeout->isChecked() ? u"T"_s : u"F"_s);
    order.ADDORDER(w.chkAdditional->isChecked() ? u"T"_s : u"F"_s);
    order.DRIVCHG(DrivChg);
    order.PAYTYPE(payType);
    if (payType == kPayCard) {
        order.CCNO(w.txtCCNo->text().trimmed());
        order.CCEXP(w.txtCCExp->text().trimmed());
        order.CCAUT(w.txtCCAut->text().trimmed());
    }
    order.ORD_REMARK1(w.txtOrdRemark1->text().trimmed().toUpper());
    order.ORD_REMARK2(w.txtOrdRemark2->text().trimmed().toUpper());

    const Exchange saved = order.Update();
    if (saved == Exchange::Failed) {
        // Nothing is known about whether the server stored it: sending again could make a
        // second copy, so the operator looks first.
        const QString text = u"Fikk ikke svar fra serveren da bestillingen ble lagret. Sjekk i "
                             u"ordreoversikten om den kom fram før du sender den på nytt."_s;
        WriteLog(text);
        ShowError(text);
        return SendResult::NotSaved;
    }
    SentOrderKey = order.NUMKEY();
    if (SentOrderKey == 0) {
        ShowError(u"Intern feil: 95638745743"_s);
        EndProgram();
        return SendResult::Fatal;
    }

    // The lines, numbered as the grid shows them.
    const Grid &grid = *w.fgMerc;
    int lineCount = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!grid.textMatrix(r, MercNo).trimmed().isEmpty())
            ++lineCount;
    }
    for (int r = 1; r < grid.rows(); ++r) {
        const QString mercNo = grid.textMatrix(r, MercNo).trimmed();
        if (mercNo.isEmpty())
            continue;
        const double price = ParseDecimal(grid.textMatrix(r, Price), kAllDecimals);
        const double qty = cellNumber(grid, r, Qty);
        const double disc = cellNumber(grid, r, LineDisc);
        const double amount = LineAmount(price, qty, disc);
        C_ORDELIN line;
        line.ORDEKEY(SentOrderKey);
        line.MERCID(mercNo.toUpper());
        line.SIZE(grid.textMatrix(r, Size).trimmed().toUpper());
        line.NAME(grid.textMatrix(r, Name).trimmed());
        line.PRICE(price);
        line.QTY(qty);
        line.DISCOUNT(disc);
        line.LINETOT(amount);
        line.HALFTAX(grid.textMatrix(r, HalfTax));
        line.MGROUPKEY(cellNumber(grid, r, MGroupKey));
        line.MERCKEY(cellNumber(grid, r, MercKey));
        line.LINENO(r);
        if (line.Update() != Exchange::Answered || line.NUMKEY() == 0) {
            // The shop must not get an order with lines missing.
            tellIncomplete(SentOrderKey, u"linje "_s + QString::number(r) + u" av "_s
                                             + QString::number(lineCount)
                                             + u" ble ikke lagret"_s);
            return SendResult::Incomplete;
        }
    }

    // Handing the order to its shop comes last, once every line is stored.
    C_ORDERS handOver;
    handOver.NUMKEY(SentOrderKey);
    handOver.DEPAKEY(deptKey);
    if (handOver.Update() != Exchange::Answered || handOver.NUMKEY() == 0) {
        tellIncomplete(SentOrderKey, u"avdelingen ble ikke satt"_s);
        return SendResult::Incomplete;
    }

    if (GetStrField(u"DEPA"_s, u"SENTRAL"_s, deptKey) == u"T") {
        const QString name = GetStrField(u"DEPA"_s, u"PRINTER"_s, deptKey);
        QString printer = name.isEmpty() ? u"lpt1"_s : RestoreBackslash(name);
        PrintOrder(SentOrderKey, printer);
    }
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
    Grid &grid = *w.fgMerc;
    // Answer field, grid column; numbers are read as numbers, the rest taken as text.
    struct Field
    {
        int field;
        int col;
        bool text;
    };
    const Field fields[] = {
        {0, MercKey, false},  {1, MercNo, true},     {2, Size, true},
        {3, LineDisc, false}, {4, Qty, false},       {5, Name, true},
        {6, DayPrice, false}, {7, HalfTax, true},    {8, MGroupKey, false},
        {9, Discountable, true}, {10, PromoPrice, false}, {11, NightPrice, false},
        {12, TakeoutPrice, false}, {13, MorningPrice, false},
    };
    for (const QString &row : std::as_const(rows)) {
        const QStringList parts = row.split(kSeparator);
        if (parts.size() < 14)
            continue;
        const int r = grid.rows() - 1;
        grid.setCurrentCell(r, grid.col());
        for (const Field &f : fields) {
            const QString &value = parts[f.field];
            grid.setTextMatrix(r, f.col, f.text ? value : GridAmountText(LeadingNumber(value)));
        }
        grid.setTextMatrix(r, Price, u"0"_s);
        grid.addRow();
        grid.setCurrentCell(grid.rows() - 1, grid.col());
    }
    RecalcTotals(w);
    grid.setCol(MercNo);
    grid.setFocus();
}
