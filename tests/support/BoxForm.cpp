#include "BoxForm.h"

#include <QAbstractSpinBox>
#include <QTest>
#include <QVBoxLayout>

bool BoxFormBase::open()
{
    show();
    return QTest::qWaitForWindowActive(this);
}

QLineEdit *BoxFormBase::edit() const
{
    return m_box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

void BoxFormBase::place(QAbstractSpinBox *box, const QString &name)
{
    m_box = box;
    box->setObjectName(name);
    // Made after the box, so that Tab goes from the box to it.
    other = new QLineEdit(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(other);
}
