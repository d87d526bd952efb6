// The pages added to the base's two: "Sobre o Produto", "Observação" and "Critério de Análise",
// each filled by its part.

#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"
#include "maintenance/formulario.h"
#include "maintenance/notas.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedatas.h"
#include "maintenance/partenotas.h"
#include "maintenance/partesobreproduto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

using host::named;

// Creates three pages through addPage and has the parts fill them. The page pointer goes into
// m_paginas before the part runs, and ParteCriterios later compares it with the active page to
// tell whether the criteria page is shown. Only the criteria page puts the work of two parts side
// by side.
void TfrmTesteProd::criaPaginaProduto()
{
    m_paginas.tshProduto = addPage(QStringLiteral("tshProduto"), QStringLiteral("Sobre o Produto"));
    m_sobreProduto->cria(m_paginas.tshProduto);
}

void TfrmTesteProd::criaPaginaObservacao()
{
    m_paginas.tshObservacao =
        addPage(QStringLiteral("tshObservacao"), QStringLiteral("Observação"));
    m_notas->criaObservacao(m_paginas.tshObservacao);
}

void TfrmTesteProd::criaPaginaCriterio()
{
    m_paginas.tshRendimento =
        addPage(QStringLiteral("tshRendimento"), QStringLiteral("Critério de Análise"));
    // Has no parent until setWidget below; both parts build their widgets inside it first.
    auto *conteudo = new QWidget;
    host::TPageControl *pgcRendimento = m_criterios->cria(conteudo);

    QGroupBox *grpCustoBen = m_notas->criaCustoBen(conteudo);

    auto *layout = new QHBoxLayout(conteudo);
    layout->setContentsMargins(2, 2, 2, 2);
    // Stretch 2 against 3: of 1000 spare pixels the lists get about 400 and the group 600.
    layout->addWidget(pgcRendimento, 2);
    layout->addWidget(grpCustoBen, 3);
    formulario::rolagem(m_paginas.tshRendimento)->setWidget(conteudo);

    m_notas->liga();
}
