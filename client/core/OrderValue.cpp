#include "OrderValue.h"

#include <QUuid>

QString NewSendID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
