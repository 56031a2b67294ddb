/*
 * Converts an order value into the inputs of the price and validation rules, and derives from it
 * the delivery address, lines copied from server rows and the send-identity parameters.
 * ComputeTotals builds OrderTotalsInput from the lines, calls ComputeOrderTotals and writes
 * prices, amounts and totals back into the value. ValidationInput reads those stored totals, so it
 * reflects the most recent ComputeTotals call. A refused line is a typed number with MercKey 0: it
 * is priced as an empty line and is reported by FirstRefusedLine.
 */
#include "OrderValue.h"

#include "core/Numbers.h"

#include <QStringList>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// The field separator used both in server rows (CopiedLine) and in send parameters
// (SendIdParameters).
constexpr QChar kSeparator(0x00B9); // ¹

bool isMarker(const QString &mercNo)
{
    // Choice and free-text lines carry no merchandise key, so they must never count as refused.
    return mercNo == u"$1" || mercNo == u"$2" || mercNo == u"*";
}

} // namespace

QString NewSendID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool IsRefusedLine(const OrderValueLine &line)
{
    const QString m = line.MercNo.trimmed();
    // The empty entry line and marker lines are never refused; "123" with MercKey 0 is, while "$1"
    // with MercKey 0 is not.
    return !m.isEmpty() && !isMarker(m) && line.MercKey == 0;
}

std::optional<qsizetype> FirstRefusedLine(const OrderValue &order)
{
    for (qsizetype i = 0; i < order.Lines.size(); ++i) {
        if (IsRefusedLine(order.Lines[i]))
            return i;
    }
    return std::nullopt;
}

OrderTotals ComputeTotals(OrderValue &order)
{
    OrderTotalsInput input;
    input.lines.reserve(order.Lines.size());
    for (const OrderValueLine &l : std::as_const(order.Lines)) {
        OrderTotalsLine line;
        // A refused number has no merchandise behind it: it counts as nothing.
        line.mercNo = IsRefusedLine(l) ? QString() : l.MercNo.trimmed();
        line.price = l.Price;
        line.lineDiscPercent = l.LineDisc;
        line.quantity = l.Qty;
        line.halfTax = l.HalfTax;
        line.discountable = l.Discountable;
        line.prices = {l.DayPrice, l.PromoPrice, l.NightPrice, l.MorningPrice, l.TakeoutPrice};
        input.lines << line;
    }
    input.takeout = order.Takeout;
    input.drivChgTicked = order.DrivChgTicked;
    input.orderDiscPercent = order.DiscPer;
    // The department text is passed only while a department is chosen.
    input.depaText = order.HasDepa ? order.DepaText : QString();
    input.isNight = order.IsNight;
    input.isMorning = order.IsMorning;
    input.defaultDrivChg = order.DefaultDrivChg;

    const OrderTotals totals = ComputeOrderTotals(input);
    // Result i is taken to belong to order.Lines[i]; a line that was not priced keeps its earlier
    // Price and Sum.
    for (qsizetype i = 0; i < totals.lines.size(); ++i) {
        const OrderTotalsLineResult &result = totals.lines[i];
        if (!result.priced)
            continue;
        order.Lines[i].Price = result.price;
        order.Lines[i].Sum = result.amount;
    }
    order.MercAmtF = totals.mercAmtF;
    order.MercAmtH = totals.mercAmtH;
    order.DiscAmt = totals.discAmt;
    order.DrivChg = totals.drivChg;
    order.RoundAmt = totals.roundAmt;
    order.TotAmt = totals.totAmt;
    order.LineDiscUsed = totals.lineDiscUsed;
    return totals;
}

OrderValidationInput ValidationInput(const OrderValue &order, double minOrdAmt, bool noCardNumOk)
{
    OrderValidationInput input;
    input.companyId = order.CompanyID;
    input.additional = order.Additional;
    input.takeout = order.Takeout;
    input.mercAmtF = order.MercAmtF;
    input.mercAmtH = order.MercAmtH;
    input.minOrdAmt = minOrdAmt;
    // Index 0 stands for any chosen department, because the checks only test whether the index is
    // below 0.
    input.departmentIndex = order.HasDepa ? 0 : -1;
    input.payType = order.PayType;
    input.delRef = order.DelRef;
    input.noCardNumOk = noCardNumOk;
    input.ccNo = order.CCNo;
    input.ccExp = order.CCExp;
    input.ccAut = order.CCAut;
    return input;
}

OrderDelivery DeliveryOf(const OrderValue &o)
{
    OrderDelivery d;
    if (o.NewDelAdr) {
        d = {o.DelName,
             o.DelStreet,
             o.DelHouseNo,
             o.DelEntrance,
             o.DelFloor,
             o.DelMapRef,
             o.DelPostCode,
             o.DelCity,
             {},
             {}};
    } else {
        d = {o.CustName,
             o.CustDelStreet,
             o.CustDelHouseNo,
             o.CustDelEntrance,
             o.CustDelFloor,
             o.CustDelMapRef,
             o.CustDelPostCode,
             o.CustDelCity,
             {},
             {}};
    }
    // The new remarks are used when either flag is set; otherwise the customer's own remarks go
    // with the order.
    const bool newRemarks = o.NewDelAdr || o.NewDelRemarks;
    d.remark1 = newRemarks ? o.DelRemark1 : o.CustDelRemark1;
    d.remark2 = newRemarks ? o.DelRemark2 : o.CustDelRemark2;
    return d;
}

std::optional<OrderValueLine> CopiedLine(const QString &row)
{
    const QStringList p = row.split(kSeparator);
    // Rows with fewer than 14 fields give nothing; fields after the fourteenth are ignored.
    if (p.size() < 14)
        return std::nullopt;
    // Numbers are read as far as they go, as the grid takes them.
    const auto number = [&p](int i) {
        return LeadingNumber(p[i]);
    };
    OrderValueLine line;
    line.MercKey = number(0);
    line.MercNo = p[1];
    line.Size = p[2];
    line.LineDisc = number(3);
    line.Qty = number(4);
    line.Name = p[5];
    line.DayPrice = number(6);
    // Only the exact text "T" counts as true, in this field and in Discountable.
    line.HalfTax = p[7] == u"T";
    line.MGroupKey = number(8);
    line.Discountable = p[9] == u"T";
    line.PromoPrice = number(10);
    line.NightPrice = number(11);
    line.TakeoutPrice = number(12);
    line.MorningPrice = number(13);
    return line;
}

QString SendIdParameters(const QString &sendId)
{
    // For an id "abc" this gives "SENDID¹abc".
    return u"SENDID"_s + kSeparator + sendId;
}
