#pragma once

class QComboBox;
class QListWidget;
class QWidget;

// Centres a window on its screen unless it is minimised or maximised, then lets pending window
// events run.
void CenterForm(QWidget &window);

// Selects the first entry whose item data equals key, after deselecting everything; when none
// matches and selectFirst is set, selects the first entry of a non-empty list.
void SelectItemByKey(QComboBox &box, double key, bool selectFirst = false);
void SelectItemByKey(QListWidget &list, double key, bool selectFirst = false);
