// WebURL as the host configuration writes it: one application server or several, tried in order.

#include "host/net/serverlist.h"

#include <QTest>

class TestServerList : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestServerList::parse_data()
{
    QTest::addColumn<QString>("webUrl");
    QTest::addColumn<QStringList>("servers"); // HOST|PORT each

    QTest::newRow("name, default port") << "srv1" << QStringList{"srv1|7090"};
    QTest::newRow("name and port") << "srv1:7091" << QStringList{"srv1|7091"};
    QTest::newRow("two, blanks around")
        << " host1:7090 , host2:7190" << QStringList{"host1|7090", "host2|7190"};
    QTest::newRow("one with port, one without")
        << "10.0.0.1:7001,10.0.0.2" << QStringList{"10.0.0.1|7001", "10.0.0.2|7090"};
    QTest::newRow("empty entries skipped") << ",, srv ," << QStringList{"srv|7090"};
    QTest::newRow("URL") << "http://srv:8080/x" << QStringList{"srv|8080"};
    QTest::newRow("bare IPv6") << "::1" << QStringList{"::1|7090"};
    QTest::newRow("IPv6 in brackets with port") << "[::1]:7191" << QStringList{"::1|7191"};
    QTest::newRow("IPv6 in brackets") << "[fe80::1]" << QStringList{"fe80::1|7090"};
    // A port that is no number is kept as invalid, so the opening says what is wrong.
    QTest::newRow("bad port") << "srv:abc" << QStringList{"srv|-1"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestServerList::parse()
{
    QFETCH(QString, webUrl);
    QFETCH(QStringList, servers);
    QStringList got;
    for (const host::ServerAddress &server : host::parseServerList(webUrl, 7090))
        got << server.host + u'|' + QString::number(server.port);
    QCOMPARE(got, servers);
}

QTEST_GUILESS_MAIN(TestServerList)
#include "tst_serverlist.moc"
