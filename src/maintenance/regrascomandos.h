#pragma once

#include "host/dataset/dataset.h"

// Which commands of the maintenance screen are enabled, from the data source that decides.
namespace regrascomandos {

// The data source whose state decides.
enum class Fonte
{
    Padrao,     // dtsPadrao, the test record
    Observacao, // dtsObservacao
    TipoPrato,  // dtsTipoPrat
    MarcaRef,   // dtsMarcRef
    CustoBen,   // dtsCustoBen
};

struct Situacao
{
    Fonte fonte = Fonte::Padrao;
    host::DataSetState estado = host::DataSetState::Browse;
    bool temLinhas = false;    // the source's dataset holds a record
    bool paginaLista = false;  // the list page "Teste" is shown
    bool testeCopiado = false; // the current test came from an automatic registration
    bool temTeste = false;     // the test list has a current test
};

struct Comandos
{
    bool incluir, alterar, excluir, procurar, verificar, confirmar, cancelar;
    bool cadAuto, filtrar, dispolRend;
    bool aprovVenc, historico, exportar;
    // The history by number and the search across tests: any test, in the list or not.
    bool historicoNumero;
    bool navegador; // the base's record navigator
};

Comandos comandos(const Situacao &s);

} // namespace regrascomandos
