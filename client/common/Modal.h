#pragma once

#include <memory>

class QDialog;

// Every modal window is opened through runModal(), so that tests can answer a window instead of
// a person.
class ModalRunner
{
public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog &dialog) = 0;
};

// Takes ownership; nullptr restores the plain exec().
void setModalRunner(std::unique_ptr<ModalRunner> runner);

int runModal(QDialog &dialog);
