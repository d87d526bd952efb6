/*
 * Classifies approvals by their end date and shows the class as a colour. Both classifiers give a
 * Vencimento, which corVencimento maps to a colour; the cell painter and the legend both take it
 * from there, so they cannot drift apart.
 */
#include "data/vencimento.h"

#include "wire/datetime.h"

#include <QPainter>

namespace data {

Vencimento vencimento(const QString &aprovado, double validade, const QDate &hoje, int aviso)
{
    const QDate fim = wire::dateFromDays(validade);
    if (aprovado != u"S" || !fim.isValid())
        return Vencimento::Nenhum;
    // Tested before the warning period, since a past date would also satisfy the comparison below.
    if (fim < hoje)
        return Vencimento::Vencido;
    // With hoje 10 March and aviso 30, the last day that warns is 9 April; 10 April gives Nenhum.
    return fim <= hoje.addDays(aviso) ? Vencimento::AVencer : Vencimento::Nenhum;
}

Vencimento vencimentoPorDias(qint64 diasRestantes)
{
    // Zero days left still counts as AVencer, matching an end date of today above.
    return diasRestantes < 0 ? Vencimento::Vencido : Vencimento::AVencer;
}

QColor corVencimento(Vencimento v)
{
    switch (v) {
    case Vencimento::Vencido:
        return QColor(255, 196, 196); // the error colour, light enough to read the text on it
    case Vencimento::AVencer:
        return QColor(255, 236, 160); // the warning colour
    case Vencimento::Nenhum:
        break;
    }
    return {};
}

QColor pintaVencimento(QPainter *painter, const QRect &rect, QStyle::State state, Vencimento v)
{
    const QColor cor = corVencimento(v);
    if (state & QStyle::State_Selected || !cor.isValid())
        return {};
    // Multiplying keeps the text drawn already and turns the white ground into the colour.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    painter->fillRect(rect, cor);
    // Puts the composition mode back, so later drawing is not multiplied too.
    painter->restore();
    return cor;
}

QString legendaVencimento(int aviso)
{
    const auto amostra = [](Vencimento v) {
        return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>")
            .arg(corVencimento(v).name());
    };
    // The two samples fill %1 and %2 in one pass, leaving %3 for the number.
    return QStringLiteral("%1 Aprovação vencida &nbsp;&nbsp; %2 Aprovação vence em até %3 dias")
        .arg(amostra(Vencimento::Vencido), amostra(Vencimento::AVencer))
        .arg(aviso);
}

} // namespace data
