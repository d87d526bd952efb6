#pragma once

// A small in-memory dataset for the widget suites: declared fields and rows given as values.

#include "host/dataset/dataset.h"

#include <QVariantList>
#include <functional>

class TableDataSet : public host::DataSet
{
public:
    explicit TableDataSet(QObject *parent = nullptr) : host::DataSet(parent) {}

    QList<QVariantList> rows;
    // Rows made on open, for the large sets: row number to values.
    int generatedCount = 0;
    std::function<QVariantList(int)> generator;

    // Replaces the rows and opens (again).
    void load(const QList<QVariantList> &newRows)
    {
        rows = newRows;
        openWith([this] { return loadContent(); });
    }

protected:
    Content loadContent() override
    {
        host::ColumnStore store(dataFieldTypes());
        auto append = [&](const QVariantList &values) {
            for (int column = 0; column < store.columnCount(); ++column)
                store.appendValue(column, column < values.size() ? values[column] : QVariant());
            store.endRow();
        };
        for (const QVariantList &row : std::as_const(rows))
            append(row);
        for (int i = 0; i < generatedCount; ++i)
            append(generator(i));
        return Content{std::move(store), std::nullopt};
    }
};
