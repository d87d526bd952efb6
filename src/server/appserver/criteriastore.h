#pragma once

#include "server/appserver/callcontext.h"
#include "wire/changepacket.h"

#include <QString>

namespace server {

// The analysis criteria of a test: its dish types (TPPRATTEST) and reference brands (MARCTESTPR),
// rows of a test's number and a code. Rows are only ever added or removed, never changed.
class CriteriaStore
{
public:
    struct Criterion
    {
        QString table;     // "TPPRATTEST"
        QString column;    // "CDTIPOPRAT"
        QString reference; // the table of the codes, "TIPOPRAT"
        QString duplicate; // "Tipo de prato já cadastrado."
        QString unknown;   // "Tipo de prato não cadastrado."
        QString missing;   // "Tipo de prato deve ser informado."
        QString fixed;     // why a row cannot be changed
    };

    static const Criterion &dishTypes();
    static const Criterion &referenceBrands();

    CriteriaStore(CallContext &context, const Criterion &criterion);

    // A change packet of cdsTipoPrato or cdsMarcTest (fields named like the columns).
    void save(const wire::ChangePacket &packet);
    bool has(const QString &test, const QString &code);
    // Removing a row that is not there is no error.
    void remove(const QString &test, const QString &code);

private:
    void insert(const QString &test, const QString &code);

    CallContext &m_context;
    const Criterion &m_criterion;
};

} // namespace server
