#pragma once

#include "server/appserver/callcontext.h"
#include "server/appserver/testhistory.h"
#include "wire/fieldtype.h"

#include <QString>
#include <QVariantList>

namespace server {

// What a deletion writes down, so that a deleted test can be read back from its history alone:
// every filled field of each row that goes, one line each ("E", the value before), under the
// number of the test the row belonged to. Runs before the rows are deleted, in the same
// transaction.
class DeletionHistory
{
public:
    explicit DeletionHistory(CallContext &context);

    // The test and the tests copied from it, with their dish types, reference brands and notes
    // (the notes' texts in full among the note versions).
    void test(const QString &number);
    // The rows of table that match where (placeholders bound to values), which go with the test.
    void rows(const QString &test, const QString &table, const wire::FieldList &columns,
              const QString &where, const QVariantList &values);

private:
    void testRows(const QString &number);
    void criteria(const char *table, const char *column, const QString &tests,
                  const QVariantList &values);
    void note(const char *table, const char *column, const QString &tests,
              const QVariantList &values);

    CallContext &m_context;
    TestHistory m_history;
};

} // namespace server
