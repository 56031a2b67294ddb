/*
 * Checks that RegisterRegisterWindows puts each register window into the window registry under its
 * form name, so openWindow(name) opens it modally. Every row builds a fixture, gives the server a
 * canned page, clears the registry and registers again. It then lets the opened dialog reject
 * itself so the modal call returns.
 */
#include "RegisterFixture.h"

#include "registers/RegisterWindows.h"
#include "state/WindowRegistry.h"

#include <QDialog>
#include <QTest>

using namespace Qt::StringLiterals;

// The main menu and order taking open the register windows by name, each modally.
class tst_RegisterWindows : public QObject
{
    Q_OBJECT
private slots:
    void opensModally_data();
    void opensModally();
};

void tst_RegisterWindows::opensModally_data()
{
    QTest::addColumn<QString>("name");
    const char *names[] = {"frmLiCust",
                           "frmLiDriv",
                           "frmLiMerc",
                           "frmLiMGroup",
                           "frmLiChoice",
                           "frmLiDepa",
                           "frmLiUser",
                           "frmLiStreet",
                           "frmXSelDepa",
                           "frmNECust",
                           "frmSelStreet"};
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_RegisterWindows::opensModally()
{
    QFETCH(QString, name);
    RegisterFixture fx;
    // One canned page answers any list a window loads while opening.
    fx.server.setReply(TestServer::answer(TestServer::page(w(u"<2>1¹  1 EN</2>"))));
    // The registry is emptied first, so only this registration can make the name known.
    unregisterAllWindows();
    RegisterRegisterWindows();
    // The action runs on the dialog opened under this name, and rejecting it ends the modal loop
    // that openWindow waits in.
    fx.act(name, [](QDialog &window) { window.done(QDialog::Rejected); });
    QVERIFY(openWindow(name));
    // The window opened modally under the name it was asked for.
    QCOMPARE(fx.opened(), QStringList{name});
}

QTEST_MAIN(tst_RegisterWindows)
#include "tst_RegisterWindows.moc"
