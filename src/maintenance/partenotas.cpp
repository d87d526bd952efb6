#include "maintenance/partenotas.h"

#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/formatpanel.h"
#include "maintenance/Cli_krd00900.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using host::named;

namespace {

host::TDBRichEdit *notaRica(QWidget *parent, const char *name, host::DataSource *source,
                            const char *field)
{
    auto *editor = named(new host::TDBRichEdit(parent), name);
    editor->setDataSource(source);
    editor->setDataField(QLatin1String(field));
    return editor;
}

} // namespace

ParteNotas::ParteNotas(TfrmTesteProd &tela) : t(tela) {}

void ParteNotas::criaObservacao(QWidget *pagina)
{
    fpnObservacao = named(new host::TFormatPanel(pagina), "fpnObservacao");
    dreObservacao = notaRica(pagina, "dreObservacao", t.dtsObservacao, "DSOBSTEST");
    fpnObservacao->setEditor(dreObservacao);
    // The toolbar at the left of a bar across the top of the page.
    auto *barra = new QHBoxLayout;
    barra->addWidget(fpnObservacao);
    barra->addStretch(1);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(barra);
    layout->addWidget(dreObservacao, 1);
}

QGroupBox *ParteNotas::criaCustoBen(QWidget *conteudo)
{
    grpCustoBen =
        named(new QGroupBox(QStringLiteral("Custo x Benefício"), conteudo), "grpCustoBen");
    // The area whose focus makes the commands act on the note: its toolbar and its editor.
    ScrollBox5 = named(new QWidget(grpCustoBen), "ScrollBox5");
    FormatPanel2 = named(new host::TFormatPanel(ScrollBox5), "FormatPanel2");
    dreCustoBen = notaRica(ScrollBox5, "dreCustoBen", t.dtsCustoBen, "DSCUSBENTEST");
    FormatPanel2->setEditor(dreCustoBen);
    auto *area = new QVBoxLayout(ScrollBox5);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(FormatPanel2);
    area->addWidget(dreCustoBen, 1);
    auto *nota = new QVBoxLayout(grpCustoBen);
    nota->addWidget(ScrollBox5);
    return grpCustoBen;
}
