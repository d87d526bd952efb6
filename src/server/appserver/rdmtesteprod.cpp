/*
 * Binds each remote method of the product tests to the code that answers it. Plain lookups run
 * their SQL here through a few shared helpers, while larger work goes to classes of its own. The
 * write handlers that take a change packet skip the transaction when there is none, and otherwise
 * commit before they answer. Handlers read their arguments by position, so the order in the method
 * table and the indexes used here have to change together.
 */
#include "server/appserver/rdmtesteprod.h"

#include "server/appserver/approvalexpiry.h"
#include "server/appserver/autoregistration.h"
#include "server/appserver/criteriastore.h"
#include "server/appserver/historysearch.h"
#include "server/appserver/notesaver.h"
#include "server/appserver/noteversions.h"
#include "server/appserver/packetrows.h"
#include "server/appserver/photostore.h"
#include "server/appserver/productyield.h"
#include "server/appserver/selectlist.h"
#include "server/appserver/supplierperformance.h"
#include "server/appserver/testdeletion.h"
#include "server/appserver/testeprodsaver.h"
#include "server/appserver/testhistory.h"
#include "server/appserver/testlist.h"
#include "server/appserver/yieldavailability.h"
#include "server/storage/transaction.h"
#include "wire/fieldlists.h"
#include "wire/fotofields.h"
#include "wire/packetwriter.h"
#include "wire/remotemethods.h"

#include <QCborArray>
#include <QCborValue>

