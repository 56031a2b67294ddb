#pragma once

#include "printing/PrinterAccess.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

// Printers a test sets up; the jobs they would have printed are recorded. For tests that link
// brx_printing; install with ScriptedPrinters::install(), which the returned guard undoes.
class ScriptedPrinters final : public PrinterSystem
{
public:
    QStringList printerNames() const override { return printers; }
    QString defaultPrinter() const override { return defaultName; }
    QStringList fontNames(const QString &printer) const override
    {
        return fonts.value(printer, commonFonts);
    }
    QString defaultFont(const QString &) const override { return startFont; }
    bool print(const PrintJob &job) override
    {
        jobs.append(job);
        return accepts;
    }
    QString lastRefusal() const override { return accepts ? QString() : refusal; }

    // Installs a fresh set of scripted printers; the system's come back when the guard goes.
    class Installed
    {
    public:
        explicit Installed(ScriptedPrinters *printers)
            : m_printers(printers)
        {}
        Installed(const Installed &) = delete;
        Installed &operator=(const Installed &) = delete;
        ~Installed() { setPrinterSystem(nullptr); }
        ScriptedPrinters *operator->() const { return m_printers; }

    private:
        ScriptedPrinters *m_printers;
    };
    [[nodiscard]] static Installed install()
    {
        auto owned = std::make_unique<ScriptedPrinters>();
        ScriptedPrinters *raw = owned.get();
        setPrinterSystem(std::move(owned));
        return Installed(raw);
    }

    QStringList printers;
    QString defaultName;
    QStringList commonFonts{QStringLiteral("Arial"), QStringLiteral("Courier")};
    QHash<QString, QStringList> fonts; // per printer, when it differs from commonFonts
    QString startFont = QStringLiteral("DejaVu Sans Mono");
    bool accepts = true;
    QString refusal; // the print system's words when it does not accept a job
    QList<PrintJob> jobs;
};
