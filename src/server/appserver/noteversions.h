#pragma once

#include "server/appserver/callcontext.h"

#include <QByteArray>
#include <QCborValue>
#include <QString>
#include <QVariantList>

namespace server {

// The versions of the tests' notes (HISTNOTATESTE): for each change of an observation or a
// cost-benefit note, the text before and the text after, byte for byte, with the same time, user,
// method and operation as the history line of the change. Written inside the call's transaction;
// never changed or deleted.
class NoteVersions
{
public:
    // header: the values TestHistory::header gives. A null text: no note on that side.
    static void record(CallContext &context, const QVariantList &header, const QString &test,
                       const QString &table, const QCborValue &before, const QCborValue &after);
    // One version per row of select, which gives NRTESTEPROD, DSNOTAANT and DSNOTANOV.
    static void recordSelect(CallContext &context, const QVariantList &header, const QString &table,
                             const QString &select, const QVariantList &values);

    // GetHistNota: the test's versions, newest first (packet of wire::histNotaFields).
    static QByteArray read(CallContext &context, const QString &test);
};

} // namespace server
