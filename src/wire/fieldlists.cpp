/*
 * Builds the fixed field lists of the datasets, giving name, type and size for each column. The
 * small helpers at the top make one FieldSpec each, and the list functions put them together in
 * column order. A list is built anew and returned by value at each call, so a caller may change
 * its copy; the hash of joined fields is shared and read-only.
 */
#include "wire/fieldlists.h"

namespace wire {

namespace {

FieldSpec text(const char *name, int size)
{
    // Only text carries a size; the helpers below set it to 0.
    return {QString::fromLatin1(name), FieldType::String, size};
}
FieldSpec date(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Date, 0};
}
FieldSpec real(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Float, 0};
}
FieldSpec blob(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Blob, 0};
}

} // namespace

const QHash<QString, QString> &testeProdJoinedFields()
{
    // Built once, at the first call. The keys repeat names from testeProdFields and must stay
    // spelled the same, or a lookup by field name finds no table.
    static const QHash<QString, QString> tables = {
        {QStringLiteral("CDARVPROD"), QStringLiteral("PRODUTO")},
        {QStringLiteral("NMPRODUTO"), QStringLiteral("PRODUTO")},
        {QStringLiteral("NMMARCA"), QStringLiteral("MARCA")},
        {QStringLiteral("NMRAZSOCFORN"), QStringLiteral("FORNECEDOR")},
        {QStringLiteral("NRINSJURFORN"), QStringLiteral("FORNECEDOR")},
        {QStringLiteral("IDTPIJURFORN"), QStringLiteral("FORNECEDOR")},
    };
    return tables;
}

FieldList testeProdFields()
{
    // Order counts where such a list heads a change packet, since values are matched by position:
    // a field put in before NMMARCA, now at index 3, shifts it and all after it.
    return {
        text("NRTESTEPROD", 10),  date("DTTESTE"),          text("CDARVPROD", 20),
        text("NMMARCA", 20),      text("NMPRODUTO", 50),    text("IDMARCAPRTES", 1),
        text("NMRAZSOCFORN", 40), text("CDFORNECED", 21),   text("IDTPIJURFORN", 1),
        text("CDPRODUTO", 10),    text("CDMARCA", 5),       text("NMRESPTESTE", 30),
        date("DTVALAPRTEST"),     real("VRRENDATUTES"),     text("DSRENDATUAL", 20),
        text("NRINSJURFORN", 20), text("NMFABROPCTES", 40), text("DSREGISTTEST", 30),
        text("NMTIPOEMBAL", 40),  text("IDEMBDATVAL", 1),   text("IDASPVISUAL", 1),
        text("IDASPCOR", 1),      text("IDASPODOR", 1),     text("IDASPSABOR", 1),
        text("IDASPTEXT", 1),     text("IDPRATEMB", 1),     text("IDPRATMANIP", 1),
        text("HRTEMPOELAB", 8),   text("IDTESTBROM", 1),    text("IDTIPREN", 1),
        text("NRTESPRDORIG", 10), text("IDLEGIVIGE", 1),    text("IDDISPREND", 1),
    };
}

FieldList observacaoFields()
{
    // NRTESTEPROD is written out again in several lists, with size 10 each time; a new size has to
    // be set in all of them.
    return {text("NRTESTEPROD", 10), blob("DSOBSTEST")};
}

FieldList tipoPratoFields()
{
    return {text("CDTIPOPRAT", 2), text("NMTIPOPRAT", 15), text("NRTESTEPROD", 10)};
}

FieldList marcTestFields()
{
    return {text("CDMARCA", 5), text("NMMARCA", 20), text("NRTESTEPROD", 10)};
}

FieldList custoBenFields()
{
    return {text("NRTESTEPROD", 10), blob("DSCUSBENTEST")};
}

FieldList pznMarProdFields()
{
    return {text("IDAPRMARPRO", 1), date("DTVALAPROVA"), text("CDMARCA", 5), text("CDPRODUTO", 10)};
}

// The module reads only the product-validation flag of the branch's parameters.
FieldList paramPznFields()
{
    return {text("IDBLPRCOMEST", 1)};
}

FieldList pesqTesteProdFields()
{
    return {text("NRTESTEPROD", 10)};
}

FieldList numeroFields()
{
    return {text("IDMARCADO", 1), text("NRTESTEPROD", 10)};
}

FieldList nrTesteFields()
{
    // Equal to pesqTesteProdFields at present but built separately, so a change to one leaves the
    // other as it is.
    return {text("NRTESTEPROD", 10)};
}

} // namespace wire
