// The maintenance screen worked from the keyboard as a clerk works it: the keys that confirm,
// cancel, move to the next field and turn the pages, on each page and in each state; the menus'
// letters; cancelling a new test. Against a real server on each database kind.

#include "host/base/tmessages.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/pagecontrol.h"
#include "telamanutencao.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace telamanutencao;
using host::DataSetState;

// Opens the maintenance screen once and then plays keys into it, row by row. A row gives the page,
// whether the test goes into edit, the control to focus, the key with its modifiers and a short
// outcome text, which teclas() interprets after the key. The rows share one screen, so init() and
// cleanup() bring it back to the list page, and cleanup() also drops an open edit. Two further
// tests compare the menus' letters and cancel an insertion.
class TestTeclado : public QObject
{
    Q_OBJECT

public:
    explicit TestTeclado(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void teclas_data();
    void teclas();
    void letrasDosMenus();
    void cancelarInclusaoVoltaAoTeste();

private:
    void vaiParaPagina(const QString &pagina);
    void focaEm(const QString &nome);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestTeclado::initTestCase()
{
    // A skip here, in initTestCase(), skips the whole suite when the environment cannot start.
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // Keyboard focus exists only in the active window; without this, hasFocus() in focaEm() would
    // stay false.
    QApplication::setActiveWindow(tela().window());
}

void TestTeclado::init()
{
    // teclas() compares whole lists of prompts and errors, so nothing recorded by an earlier row
    // may remain.
    m_env.prompter().clear();
    tela().mnuFolhaDados->trigger();
    QVERIFY(vaiPara(TesteManual));
}

void TestTeclado::cleanup()
{
    // A failed check can leave a test in the middle of an edit or insertion. Cancelling on the
    // datasets themselves ends it without the keys and buttons under test.
    for (data::ClientDataSet *d : {tela().cdsTesteProd, tela().anotacoes().cdsObservacao}) {
        if (d->isEditing())
            d->cancel();
    }
    tela().mnuFolhaDados->trigger();
}

void TestTeclado::vaiParaPagina(const QString &pagina)
{
    TfrmTesteProd &t = tela();
    // A page is reached through its menu item. The criteria page goes through mnuTipoPrato, and a
    // name that is not in this table triggers nothing, so the comparison below fails unless that
    // page is already active.
    const std::pair<QWidget *, QAction *> paginas[] = {
        {t.tshFolhaDados, t.mnuFolhaDados},
        {t.tshFormulario, t.mnuFormulario},
        {t.paginas().tshProduto, t.paginas().mnuProduto},
        {t.paginas().tshObservacao, t.paginas().mnuObservacao},
        {t.paginas().tshRendimento, t.criterios().mnuTipoPrato},
    };
    for (const auto &[page, item] : paginas) {
        if (page->objectName() == pagina)
            item->trigger();
    }
    QCOMPARE(t.pgcPadrao->activePage()->objectName(), pagina);
}

void TestTeclado::focaEm(const QString &nome)
{
    QWidget *w = tela().findChild<QWidget *>(nome);
    QVERIFY2(w, qPrintable(nome));
    // For a radio group the focus goes to its first button. The focused widget is then that button
    // and not the named group, which matters to a row expecting "nada", because it compares the
    // focused name with foco.
    if (auto *grupo = qobject_cast<host::TDBRadioGroup *>(w))
        w = grupo->button(0);
    w->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY2(w->hasFocus(), qPrintable(nome));
}

void TestTeclado::teclas_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<bool>("editando");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    // "confirma", "cancela", "nada", "foco NOME" (the field that gets the focus), "pagina NOME"
    QTest::addColumn<QString>("esperado");
    const int ctrl = Qt::ControlModifier;
    const int nenhum = Qt::NoModifier;
    QTest::newRow("Ctrl+Enter em Dados do Teste")
        << "tshFormulario" << true << "dbeResp" << int(Qt::Key_Return) << ctrl << "confirma";
    // Qt separates the main key, Key_Return, from the keypad's, Key_Enter, and marks keypad keys
    // with KeypadModifier. The Fabricante rows send Key_Enter with and without that modifier and
    // expect the same field next.
    QTest::newRow("Ctrl+Enter do teclado numérico")
        << "tshFormulario" << true << "dbeFabricante" << int(Qt::Key_Enter)
        << int(Qt::ControlModifier | Qt::KeypadModifier) << "confirma";
    QTest::newRow("Ctrl+Enter em Sobre o Produto")
        << "tshProduto" << true << "drgAspecto" << int(Qt::Key_Return) << ctrl << "confirma";
    QTest::newRow("Ctrl+Enter sem edição")
        << "tshFormulario" << false << "dbeResp" << int(Qt::Key_Return) << ctrl << "nada";
    QTest::newRow("Escape em Dados do Teste")
        << "tshFormulario" << true << "dbeResp" << int(Qt::Key_Escape) << nenhum << "cancela";
    QTest::newRow("Escape em Sobre o Produto")
        << "tshProduto" << true << "drgOdor" << int(Qt::Key_Escape) << nenhum << "cancela";
    QTest::newRow("Escape sem edição")
        << "tshFormulario" << false << "dbeResp" << int(Qt::Key_Escape) << nenhum << "nada";
    // A stored test keeps its product: the date comes next.
    QTest::newRow("Enter avança de Responsável")
        << "tshFormulario" << true << "dbeResp" << int(Qt::Key_Return) << nenhum << "foco dbdData";
    QTest::newRow("Enter avança de Fabricante")
        << "tshFormulario" << true << "dbeFabricante" << int(Qt::Key_Enter) << nenhum
        << "foco dbeTipoEmb";
    QTest::newRow("Enter avança no teclado numérico")
        << "tshFormulario" << true << "dbeFabricante" << int(Qt::Key_Enter)
        << int(Qt::KeypadModifier) << "foco dbeTipoEmb";
    QTest::newRow("Ctrl+Tab da lista") << "tshFolhaDados" << false << "dbgPadrao"
                                       << int(Qt::Key_Tab) << ctrl << "pagina tshFormulario";
    QTest::newRow("Ctrl+Tab de Dados do Teste")
        << "tshFormulario" << false << "dbeResp" << int(Qt::Key_Tab) << ctrl << "pagina tshProduto";
    // Qt delivers Shift+Tab as Key_Backtab. From the first page the turn wraps round to the last.
    QTest::newRow("Ctrl+Shift+Tab da lista volta à última")
        << "tshFolhaDados" << false << "dbgPadrao" << int(Qt::Key_Backtab)
        << int(Qt::ControlModifier | Qt::ShiftModifier) << "pagina tshRendimento";
}

void TestTeclado::teclas()
{
    QFETCH(QString, pagina);
    QFETCH(bool, editando);
    QFETCH(QString, foco);
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(QString, esperado);
    TfrmTesteProd &t = tela();
    vaiParaPagina(pagina);
    if (editando) {
        t.sbtAlterar->click();
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    }
    // Focus comes after the edit button's click, so the key goes to the row's field whatever the
    // click did to the focus.
    focaEm(foco);
    // The question comes up while the key is being handled, so its answer has to be waiting
    // beforehand.
    if (esperado == u"cancela")
        m_env.prompter().queueYes();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla),
                    Qt::KeyboardModifiers(modificadores));
    QCOMPARE(m_env.prompter().errors(), QStringList());
    const QStringList perguntas =
        m_env.prompter().texts(host::ScriptedPrompter::Kind::Confirmation);
    if (esperado == u"confirma") {
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
        QCOMPARE(perguntas, QStringList());
    } else if (esperado == u"cancela") {
        // The toolbar's question, with No as its default.
        QCOMPARE(perguntas, QStringList{host::msgMensagensPadroes().Msg(QStringLiteral("Canc"))});
        QVERIFY(m_env.prompter().prompts().last().presetNo);
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    } else if (esperado == u"nada") {
        // "nada" means three things at once: no question, the same state as before the key and the
        // focus still on the same field.
        QCOMPARE(perguntas, QStringList());
        QCOMPARE(t.cdsTesteProd->state(), editando ? DataSetState::Edit : DataSetState::Browse);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    } else if (esperado.startsWith(u"foco ")) {
        // mid(5) cuts off "foco " and mid(7) below cuts off "pagina ": "foco dbdData" leaves
        // "dbdData". An outcome text that matches no earlier branch is taken for a page.
        QCOMPARE(QApplication::focusWidget()->objectName(), esperado.mid(5));
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    } else {
        QCOMPARE(t.pgcPadrao->activePage()->objectName(), esperado.mid(7));
    }
}

