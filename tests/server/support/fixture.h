#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The small data set the server suites work on.
//
// Products (CDPRODUTO, CDARVPROD, stocked):
//   G1 "1", G101 "1.01" (groups, not stocked); P1 "1.01.001", P2 "1.01.002", P3 "1.01.003" (not
//   stocked), P4 "1.02.001", P5 "10.01.001", P6 "2.01.001", P7 "a.01.001" (after "ZZZZZZZZZZ" as
//   plain text); R01..R20 "3.01.001".."3.01.020" (stocked, no tests).
// Brands 00001..00004; suppliers F1 and F2; dish types 01..03; branch parameters 001 "S".
// Tests:
//   0000000001 P1/00001 10/01/2024 "S" F1, with both notes, dish types 01 and 02, reference
//              brands 00002 and 00003, qualification PZNMARPROD and MARCPROD of its pair
//   0000000002 P2/00001 15/02/2024 "N" F2
//   0000000003 P4/00002 20/03/2024 "S"
//   0000000004 P6/00003 no date    "S"
//   0000000005 P5/00001 10/01/2024 "N"
//   0000000006 P7/00002 01/05/2024 "S"
//   0000000007 P4/00001 10/01/2024 "S", copied from 0000000001 (with a dish type 01)
// The counter stands at 7.
class Fixture
{
public:
    static void load(QSqlDatabase &db);
    // Empties every table of the schema (the counter stays where it is: numbers never go back).
    static void clear(QSqlDatabase &db);
    // count stocked products K000000.. with codes prefix + six digits, made set-based.
    static void addStockedProducts(QSqlDatabase &db, const QString &prefix, int count);

    static QDate day(int year, int month, int dayOfMonth) { return {year, month, dayOfMonth}; }
    static double days(const QDate &date);
};
