/*
 * Appends each number as UTF-8 plus a line break and counts it for size().
 */
#include "server/appserver/testnumberlist.h"

namespace server {

void TestNumberList::append(QStringView number)
{
    append(QByteArrayView(number.toUtf8()));
}

void TestNumberList::append(QByteArrayView utf8)
{
    m_data.append(utf8);
    m_data.append('\n');
    ++m_count;
}

} // namespace server
