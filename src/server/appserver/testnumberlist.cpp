#include "server/appserver/testnumberlist.h"

namespace server {

void TestNumberList::append(QStringView number)
{
    m_data.append(number.toUtf8());
    m_data.append('\n');
    ++m_count;
}

} // namespace server
