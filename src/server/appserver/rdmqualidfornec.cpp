/*
 * Builds a module with a single read method, which looks up one branch's parameters by the code in
 * the first argument.
 */
#include "server/appserver/rdmqualidfornec.h"

#include "server/appserver/packetrows.h"
#include "server/appserver/selectlist.h"
#include "wire/fieldlists.h"
#include "wire/remotemethods.h"

namespace server {

RemoteModule RdmQualidFornec::module()
{
    RemoteModule module(wire::RemoteModuleId::QualidFornec);
    // The branch's row of PARAMPZN; no row for a branch without parameters.
    module.add(wire::remote::GetParamPZN, [](CallContext &context, const Arguments &args) {
        // One field list makes both the SELECT and the packet, so columns and fields cannot fall
        // out of order.
        const wire::FieldList fields = wire::paramPznFields();
        QSqlQuery query =
            context.db.run(QStringLiteral("SELECT %1 FROM PARAMPZN Q WHERE Q.CDFILIAL = ?")
                               .arg(selectList(fields, QStringLiteral("Q"))),
                           {args.text(0)});
        return PacketRows::all(query, fields, context.room);
    });
    return module;
}

} // namespace server
