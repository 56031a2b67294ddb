/*
 * Centres a window on its screen and selects a combo-box or list entry by the number in its item
 * data.
 */
#include "WindowUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

void CenterForm(QWidget &window)
{
    if (window.isMinimized() || window.isMaximized())
        return;
    // A window not yet shown may have no screen; the primary one stands in, and without either the
    // window stays where it is.
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - window.width()) / 2,
                    area.y() + (area.height() - window.height()) / 2);
    }
    QCoreApplication::processEvents();
}

void SelectItemByKey(QComboBox &box, double key, bool selectFirst)
{
    box.setCurrentIndex(-1);
    for (int i = 0; i < box.count(); ++i) {
        // Exact comparison; an item whose data is absent or not a number reads as 0, so key 0 can
        // match it.
        if (box.itemData(i).toDouble() == key) {
            box.setCurrentIndex(i);
            return;
        }
    }
    if (selectFirst && box.count() > 0)
        box.setCurrentIndex(0);
}

void SelectItemByKey(QListWidget &list, double key, bool selectFirst)
{
    list.clearSelection();
    list.setCurrentRow(-1);
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->data(Qt::UserRole).toDouble() == key) {
            list.setCurrentRow(i);
            return;
        }
    }
    if (selectFirst && list.count() > 0)
        list.setCurrentRow(0);
}