// In every menu of the screen each item has a letter of its own, so that Alt and the letter run
// it at once.
void TestTeclado::letrasDosMenus()
{
    QList<QMenu *> menus = tela().findChildren<QMenu *>();
    QVERIFY(!menus.isEmpty());
    QList<QList<QAction *>> grupos{tela().mnuPadrao->actions()};
    for (QMenu *menu : menus)
        grupos.append(menu->actions());
    for (const QList<QAction *> &acoes : grupos) {
        // Letters have to differ only within one menu, hence a fresh table for each group;
        // mnuPadrao's own items form the first group.
        QHash<QChar, QString> letras;
        for (QAction *acao : acoes) {
            const QString texto = acao->text();
            // In "&Dados do Teste" the mark is at 0 and the letter is d. An item with no mark, or
            // with nothing after it, is passed over.
            const qsizetype i = texto.indexOf(u'&');
            if (acao->isSeparator() || i < 0 || i + 1 >= texto.size())
                continue;
            const QChar letra = texto.at(i + 1).toLower();
            QVERIFY2(!letras.contains(letra),
                     qPrintable(texto + QStringLiteral(" e ") + letras.value(letra)));
            letras.insert(letra, texto);
        }
    }
}

void TestTeclado::cancelarInclusaoVoltaAoTeste()
{
    TfrmTesteProd &t = tela();
    data::ClientDataSet &d = *t.cdsTesteProd;
    // A record other than the first, so that a cancel falling back to the start of the list would
    // show up as a different number.
    d.setRecNo(2);
    const QString atual = d.fieldByName(u"NRTESTEPROD").asString();
    QVERIFY(d.recordCount() > 3);
    t.sbtIncluir->click();
    QCOMPARE(d.state(), DataSetState::Insert);
    m_env.prompter().queueYes();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(d.state(), DataSetState::Browse);
    QCOMPARE(d.fieldByName(u"NRTESTEPROD").asString(), atual);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestTeclado>(argc, argv);
}

#include "tst_teclado.moc"