namespace server {

namespace {

// A CBOR null, for methods with nothing to tell: a handler must still give one encoded item, so an
// empty byte array would not do.
QByteArray none()
{
    return QCborValue(nullptr).toCbor();
}

// Runs one SELECT and encodes all its rows. The columns must come in the order of the fields,
// which holds by itself where the SQL was built with selectList from the same list.
QByteArray packet(CallContext &context, const QString &sql, const QVariantList &values,
                  const wire::FieldList &fields)
{
    QSqlQuery query = context.db.run(sql, values);
    return PacketRows::all(query, fields, context.room);
}

// The test numbers with an empty mark column, for the marked-list picker.
QByteArray numbers(CallContext &context)
{
    // GetTeste and GetNumero both answer with this list, so a change here reaches both.
    QSqlQuery query =
        context.db.run(QStringLiteral("SELECT NRTESTEPROD FROM TESTEPROD ORDER BY NRTESTEPROD"));
    wire::PacketWriter writer(wire::numeroFields());
    // The rows are written by hand because the mark column is not in the query. Values go in field
    // order, mark first, and endRow closes each row.
    while (context.db.next(query)) {
        writer.addString(u"");
        writer.addString(query.value(0).toString());
        writer.endRow();
        // Checked after each row, while the packet grows, and not only once the whole list is in
        // memory. Without a room there is no limit to check.
        if (context.room)
            context.room->check(writer.size());
    }
    return writer.finish();
}

// Reads the row or rows a detail table holds for one test. The table name goes into the SQL as
// text, so it has to come from the constants below and not from a client; the test number is
// bound.
QByteArray detail(CallContext &context, const QString &table, const wire::FieldList &fields,
                  const QString &test)
{
    return packet(context,
                  QStringLiteral("SELECT %1 FROM %2 D WHERE D.NRTESTEPROD = ?")
                      .arg(selectList(fields, QStringLiteral("D")), table),
                  {test}, fields);
}

// Dish types and reference brands with their names, by code.
QByteArray criteria(CallContext &context, const CriteriaStore::Criterion &criterion,
                    const QString &nameField, const wire::FieldList &fields, const QString &test)
{
    // The code column has the same name in both tables, hence %4 on each side of the join. The
    // name field alone is read from R: for dish types NMTIPOPRAT becomes R.NMTIPOPRAT and every
    // other field stays on D. The left join keeps a row whose code has no reference entry, with a
    // null name.
    return packet(
        context,
        QStringLiteral("SELECT %1 FROM %2 D LEFT JOIN %3 R ON R.%4 = D.%4 "
                       "WHERE D.NRTESTEPROD = ? ORDER BY D.%4")
            .arg(selectList(fields, QStringLiteral("D"), {{nameField, QStringLiteral("R")}}),
                 criterion.table, criterion.reference, criterion.column),
        {test}, fields);
}

// Shared by both kinds of note, which differ only in the Note passed in. Argument 0 is the change
// packet, argument 1 a flag handed on to the saver.
QByteArray saveNote(CallContext &context, const Arguments &args, const NoteSaver::Note &note)
{
    // A call without changes opens no write transaction and still gets the null answer.
    if (const auto &changes = args.changes(0)) {
        Transaction transaction(context.db.connection(), Transaction::Mode::Write);
        NoteSaver(context, note).save(*changes, args.boolean(1));
        // Reached only when save returned without throwing, so a refused change is not committed
        // in part.
        transaction.commit();
    }
    return none();
}

// Like saveNote, but for the code lists of a test, and without a flag.
QByteArray saveCriteria(CallContext &context, const Arguments &args,
                        const CriteriaStore::Criterion &criterion)
{
    if (const auto &changes = args.changes(0)) {
        Transaction transaction(context.db.connection(), Transaction::Mode::Write);
        CriteriaStore(context, criterion).save(*changes);
        transaction.commit();
    }
    return none();
}

// Removes by the two key texts of the call instead of a change packet, so there is no empty case
// and the transaction is opened each time.
QByteArray removeCriterion(CallContext &context, const Arguments &args,
                           const CriteriaStore::Criterion &criterion)
{
    Transaction transaction(context.db.connection(), Transaction::Mode::Write);
    CriteriaStore(context, criterion).remove(args.text(0), args.text(1));
    transaction.commit();
    return none();
}

// The notes live at namespace scope so that the handlers, which capture nothing, can use them.
// GetObservacao reads from the same table name that GravaObsTestProd writes to.
const NoteSaver::Note Observation{QStringLiteral("OBSTESTPROD"), QStringLiteral("DSOBSTEST"),
                                  QStringLiteral("A observação")};
// Used in the same way by GetCustoBen and GravaCustoBen.
const NoteSaver::Note CostBenefit{QStringLiteral("CUSBENTEST"), QStringLiteral("DSCUSBENTEST"),
                                  QStringLiteral("A nota de custo x benefício")};

} // namespace

// Makes the whole table of handlers anew on each call. The order of the add calls does not matter,
// since methods are found by name, but a method that belongs to another module makes add throw.
RemoteModule RdmTesteProd::module()
{
    RemoteModule module(wire::RemoteModuleId::TesteProd);
    namespace remote = wire::remote;

    // The filter is built from the arguments first, so TestList works with a typed filter and not
    // with argument positions.
    module.add(remote::GetTesteProd, [](CallContext &context, const Arguments &args) {
        return TestList::run(context, TesteProdFilter::fromArguments(args));
    });
    module.add(remote::GetTeste,
               [](CallContext &context, const Arguments &) { return numbers(context); });
    module.add(remote::GetNumero,
               [](CallContext &context, const Arguments &) { return numbers(context); });
    // Lists only tests that carry no origin number. NRTESPRDORIG is the column by which
    // GetCopiasTeste finds the copies of a test, so copies are left out here.
    module.add(remote::GetNrTeste, [](CallContext &context, const Arguments &) {
        return packet(context,
                      QStringLiteral("SELECT NRTESTEPROD FROM TESTEPROD WHERE NRTESPRDORIG IS NULL "
                                     "OR NRTESPRDORIG = '' ORDER BY NRTESTEPROD"),
                      {}, wire::nrTesteFields());
    });

    module.add(remote::GetObservacao, [](CallContext &context, const Arguments &args) {
        return detail(context, Observation.table, wire::observacaoFields(), args.text(0));
    });
    module.add(remote::GetCustoBen, [](CallContext &context, const Arguments &args) {
        return detail(context, CostBenefit.table, wire::custoBenFields(), args.text(0));
    });
    module.add(remote::GetTipoPrato, [](CallContext &context, const Arguments &args) {
        return criteria(context, CriteriaStore::dishTypes(), QStringLiteral("NMTIPOPRAT"),
                        wire::tipoPratoFields(), args.text(0));
    });
    module.add(remote::GetMarcTest, [](CallContext &context, const Arguments &args) {
        return criteria(context, CriteriaStore::referenceBrands(), QStringLiteral("NMMARCA"),
                        wire::marcTestFields(), args.text(0));
    });

    // Keyed by product and brand together, in that order of the arguments, as in GetPesqTesteProd
    // below.
    module.add(remote::GetPznMarProd, [](CallContext &context, const Arguments &args) {
        const wire::FieldList fields = wire::pznMarProdFields();
        return packet(context,
                      QStringLiteral("SELECT %1 FROM PZNMARPROD Q "
                                     "WHERE Q.CDPRODUTO = ? AND Q.CDMARCA = ?")
                          .arg(selectList(fields, QStringLiteral("Q"))),
                      {args.text(0), args.text(1)}, fields);
    });
    // Gives every test number of the product and brand pair; a pair without tests gives a packet
    // with no rows.
    module.add(remote::GetPesqTesteProd, [](CallContext &context, const Arguments &args) {
        return packet(context,
                      QStringLiteral("SELECT NRTESTEPROD FROM TESTEPROD "
                                     "WHERE CDPRODUTO = ? AND CDMARCA = ? "
                                     "ORDER BY NRTESTEPROD"),
                      {args.text(0), args.text(1)}, wire::pesqTesteProdFields());
    });
    module.add(remote::GetTpPratTeste, [](CallContext &context, const Arguments &args) {
        const bool present =
            CriteriaStore(context, CriteriaStore::dishTypes()).has(args.text(0), args.text(1));
        // The answer is a number, 2 for present and 0 for absent, not a boolean. GetPesqMarcTestPr
        // makes the same kind of check but answers with a text.
        return QCborValue(present ? 2 : 0).toCbor();
    });
    module.add(remote::GetCopiasTeste, [](CallContext &context, const Arguments &args) {
        QSqlQuery count =
            context.db.run(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG = ?"),
                           {args.text(0)});
        // Counts direct copies only: a test whose origin is itself a copy of this one is not
        // included. A test that was not copied gives 0.
        return QCborValue(context.db.next(count) ? count.value(0).toLongLong() : 0).toCbor();
    });
    module.add(remote::GetPesqMarcTestPr, [](CallContext &context, const Arguments &args) {
        const bool present = CriteriaStore(context, CriteriaStore::referenceBrands())
                                 .has(args.text(0), args.text(1));
        // Here the text ERRO means that the brand is already on the test; it does not report a
        // failed call.
        return QCborValue(present ? QStringLiteral("ERRO") : QStringLiteral("")).toCbor();
    });

    // Saves the packet and answers with one test number, even when several tests were inserted.
    module.add(remote::GravaTesteProd, [](CallContext &context, const Arguments &args) {
        // Stays as it is when the call brings no changes or the changes insert no test, so an
        // update alone gives no number back.
        QString number = QStringLiteral("");
        if (const auto &changes = args.changes(0)) {
            Transaction transaction(context.db.connection(), Transaction::Mode::Write);
            TesteProdSaver saver(context);
            saver.save(*changes);
            transaction.commit();
            // With three inserts only the number of the third is answered.
            if (!saver.inserted().isEmpty())
                number = saver.inserted().last();
            // Done after the commit, so a save that fails adds nothing to the session's list. Each
            // inserted number is added, not just the one answered; a session without a list is
            // left without one.
            if (auto &shown = context.session.shownTests) {
                for (const QString &inserted : saver.inserted())
                    shown->append(inserted);
            }
        }
        return QCborValue(number).toCbor();
    });
    module.add(remote::GravaObsTestProd, [](CallContext &context, const Arguments &args) {
        return saveNote(context, args, Observation);
    });
    module.add(remote::GravaCustoBen, [](CallContext &context, const Arguments &args) {
        return saveNote(context, args, CostBenefit);
    });
    module.add(remote::GravaTipoPrat, [](CallContext &context, const Arguments &args) {
        return saveCriteria(context, args, CriteriaStore::dishTypes());
    });
    module.add(remote::GravaMarcTest, [](CallContext &context, const Arguments &args) {
        return saveCriteria(context, args, CriteriaStore::referenceBrands());
    });

    module.add(remote::DeletaTesteProd, [](CallContext &context, const Arguments &args) {
        // Arguments 1 and 2 are not used; the two flags are at positions 3 and 4, so the indexes
        // must not be closed up.
        TestDeletion::run(context, args.text(0), args.boolean(3), args.boolean(4));
        return none();
    });
    module.add(remote::DeletaTipoPrato, [](CallContext &context, const Arguments &args) {
        return removeCriterion(context, args, CriteriaStore::dishTypes());
    });
    module.add(remote::DeletaMarcTest, [](CallContext &context, const Arguments &args) {
        return removeCriterion(context, args, CriteriaStore::referenceBrands());
    });

    // Hands over the context without opening a transaction here, unlike the handlers that save
    // change packets.
    module.add(remote::GravaRendSup, [](CallContext &context, const Arguments &args) {
        YieldAvailability::mark(context, args.text(0), args.text(1));
        return none();
    });
    // Answers with the number that the registration returns, as a CBOR integer.
    module.add(remote::CadAuto, [](CallContext &context, const Arguments &args) {
        const qint64 made = AutoRegistration::run(context, args.text(0), args.text(1), args.text(2),
                                                  args.boolean(3));
        return QCborValue(made).toCbor();
    });
    module.add(remote::GetHistTeste, [](CallContext &context, const Arguments &args) {
        return TestHistory::read(context, args.text(0));
    });
    module.add(remote::GetHistNota, [](CallContext &context, const Arguments &args) {
        return NoteVersions::read(context, args.text(0));
    });
    // Registered without a lambda because run itself has the signature of a handler; it gets the
    // arguments unread.
    module.add(remote::GetPesqHist, HistorySearch::run);
    module.add(remote::GetAprovVenc, ApprovalExpiry::run);
    // A PhotoStore is made for each call, since it holds a reference to the call's context and its
    // own list of locked tests, neither of which may outlive the call.
    module.add(remote::GetFotosTeste, [](CallContext &context, const Arguments &args) {
        return PhotoStore(context).list(args.text(0));
    });
    module.add(remote::GetFotoTeste, [](CallContext &context, const Arguments &args) {
        return PhotoStore(context).read(args.text(0), args.integer(1));
    });
    module.add(remote::GravaFotoTeste, [](CallContext &context, const Arguments &args) {
        // Declared outside the branch so that a call without changes answers with an empty array,
        // not with null.
        QCborArray given;
        if (const auto &changes = args.changes(0)) {
            Transaction transaction(context.db.connection(), Transaction::Mode::Write);
            // The sequences are taken inside the transaction but encoded only after the commit, so
            // the client is not told of photos that were not stored.
            given = PhotoStore(context).save(*changes);
            transaction.commit();
        }
        return QCborValue(given).toCbor();
    });
    module.add(remote::GetRendProduto, [](CallContext &context, const Arguments &args) {
        return ProductYield::run(context, args.text(0));
    });
    module.add(remote::GetDesempFornec, SupplierPerformance::run);
    return module;
}

} // namespace server
