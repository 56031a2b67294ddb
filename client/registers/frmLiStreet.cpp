/*
 * Lists the streets through the STREET command, narrowed by a search. A row is deleted through the
 * generic DeleteRecord on the STREET table rather than through a delete command of its own.
 * Editing opens frmNEStreet through gEditStreetKey and gSavedStreetKey.
 */
#include "frmLiStreet.h"

#include "frmNEStreet.h"
#include "frmSetDepa.h"

#include "state/RegisterState.h"

#include "server/GenericCalls.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

frmLiStreet::frmLiStreet(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiStreet",
            .caption = u"Gater"_s,
            .header = u"Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed             "
                      u"Kartref    Avdeling"_s,
            .listCommand = u"STREET"_s,
            .deleteQuestion = u"Skal denne gaten slettes ?"_s,
            .deleteRow = [](double key) { DeleteRecord(u"STREET"_s, key); },
            .editKey = &gEditStreetKey,
            .savedKey = &gSavedStreetKey,
            .openEditWindow = openModally<frmNEStreet>,
            .search = RegisterList::Search{.minLength = 1,
                                           .trimBeforeCounting = true,
                                           .disableOnListFocus = false,
                                           .notFound = u"Ingen gater funnet ved søk på: "_s},
        },
        parent)
{
    // An extra button beside the list's own buttons, pressed by F5 as well.
    auto *cmdSetDepa = addButton("cmdSetDepa", u"Avdeling (F5)"_s, Qt::Key_F5);
    // The department window opens with nothing handed over from the list, whichever row is
    // current.
    connect(cmdSetDepa, &QPushButton::clicked, this, [] { openModally<frmSetDepa>(); });
}
