#pragma once

#include "ServerProcess.h"

#include "records/C_ORDELIN.h"
#include "records/C_ORDERS.h"
#include "state/GlobalState.h"

#include <QList>
#include <QString>

// The real brx-server with the demo company (its clock at 17 May 2024 12:34:56), and the client
// pointed at it, logged in.
struct LiveServer
{
    // Logs the client in as a demo user (the password is the user ID), leaving the login state
    // as the login window does.
    bool logInClient(const QString &user)
    {
        Login login("1000", user.toLatin1(), user.toLatin1());
        if (!logIn(process, login))
            return false;
        gServerHost = QStringLiteral("127.0.0.1:") + QString::number(process.port());
        gCompanyID = QStringLiteral("1000");
        gUserID = user;
        gPassword = user;
        gLoginRef = QString::fromLatin1(login.ref);
        gUserNo = login.userNo.toDouble();
        return true;
    }

    struct Line
    {
        const char *number; // merchandise number, or "$1"/"*" for a choice or a text
        const char *size;
        const char *name;
        double quantity;
        double lineTotal;
    };

    // Saves a delivered order of the customer with its lines through the client's records, as
    // order entry does; its key, 0 when a save brought no answer.
    static double saveOrder(
        double customer, double department, double driver, const QList<Line> &lines, double total)
    {
        C_ORDERS order;
        order.CUSTKEY(customer);
        order.DEPAKEY(department);
        order.DRIVKEY(driver);
        order.NEWDELADR(QStringLiteral("F"));
        order.TAKEOUT(QStringLiteral("F"));
        order.PAYTYPE(1);
        order.TOTAMT(total);
        order.CANCELED(QStringLiteral("F"));
        if (order.Update() != Exchange::Answered || order.NUMKEY() == 0)
            return 0;
        int lineNo = 0;
        for (const Line &l : lines) {
            C_ORDELIN line;
            line.LINENO(++lineNo);
            line.ORDEKEY(order.NUMKEY());
            line.MERCID(QString::fromUtf8(l.number));
            line.SIZE(QString::fromUtf8(l.size));
            line.NAME(QString::fromUtf8(l.name));
            line.QTY(l.quantity);
            line.LINETOT(l.lineTotal);
            if (line.Update() != Exchange::Answered)
                return 0;
        }
        return order.NUMKEY();
    }

    ServerProcess process;
};
