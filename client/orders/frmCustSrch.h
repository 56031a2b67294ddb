#pragma once

#include "dialogs/RegisterDialog.h"

class QLabel;
class QVBoxLayout;
struct CallerIdCall;

// The customer search every telephone order starts in: the operator types part of a telephone
// number, name or address, picks the customer and takes the order in the order window, or
// registers a new customer first. The window stays open across calls and clears itself after
// each order. Opened for the customer account statement instead, it picks the customer the
// statement is for and closes.
// With a caller-ID server set up, every call goes into the list of recent calls, and while the
// window waits for the next call it searches for the caller's number by itself. A call that comes
// while the operator is busy (an order, a new customer, a search) only waits in the list, to be
// picked from there.
class frmCustSrch : public RegisterDialog
{
    Q_OBJECT
public:
    // Why the window is open (read once, at construction): an order or the account statement.
    static constexpr int kOrder = 3001;
    static constexpr int kAccountStatement = 3002;

    explicit frmCustSrch(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // The recent calls and the link's state, only in order mode with a caller-ID server set up.
    void buildCallerId(QVBoxLayout *layout);
    void txtSrch_Changed(const QString &text);
    // Enter takes the highlighted customer (cmdOK) or searches (cmdSrch).
    void setEnterSearches(bool searches);
    void cmdSrch_Click();
    void cmdOK_Click();
    void cmdNewCust_Click();
    // Takes the order for SelectedCustKey, then clears the window for the next call.
    void takeOrder();
    void clearForNextCall();
    // Nothing of the operator's is under way and no other window is over this one.
    bool isIdle() const;
    void callerId_Called(const CallerIdCall &call);
    void callerId_ConnectedChanged(bool connected);
    void lstCalls_Pick();
    // Puts the number into txtSrch and searches, as the operator typing it and Enter would.
    void searchNumber(const QString &number);

    int m_purpose = 0;
    QLineEdit *m_txtSrch = nullptr;
    QPushButton *m_cmdSrch = nullptr;
    QListWidget *m_lstList = nullptr;
    QLabel *m_lblResult = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdNewCust = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    bool m_busy = false; // a search, an order or a new customer is under way
    QListWidget *m_lstCalls = nullptr;
    QLabel *m_lblCallerId = nullptr;
};
