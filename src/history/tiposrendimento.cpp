#include "history/tiposrendimento.h"

#include "data/clientdataset.h"
#include "host/dataset/field.h"

#include <QHash>

namespace historico {

namespace {

struct Linha
{
    QString teste;
    QString grupo; // time, user and call: one save
    bool tipo;     // the line of the kind itself
    QString operacao;
    QString antes;
    QString depois;
};

} // namespace

QList<TipoRendimento> tiposRendimento(data::ClientDataSet &linhas,
                                      const std::function<QString(const QString &teste)> &atual)
{
    QList<Linha> todas;
    const host::Field *numero = linhas.FindField(u"NRTESTEPROD");
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const auto texto = [&](const char16_t *campo) {
            return linhas.fieldByName(campo).asString();
        };
        todas.append(
            {numero ? numero->asString() : QString(),
             texto(u"DTHISTORICO") + u'|' + texto(u"NMUSUARIO") + u'|' + texto(u"NMMETODO"),
             texto(u"NMTABELA") == u"TESTEPROD" && texto(u"NMCAMPO") == u"IDTIPREN",
             texto(u"IDOPERACAO"), texto(u"DSVALORANT"), texto(u"DSVALORNOV")});
    }
    linhas.first();
    QList<TipoRendimento> tipos(todas.size());
    // Per test, the kind after the lines seen so far (going back in time). Where the caller does
    // not know a test's kind now, its newest change of kind tells it.
    QHash<QString, QString> depois;
    for (const Linha &l : todas) {
        if (l.tipo && !depois.contains(l.teste) && !(atual && !atual(l.teste).isEmpty()))
            depois.insert(l.teste, l.operacao == u"E" ? QString() : l.depois);
    }
    for (qsizetype inicio = 0; inicio < todas.size();) {
        qsizetype fim = inicio;
        while (fim < todas.size() && todas[fim].grupo == todas[inicio].grupo)
            ++fim;
        // A save of several tests (a mark of many) is one group per test.
        QHash<QString, TipoRendimento> doGrupo;
        for (qsizetype i = inicio; i < fim; ++i) {
            const Linha &l = todas[i];
            if (!doGrupo.contains(l.teste)) {
                const QString agora = depois.contains(l.teste)
                                          ? depois[l.teste]
                                          : (atual ? atual(l.teste) : QString());
                doGrupo.insert(l.teste, {agora, agora});
            }
            if (l.tipo) {
                TipoRendimento &t = doGrupo[l.teste];
                t.antes = l.operacao == u"I" ? QString() : l.antes;
                if (l.operacao != u"E")
                    t.depois = l.depois;
            }
        }
        for (qsizetype i = inicio; i < fim; ++i)
            tipos[i] = doGrupo.value(todas[i].teste);
        for (auto it = doGrupo.cbegin(); it != doGrupo.cend(); ++it)
            depois.insert(it.key(), it.value().antes);
        inicio = fim;
    }
    return tipos;
}

} // namespace historico
