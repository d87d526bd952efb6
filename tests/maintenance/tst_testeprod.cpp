// The maintenance screen: its creation, first activation and list page, on a real server.

#include "../support/moduleenvironment.h"
#include "data/clientdataset.h"
#include "host/base/routines.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/colunaslista.h"
#include "maintenance/parteacompanhamento.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedisponibilidade.h"
#include "maintenance/partelista.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using testsupport::ModuleEnvironment;

// Reads the screen as its first opening leaves it and compares captions, columns, pages, menus,
// toolbar and field texts with fixed expectations. One screen, opened in initTestCase(), serves
// the tests through screen(), so a test must not leave it on another page or in another state. The
// cursor of cdsTesteProd is shared too: the tests that read records go to the first one
// themselves. The mask test makes no activation of its own and relies on the one that came with
// the opening.
class TestTesteProd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void captionsAndPages();
    void listColumns();
    void columnWidthsFollowTheFont_data();
    void columnWidthsFollowTheFont();
    void pagesInTabOrder();
    void menusAndToolbar();
    void yieldAvailabilityText();
    void navigatorNamesTheCurrentTest();
    void firstActivationSetsTheMasks();

private:
    // Valid only once openScreen() has succeeded, since it dereferences the global pointer.
    TfrmTesteProd &screen() { return *Cli_krd00900::frmTesteProd; }

    ModuleEnvironment m_env;
};

void TestTesteProd::initTestCase()
{
    if (!m_env.start())
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // An error message during the opening fails the suite here, before any other test reads the
    // screen.
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestTesteProd::captionsAndPages()
{
    QCOMPARE(screen().windowTitle(), QStringLiteral("Teste de Produto"));
    QCOMPARE(screen().screenCode(), QStringLiteral("KRD00900"));
    QCOMPARE(screen().helpContext(), 12500900);
    host::TPageControl *pages = screen().pgcPadrao;
    QCOMPARE(pages->tabText(pages->indexOf(screen().tshFolhaDados)), QStringLiteral("Teste"));
    QCOMPARE(pages->tabText(pages->indexOf(screen().tshFormulario)),
             QStringLiteral("Dados do Teste"));
    QCOMPARE(screen().mnuFolhaDados->text(), QStringLiteral("&Teste"));
    QCOMPARE(screen().mnuFormulario->text(), QStringLiteral("&Dados do Teste"));
    QCOMPARE(pages->activePage(), screen().tshFolhaDados);
}

void TestTesteProd::listColumns()
{
    host::TDBGrid &grid = *screen().dbgPadrao;
    // Grid, data source and dataset are checked as a chain, so that the row count at the end is
    // compared with the dataset the grid is bound to.
    QCOMPARE(grid.dataSource(), screen().dtsPadrao);
    QCOMPARE(screen().dtsPadrao->dataSet(), screen().cdsTesteProd);
    // The two lists run in parallel by column index: index 4 is IDMARCAPRTES with the title
    // "Apr.". The width rows further down use the same indexes, so a moved column has to be
    // changed there too.
    const QStringList fields{"NRTESTEPROD",  "DTTESTE",      "NMMARCA",   "NMPRODUTO",
                             "IDMARCAPRTES", "NRTESPRDORIG", "IDDISPREND"};
    const QStringList titles{"Número", "Data",      "Nome da Marca",   "Nome do Produto",
                             "Apr.",   "Nº Origem", "Rend. Disponível"};
    QCOMPARE(grid.columnCount(), fields.size());
    for (int i = 0; i < grid.columnCount(); ++i) {
        QCOMPARE(grid.column(i).fieldName(), fields.at(i));
        QCOMPARE(grid.column(i).title(), titles.at(i));
    }
    QCOMPARE(grid.model()->rowCount(), screen().cdsTesteProd->recordCount());
}

void TestTesteProd::columnWidthsFollowTheFont_data()
{
    QTest::addColumn<int>("column");
    // Width in pixels before the adjustment to the font; larguraColuna() turns it into the width
    // the column must have.
    QTest::addColumn<int>("width");
    QTest::newRow("NMMARCA") << 2 << 86;
    QTest::newRow("NMPRODUTO") << 3 << 271;
    QTest::newRow("IDMARCAPRTES") << 4 << 22;
    QTest::newRow("NRTESPRDORIG") << 5 << 83;
}

void TestTesteProd::columnWidthsFollowTheFont()
{
    QFETCH(int, column);
    QFETCH(int, width);
    host::TDBGrid &grid = *screen().dbgPadrao;
    QCOMPARE(grid.column(column).width(), larguraColuna(grid.font(), width));
    QVERIFY(grid.column(column).width() >= width);
    // A whole test number fits the origin column, the picture the approval column.
    QVERIFY(grid.column(5).width() >=
            QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("0000000001")));
    QVERIFY(grid.column(4).width() >= 22);

    // An 8-pixel font exercises the lower limit: for NMMARCA the given 86 has to come back as 86.
    QFont small;
    small.setPixelSize(8);
    QCOMPARE(larguraColuna(small, width), width); // never narrower than the given pixels
    // Zero stays zero and gets no minimum from the font.
    QCOMPARE(larguraColuna(grid.font(), 0), 0);
}

