#include "app/Startup.h"

#include <QFileDialog>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt's own dialogs (here the file dialog the preview saves through) speak Norwegian once
// start-up has loaded Qt's translations; before, they speak English.
class tst_QtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void fileDialogSpeaksNorwegian();
};

namespace {

QStringList labels(const char *first, const char *second)
{
    QFileDialog dialog(nullptr, u"Lagre PDF"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (const char *name : {first, second}) {
        auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
        texts << (label ? label->text() : u"(no label %1)"_s.arg(QString::fromLatin1(name)));
    }
    return texts;
}

} // namespace

void tst_QtTranslations::fileDialogSpeaksNorwegian()
{
    QCOMPARE(labels("lookInLabel", "fileNameLabel"),
             (QStringList{u"Look in:"_s, u"File &name:"_s}));
    const QString loaded = LoadQtTranslations();
    // Debian's Qt translations have Nynorsk and no Bokmål.
    QVERIFY2(loaded == u"qtbase_nb"_s || loaded == u"qtbase_nn"_s, qPrintable(loaded));
    const QStringList norwegian = labels("lookInLabel", "fileNameLabel");
    if (loaded == u"qtbase_nn"_s)
        QCOMPARE(norwegian, (QStringList{u"Leit i:"_s, u"Fil&namn:"_s}));
    else
        QVERIFY(!norwegian.contains(u"Look in:"_s));
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_QtTranslations.moc"
