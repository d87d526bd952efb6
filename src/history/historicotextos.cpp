/*
 * Turns the codes and times stored in the history into Portuguese text for display. The functions
 * keep no state and do not fail on unknown input: a time that cannot be parsed, or a code, call or
 * table without a translation, comes back as it was given, so the user still sees the stored
 * value.
 */
#include "history/historicotextos.h"

#include <QTimeZone>

namespace historico {

QString horaLocal(const QString &iso)
{
    return horaLocal(iso, QTimeZone::systemTimeZone());
}

QString horaLocal(const QString &iso, const QTimeZone &fuso)
{
    const QDateTime quando = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!quando.isValid())
        return iso;
    // The offset is the one in force at that instant, not today's, so a date in daylight saving
    // time shows its own offset.
    const QDateTime local = quando.toTimeZone(fuso);
    // The offset in hours, with its minutes where the zone has them ("-03", "+05:30").
    const int minutos = local.offsetFromUtc() / 60;
    // The sign comes from the whole offset and the digits from its absolute value: -210 minutes
    // gives "-03" and then ":30", and -30 gives "-00:30", where the hours alone would lose the
    // sign.
    QString deslocamento = QStringLiteral("%1%2")
                               .arg(minutos < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                               .arg(qAbs(minutos) / 60, 2, 10, QLatin1Char('0'));
    if (minutos % 60 != 0)
        deslocamento += QStringLiteral(":%1").arg(qAbs(minutos) % 60, 2, 10, QLatin1Char('0'));
    return local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + deslocamento;
}

QString operacao(const QString &codigo)
{
    // The match is exact and case-sensitive.
    return codigo == u"I"   ? QStringLiteral("Inclusão")
           : codigo == u"A" ? QStringLiteral("Alteração")
           : codigo == u"E" ? QStringLiteral("Exclusão")
           : codigo == u"C" ? QStringLiteral("Cópia automática")
                            : codigo;
}

QString chamada(const QString &metodo)
{
    static const std::pair<const char16_t *, const char *> nomes[] = {
        {u"GravaTesteProd", "Gravação do teste"},
        {u"GravaObsTestProd", "Gravação da observação"},
        {u"GravaCustoBen", "Gravação do custo x benefício"},
        {u"GravaTipoPrat", "Gravação dos tipos de prato"},
        {u"GravaMarcTest", "Gravação das marcas de referência"},
        {u"DeletaTesteProd", "Exclusão do teste"},
        {u"DeletaTipoPrato", "Exclusão de tipo de prato"},
        {u"DeletaMarcTest", "Exclusão de marca de referência"},
        {u"GravaRendSup", "Disponibilidade do rendimento"},
        {u"CadAuto", "Cadastramento automático"},
    };
    for (const auto &[nome, texto] : nomes) {
        // The names are compared as UTF-16; the texts are narrow literals with accents, hence
        // fromUtf8.
        if (metodo == QStringView(nome))
            return QString::fromUtf8(texto);
    }
    return metodo;
}

QString nota(const QString &tabela)
{
    return tabela == u"OBSTESTPROD"  ? QStringLiteral("Observação")
           : tabela == u"CUSBENTEST" ? QStringLiteral("Custo x Benefício")
                                     : tabela;
}

} // namespace historico
