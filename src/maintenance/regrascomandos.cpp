#include "maintenance/regrascomandos.h"

namespace regrascomandos {

Comandos comandos(const Situacao &s)
{
    using host::DataSetState;
    const bool browse = s.estado == DataSetState::Browse;
    const bool editando = s.estado == DataSetState::Edit || s.estado == DataSetState::Insert;
    const bool custo = s.fonte == Fonte::CustoBen;
    const bool observacao = s.fonte == Fonte::Observacao;
    const bool grade = s.fonte == Fonte::TipoPrato || s.fonte == Fonte::MarcaRef;
    // The two notes are one record each: changing or refreshing them needs no row yet.
    const bool nota = custo || observacao;

    Comandos c{};
    c.confirmar = c.cancelar = editando;
    c.incluir = browse && !custo;
    c.alterar = browse && ((s.temLinhas && !grade) || nota);
    c.excluir = browse && s.temLinhas && !custo;
    c.procurar = browse && s.temLinhas && !custo;
    c.verificar = browse && (s.temLinhas || nota);
    c.cadAuto = c.filtrar = !editando;
    c.dispolRend = s.paginaLista && !editando;
    c.aprovVenc = browse;
    c.historico = browse && s.temTeste;
    c.historicoNumero = browse;
    c.exportar = s.paginaLista && browse && s.temTeste;
    // A copied test is read-only in its detail data.
    if (s.fonte != Fonte::Padrao && s.testeCopiado)
        c.incluir = c.alterar = c.excluir = false;
    if (observacao)
        c.incluir = c.excluir = c.procurar = false;
    c.navegador = browse;
    return c;
}

} // namespace regrascomandos
