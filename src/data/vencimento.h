#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStyle>

class QPainter;
class QRect;

// Approvals that expire: which approved tests the screens point out, and in which colour.
namespace data {

enum class Vencimento
{
    Nenhum,  // not approved, no validity, or valid beyond the warning period
    AVencer, // valid, but ends within the warning period (today included)
    Vencido, // the validity ended before today
};

// The state of an approval ("S" approved) valid until validade (a day count, 0 none) on the day
// hoje, warning aviso days ahead.
Vencimento vencimento(const QString &aprovado, double validade, const QDate &hoje, int aviso);
// The same from the days left (below zero once ended), for a test known to be within the period.
Vencimento vencimentoPorDias(qint64 diasRestantes);

// The row colours of each state (Nenhum has none: an invalid colour), and the legend that says
// what they mean for a warning period of aviso days.
QColor corVencimento(Vencimento v);
// Colours a grid cell already drawn (not a selected one) by the state: the text stays as it was
// drawn and the white ground takes the colour. Gives the colour, invalid when none was laid.
QColor pintaVencimento(QPainter *painter, const QRect &rect, QStyle::State state, Vencimento v);
QString legendaVencimento(int aviso);

} // namespace data
