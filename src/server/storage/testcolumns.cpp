/*
 * Holds the fixed list of 27 column names used to fill rows of TESTEPROD.
 */
#include "server/storage/testcolumns.h"

namespace server {

QStringList testColumns()
{
    // The position of a name is what ties it to its value. Adding, removing or moving one here
    // needs the same change in the rows that supply the values, or values land under the wrong
    // columns.
    return {QStringLiteral("NRTESTEPROD"),  QStringLiteral("DTTESTE"),
            QStringLiteral("CDPRODUTO"),    QStringLiteral("CDMARCA"),
            QStringLiteral("CDFORNECED"),   QStringLiteral("IDMARCAPRTES"),
            QStringLiteral("NMRESPTESTE"),  QStringLiteral("DTVALAPRTEST"),
            QStringLiteral("VRRENDATUTES"), QStringLiteral("DSRENDATUAL"),
            QStringLiteral("NMFABROPCTES"), QStringLiteral("DSREGISTTEST"),
            QStringLiteral("NMTIPOEMBAL"),  QStringLiteral("IDEMBDATVAL"),
            QStringLiteral("IDASPVISUAL"),  QStringLiteral("IDASPCOR"),
            QStringLiteral("IDASPODOR"),    QStringLiteral("IDASPSABOR"),
            QStringLiteral("IDASPTEXT"),    QStringLiteral("IDPRATEMB"),
            QStringLiteral("IDPRATMANIP"),  QStringLiteral("HRTEMPOELAB"),
            QStringLiteral("IDTESTBROM"),   QStringLiteral("IDTIPREN"),
            QStringLiteral("NRTESPRDORIG"), QStringLiteral("IDLEGIVIGE"),
            QStringLiteral("IDDISPREND")};
}

} // namespace server
