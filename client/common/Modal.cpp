/*
 * Holds one process-wide modal runner, plain exec() until setModalRunner replaces it; runModal
 * hands each dialog to whichever runner is installed.
 */
#include "Modal.h"

#include <QDialog>

namespace {

class ExecRunner final : public ModalRunner
{
public:
    int run(QDialog &dialog) override { return dialog.exec(); }
};

std::unique_ptr<ModalRunner> &current()
{
    static std::unique_ptr<ModalRunner> runner = std::make_unique<ExecRunner>();
    return runner;
}

} // namespace

void setModalRunner(std::unique_ptr<ModalRunner> runner)
{
    current() = runner ? std::move(runner) : std::make_unique<ExecRunner>();
}

int runModal(QDialog &dialog)
{
    return current()->run(dialog);
}
