#pragma once

#include "core/OrderPrices.h"
#include "core/OrderValidation.h"

#include <QList>
#include <QString>

#include <optional>

// The order being taken, as one value: who takes it, the customer and where it goes, payment,
// the lines and the totals. The order window shows it and keeps it in step with what the
// operator types; the price rules compute on it, sending reads only it, and it is what a
// recovery file holds. Names follow the fields and columns the program already uses.

// One line as the order grid holds it, row for row; the entry line (empty MercNo) is a line too,
// so that line i is grid row i + 1 and its LINENO when sent.
struct OrderValueLine
{
    QString MercNo; // merchandise number, "$1"/"$2" choice line, "*" free text, empty entry line
    QString Size;   // "S", "M" or empty
    QString Name;
    double Price = 0;    // the price in use, chosen by the totals
    double LineDisc = 0; // percent
    double Qty = 0;
    double Sum = 0; // the line amount after the line discount
    bool HalfTax = false;
    bool Discountable = false;
    double MGroupKey = 0;
    double MercKey = 0; // 0 for a typed number the register did not know; -1 on marker lines
    // The alternative prices from the merchandise register.
    double DayPrice = 0;
    double PromoPrice = 0;
    double NightPrice = 0;
    double MorningPrice = 0;
    double TakeoutPrice = 0;

    friend bool operator==(const OrderValueLine &, const OrderValueLine &) = default;
};

struct OrderValue
{
    // The send identity: a QUuid as text without braces, made when the order window opens. It
    // goes with the order save, so that sending again never stores a second order.
    QString SendID;
    // Who took the order.
    QString CompanyID;
    double UserNo = 0;
    QString UserID;

    // The customer, with the ID and name as the window shows them.
    double OrderCustKey = 0;
    QString CustID;
    QString CustName;
    // The customer's own delivery address, used when no new address is given.
    QString CustDelStreet;
    QString CustDelHouseNo;
    QString CustDelEntrance;
    QString CustDelFloor;
    QString CustDelMapRef;
    QString CustDelPostCode;
    QString CustDelCity;
    QString CustDelRemark1;
    QString CustDelRemark2;

    // A new delivery address from the new-address window; the flags say whether the address and
    // whether the remarks replace the customer's own.
    bool NewDelAdr = false;
    bool NewDelRemarks = false;
    QString DelName;
    QString DelStreet;
    QString DelHouseNo;
    QString DelEntrance;
    QString DelFloor;
    QString DelMapRef;
    QString DelPostCode;
    QString DelCity;
    QString DelRemark1;
    QString DelRemark2;
    double DelDepaKey = 0;

    // Reference person and telephone, as typed.
    QString DelRef;
    QString DelTel;

    // The department; HasDepa is false while none is chosen.
    bool HasDepa = false;
    double DepaKey = 0;
    QString DepaText;

    // Payment: the type (1 cash, 2 card, 3 account, 4 prepaid; 0 none) and the card, as typed.
    int PayType = 0;
    QString CCNo;
    QString CCExp;
    QString CCAut;

    bool Takeout = false;
    bool DrivChgTicked = false;
    bool Additional = false;
    double DiscPer = 0; // the order discount percent
    QString OrdRemark1;
    QString OrdRemark2;

    QList<OrderValueLine> Lines;

    // The price context fetched when the window first opened.
    bool IsNight = false;
    bool IsMorning = false;
    double DefaultDrivChg = 0;

    // The totals as last computed.
    double MercAmtF = 0;
    double MercAmtH = 0;
    double DiscAmt = 0;
    double DrivChg = 0;
    double RoundAmt = 0;
    double TotAmt = 0;
    bool LineDiscUsed = false;

    // The key the server gave the order once it was saved; 0 before.
    double SentOrderKey = 0;

    friend bool operator==(const OrderValue &, const OrderValue &) = default;
};

// A new send identity: a random QUuid as text without braces.
QString NewSendID();

// A line whose typed number the register did not know: text in MercNo, no marker, and no
// merchandise behind it. It stays for the operator to correct, counts as nothing in the totals
// and is never sent.
bool IsRefusedLine(const OrderValueLine &line);

// The index of the first refused line; none when every line may be sent.
std::optional<qsizetype> FirstRefusedLine(const OrderValue &order);

// Prices every line and computes the totals of the value from scratch (ComputeOrderTotals): the
// lines get the price in use and their amount, the totals go into the value. Returns the
// computation for the texts the window shows.
OrderTotals ComputeTotals(OrderValue &order);

// What the checks before sending read from the value; the settings are the ones the window
// read at its first activation.
OrderValidationInput ValidationInput(const OrderValue &order, double minOrdAmt, bool noCardNumOk);

// The delivery address the order carries: the new one when given, else the customer's own. The
// remarks are the new ones when the address or the remarks were replaced.
struct OrderDelivery
{
    QString name;
    QString street;
    QString houseNo;
    QString entrance;
    QString floor;
    QString mapRef;
    QString postCode;
    QString city;
    QString remark1;
    QString remark2;
};
OrderDelivery DeliveryOf(const OrderValue &order);

// One line of an earlier order as the server lists it ("ORDELINES": key, number, size, line
// discount, quantity, name, day price, half tax, group, discountable, promotion, night, take-out
// and morning price), ready to be priced anew; none when the row has too few fields.
std::optional<OrderValueLine> CopiedLine(const QString &row);

// The parameters an order save carries so that the server knows a repeated send: "SENDID¹<id>".
QString SendIdParameters(const QString &sendId);
