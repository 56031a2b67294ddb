#pragma once

#include "dialogs/RegisterDialog.h"

#include <functional>
#include <optional>

class QHBoxLayout;

// The list window every register is kept from: the register's rows as the server lays them out,
// with New (F2), Edit (F3), Delete (F4) and Exit. The edit window gets the row through the edit
// key (0 for a new row) and leaves the key of the row it saved in the saved key, which the list
// selects after refilling. Registers too large to list whole (customers, streets) are searched
// instead, and show nothing until the first search.
class RegisterList : public RegisterDialog
{
    Q_OBJECT
public:
    struct Search
    {
        int minLength = 1;              // characters that enable cmdSrch
        bool trimBeforeCounting = true; // count the trimmed text
        bool disableOnListFocus = false;
        QString notFound; // message before the search text when nothing was found
    };

    struct Register
    {
        const char *objectName;
        QString caption;
        QString header;
        QString listCommand;
        QString deleteQuestion;
        std::function<void(double key)> deleteRow;
        double *editKey;
        double *savedKey;
        std::function<void()> openEditWindow;        // modally
        std::optional<Search> search = std::nullopt; // none: the whole register is listed
    };

    // The deletion of most registers: their delete command with the row's key.
    static std::function<void(double key)> deleteByCommand(const QString &command);

protected:
    RegisterList(Register reg, QWidget *parent);

    // An extra button before cmdExit, pressed by its function key as well.
    QPushButton *addButton(const char *name, const QString &caption, Qt::Key key);

    void firstActivation() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refill();
    // The key of the selected row; false when no row is selected.
    bool selectedRow(double &key) const;
    void cmdSrch_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void txtSrch_Changed(const QString &text);

    Register m_reg;
    double m_selectedKey = 0;
    QLineEdit *m_txtSrch = nullptr;
    QPushButton *m_cmdSrch = nullptr;
    QListWidget *m_lstList = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QPushButton *m_cmdExit = nullptr;
};
