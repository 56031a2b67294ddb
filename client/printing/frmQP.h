#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class PrintDocument;
class QComboBox;
class QLabel;
class QPushButton;

// Where the save buttons of the preview ask for a file name; tests install their own answers.
class SaveFileChooser
{
public:
    virtual ~SaveFileChooser() = default;
    // The chosen file name, or empty when the user cancelled.
    virtual QString saveFileName(QWidget *parent,
                                 const QString &caption,
                                 const QString &suggestedName,
                                 const QString &filter)
        = 0;
};

// Takes ownership; nullptr restores the system's file dialog.
void setSaveFileChooser(std::unique_ptr<SaveFileChooser> chooser);
SaveFileChooser &saveFileChooser();

// The report preview "Forhåndsvisning": the print document VP, the page list cmbSide, printing
// (the button or F2 anywhere in the window, with the printer dialog), saving as PDF or as CSV
// for a spreadsheet, and Avslutt. The report renderer binds itself to the window right after
// it is made (StartReport), writes the report into VP, fills the page list and shows the window
// modally through runModal.
class frmQP : public QDialog
{
    Q_OBJECT
public:
    explicit frmQP(QWidget *parent = nullptr);
    ~frmQP() override;

    // While the document is being built, each new page starts at this height (twips) when it
    // is greater than 0, below the page header area.
    void setPageTopPosition(int twips) { m_pageTop = twips; }
    int pageTopPosition() const { return m_pageTop; }

    // The report's title and its information lines (each its label and value, or any parts):
    // a saved CSV starts with them, and the file name offered for saving is the title and the
    // period.
    void setHeading(const QString &title, const QList<QStringList> &information);
    // "<title> <period>.<extension>", made fit for a file name; "rapport" without a title.
    QString suggestedFileName(const QString &extension) const;
    // The CSV file: the title and the information lines, a blank line, then the tables.
    QByteArray csv() const;

    PrintDocument *VP = nullptr;
    QLabel *lblSide = nullptr;
    QComboBox *cmbSide = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPdf = nullptr;
    QPushButton *cmdCsv = nullptr;
    QPushButton *cmdExit = nullptr;

    // The button actions, also for tests: print through the printer dialog; save as PDF/CSV
    // after asking for a file name (a message when the file cannot be written).
    void printDocument();
    void savePdf();
    void saveCsv();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void pageListChosen(int index);
    void previewPaged(int page);

    int m_pageTop = 0;
    QString m_title;
    QList<QStringList> m_information;
    bool m_activated = false;
};