void TestTesteProd::pagesInTabOrder()
{
    host::TPageControl *pages = screen().pgcPadrao;
    // Names and captions are matched by tab index, so both the order and the number of pages are
    // fixed. The keyboard suite relies on it: its turn back from tshFolhaDados ends on
    // tshRendimento, the last one.
    const QStringList names{"tshFolhaDados", "tshFormulario", "tshProduto",
                            "tshObservacao", "tshFotos",      "tshRendimento"};
    const QStringList captions{"Teste",      "Dados do Teste", "Sobre o Produto",
                               "Observação", "Fotos",          "Critério de Análise"};
    QCOMPARE(pages->count(), names.size());
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names.at(i));
        QCOMPARE(pages->tabText(i), captions.at(i));
    }
    auto *inner = screen().findChild<host::TPageControl *>(QStringLiteral("pgcRendimento"));
    QVERIFY(inner);
    QCOMPARE(inner->tabText(0), QStringLiteral("Tipo de Prato"));
    QCOMPARE(inner->tabText(1), QStringLiteral("Marca de Referência"));
}

void TestTesteProd::menusAndToolbar()
{
    // The operation menu: one item per page, then the criteria submenu.
    QStringList operacao;
    // An entry that opens a submenu is recorded under the submenu's name, the others under the
    // action's own; mnuCriterio in the expected list is therefore a QMenu.
    for (QAction *item : screen().mnuOperacao->actions())
        operacao << (item->menu() ? item->menu()->objectName() : item->objectName());
    QCOMPARE(operacao, (QStringList{"mnuFolhaDados", "mnuFormulario", "mnuProduto", "mnuObservacao",
                                    "mnuFotos", "mnuCriterio"}));
    QCOMPARE(screen().paginas().mnuCriterio->title(), QStringLiteral("Critério de &Análise"));
    QVERIFY(screen().criterios().mnuTipoPrato->isChecked());
    QVERIFY(!screen().criterios().mnuMarcaRef->isChecked());

    // The maintenance menu: the base's items, then a separator, Filtrar, another separator and
    // the two yield and registration items; after a separator, the follow-up items; after a
    // last one, the analyses.
    const QList<QAction *> itens = screen().mnuManutencao->actions();
    QStringList manutencao;
    // Only what follows mnuImprimir is compared. Were that item absent, indexOf() would give -1
    // and mid(0) would take the whole menu.
    for (QAction *item : itens.mid(itens.indexOf(screen().mnuImprimir) + 1))
        manutencao << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    QCOMPARE(manutencao,
             (QStringList{"-", "mnuFiltrar", "-", "mnuDispolRend", "mnuCadAutomatico", "-",
                          "mnuAprovVenc", "mnuHistorico", "mnuPesqHistorico", "mnuExportar",
                          "mnuExportarFotos", "-", "mnuGrafRend", "mnuDesempFornec"}));
    QCOMPARE(screen().lista().mnuFiltrar->text(), QStringLiteral("Fi&ltrar"));
    QCOMPARE(screen().lista().mnuFiltrar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(screen().disponibilidade().mnuDispolRend->text(),
             QStringLiteral("Disponibilizar &Rendimento"));
    QVERIFY(screen().disponibilidade().mnuDispolRend->shortcut().isEmpty());
    QCOMPARE(screen().lista().mnuCadAutomatico->text(),
             QStringLiteral("Ca&dastramento Automático"));
    QCOMPARE(screen().lista().mnuCadAutomatico->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

    const std::pair<QToolButton *, const char *> botoes[] = {
        {screen().lista().sbtFiltrar, "Filtrar"},
        {screen().lista().sbtCadAuto, "Cadastramento Automático"},
        {screen().disponibilidade().sbtDispolRend, "Rendimento"},
    };
    for (const auto &[botao, hint] : botoes) {
        // The hints are UTF-8 literals held as const char *, and "Cadastramento Automático" needs
        // fromUtf8() to keep its accent.
        QCOMPARE(botao->toolTip(), QString::fromUtf8(hint));
        QVERIFY(!botao->icon().isNull());
    }
    for (const char *name : {"imgSim", "imgNao", "imgConf"}) {
        auto *img = screen().findChild<QLabel *>(QLatin1String(name));
        // isHidden() asks about the label itself; isVisible() would also be false just because a
        // parent is not showing. The null test comes first, since img is dereferenced next.
        QVERIFY2(img && img->isHidden(), name);
        QCOMPARE(img->pixmap().size(), QSize(16, 16));
    }
    QCOMPARE(screen().disponibilidade().mnuDisp->text(), QStringLiteral("&Disponibilizar"));
    QCOMPARE(screen().disponibilidade().mnuNaoDisp->text(), QStringLiteral("&Não disponibilizar"));
}

void TestTesteProd::yieldAvailabilityText()
{
    data::ClientDataSet &list = *screen().cdsTesteProd;
    // The reference follows the cursor: the same Field gives the value of whichever record is
    // current in the loop.
    host::Field &field = list.fieldByName(u"IDDISPREND");
    int seen = 0;
    for (list.first(); !list.eof(); list.next()) {
        // A stored S shows as "Sim"; any other stored value, an empty one included, is expected as
        // "Não".
        const QString expected =
            field.asString() == u"S" ? QStringLiteral("Sim") : QStringLiteral("Não");
        QCOMPARE(field.displayText(), expected);
        ++seen;
    }
    // Without this an empty list would pass with nothing compared.
    QVERIFY(seen > 0);
    list.first();
}

void TestTesteProd::navigatorNamesTheCurrentTest()
{
    data::ClientDataSet &list = *screen().cdsTesteProd;
    list.first();
    // Number, product and brand are joined in that order: 12, Arroz and X would give "12 - Arroz -
    // X".
    const QString expected = list.fieldByName(u"NRTESTEPROD").asString() + QStringLiteral(" - ") +
                             list.fieldByName(u"NMPRODUTO").asString() + QStringLiteral(" - ") +
                             list.fieldByName(u"NMMARCA").asString();
    QCOMPARE(screen().dbtNome->dataField(), QStringLiteral("TESTERAZ"));
    QCOMPARE(list.fieldByName(u"TESTERAZ").asString(), expected);
    // The label is polled, as it may follow the dataset only after pending events.
    QTRY_COMPARE(screen().dbtNome->text(), expected);
}

void TestTesteProd::firstActivationSetsTheMasks()
{
    data::ClientDataSet &list = *screen().cdsTesteProd;
    QCOMPARE(list.fieldByName(u"CDARVPROD").editMask(), host::DBPict(0));
    // A registration mask of one of the types (the supplier entry keeps it in step later).
    const QString mask = list.fieldByName(u"NRINSJURFORN").editMask();
    // Checked before the membership test, which alone would accept an empty mask if one of the
    // four were empty.
    QVERIFY(!mask.isEmpty());
    QVERIFY(QStringList({host::PictPess("F"), host::PictPess("J"), host::PictPess("I"),
                         host::PictPess("O")})
                .contains(mask));
}

// QTEST_MAIN builds the class without arguments, so the suite runs once, with the default of
// start(); the keyboard suite goes through rodaPorBanco() with a Kind instead.
QTEST_MAIN(TestTesteProd)
#include "tst_testeprod.moc"
