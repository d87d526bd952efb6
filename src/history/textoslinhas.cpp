/*
 * Attaches display texts to the columns of a history dataset, leaving the stored values untouched.
 * The handlers run when a cell is shown and read the other fields of the dataset's current record.
 */
#include "history/textoslinhas.h"

#include "data/clientdataset.h"
#include "history/historicotextos.h"
#include "host/dataset/field.h"

namespace historico {

void ligaTextosComuns(data::ClientDataSet &d)
{
    d.fieldByName(u"DTHISTORICO").OnGetText = [](host::Field &f, bool) {
        return horaLocal(f.asString());
    };
    d.fieldByName(u"IDOPERACAO").OnGetText = [](host::Field &f, bool) {
        return operacao(f.asString());
    };
    d.fieldByName(u"NMMETODO").OnGetText = [](host::Field &f, bool) {
        return chamada(f.asString());
    };
}

// The handlers keep references to apresentacao and tipos, so both must outlive their use by the
// dataset; in return, tipos may be filled after this call.
void ligaTextosCampos(data::ClientDataSet &d, const Cli_krd00906::Apresentacao &apresentacao,
                      const QList<TipoRendimento> &tipos)
{
    d.fieldByName(u"NMCAMPO").OnGetText = [&apresentacao, &d](host::Field &f, bool) {
        return apresentacao.rotulo
                   ? apresentacao.rotulo(d.fieldByName(u"NMTABELA").asString(), f.asString())
                   : f.asString();
    };
    for (const bool novo : {false, true}) {
        d.fieldByName(novo ? u"DSVALORNOV" : u"DSVALORANT").OnGetText =
            [&apresentacao, &tipos, &d, novo](host::Field &f, bool) {
                if (f.asString().isEmpty() || !apresentacao.valor)
                    return f.asString();
                // recNo counts from 1 and the list from 0: record 1 reads tipos[0]. A position
                // outside the list gives empty kinds.
                const TipoRendimento tipo = tipos.value(d.recNo() - 1);
                return apresentacao.valor(d.fieldByName(u"NMTABELA").asString(),
                                          d.fieldByName(u"NMCAMPO").asString(), f.asString(),
                                          novo ? tipo.depois : tipo.antes);
            };
    }
}

} // namespace historico
