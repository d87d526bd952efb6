/*
 * Builds the filter of a test list from the call's positional arguments, handing both lists to
 * ListText and checking the approval flag itself, so that the query code can bind the flag as it
 * stands.
 */
#include "server/appserver/testeprodfilter.h"

#include "server/appserver/listtext.h"
#include "wire/wireerror.h"

namespace server {

namespace {

constexpr int BrandLength = 5;
constexpr int NumberLength = 10;

[[noreturn]] void refuse(const QString &reason)
{
    throw wire::WireError(wire::errc::BadArgs,
                          QStringLiteral("Argumentos inválidos para GetTesteProd: %1").arg(reason));
}

} // namespace

TesteProdFilter TesteProdFilter::fromArguments(const Arguments &args)
{
    TesteProdFilter filter;
    filter.firstProduct = args.text(0);
    filter.lastProduct = args.text(1);
    filter.brands = ListText::parse(args.text(2), BrandLength, QStringLiteral("marcas"));
    filter.numbers = ListText::parse(args.text(3), NumberLength, QStringLiteral("números"));
    filter.firstDay = args.days(4);
    filter.lastDay = args.days(5);
    filter.approval = args.text(6);
    // The comparison is exact, so "s" or "S " is refused. The empty text passes and later adds no
    // approval condition to the query.
    if (!filter.approval.isEmpty() && filter.approval != u"S" && filter.approval != u"N")
        refuse(QStringLiteral("a aprovação deve ser \"S\", \"N\" ou vazia."));
    return filter;
}

} // namespace server
