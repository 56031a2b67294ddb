#pragma once

#include <QCollatorSortKey>
#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>
#include <vector>

namespace brxserver {

// Norwegian alphabetical order (Æ, Ø, Å after Z), without regard to letter case, numbers by
// their value: the order of names and codes in the lists the client shows.
QCollatorSortKey norwegianSortKey(const QString &text);

// Sorts `items` by the text `textOf` gives for each, in Norwegian order; items of the same text
// keep their order. Each text's sort key is made once: comparing two texts through the collator
// each time made sorting a search of hundreds of customers cost more than the search itself.
template<class Item, class TextOf>
void sortNorwegian(QList<Item> &items, TextOf textOf)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (const Item &item : std::as_const(items))
        keys.push_back(norwegianSortKey(textOf(item)));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : order)
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

} // namespace brxserver
