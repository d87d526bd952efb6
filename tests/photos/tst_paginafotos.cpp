// The page "Fotos" of the maintenance screen as a user works it: photos added from files (several
// at once), dropped on the page and pasted, a file that is no photo refused, a caption typed with
// F2, a photo deleted with Del, the viewer's arrows and zoom, a copied test showing its model's
// photos read-only. Against a real server on each database kind, the stored rows read with SQL.

#include "../maintenance/telamanutencao.h"
#include "../support/offscreendisplay.h"
#include "../support/testimages.h"
#include "history/Cli_krd00906.h"
#include "host/dataset/dbgeral.h"
#include "host/widgets/pagecontrol.h"
#include "photos/paginafotos.h"
#include "photos/visualizafoto.h"
#include "wire/databaseurl.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

using namespace telamanutencao;

class TestPaginaFotos : public QObject
{
    Q_OBJECT

public:
    explicit TestPaginaFotos(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void paginaDepoisDaObservacao();
    void incluiVariosArquivos();
    void arquivoQueNaoEFoto();
    void soltaArquivosNaPagina();
    void colaImagem();
    void legendaComF2();
    void excluiComDel();
    void visualizador();
    void testeCopiadoSoLeitura();
    void testeNovoSemFotos();
    void exportaPasta();
    void historicoDasFotos();

private:
    PaginaFotos &pagina() { return *tela().fotos().tshFotos; }
    // The page shown on the test, its photos read again.
    void abre(const QString &nrTeste);
    QString arquivo(const char *nome, const QByteArray &bytes);
    QStringList armazenadas(const QString &coluna = QStringLiteral("DSTIPOMIDIA"));
    void inclui(const QStringList &arquivos);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
    QTemporaryDir m_pasta;
};

namespace {

// A connection of its own for the checks: the screen's may hold an older snapshot open.
QSqlDatabase conferencia()
{
    // One per database the suite runs on (each kind has a database of its own).
    const QString nome = QStringLiteral("conferencia_fotos_") + host::dtmDBGeral().url().toString();
    if (!QSqlDatabase::contains(nome))
        return wire::openDatabase(host::dtmDBGeral().url(), nome, {});
    return QSqlDatabase::database(nome);
}

} // namespace

void TestPaginaFotos::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

void TestPaginaFotos::init()
{
    m_env.prompter().clear();
    QSqlQuery q(conferencia());
    QVERIFY(q.exec(QStringLiteral("DELETE FROM FOTOTESTEPROD")));
}

void TestPaginaFotos::cleanup()
{
    QCOMPARE(m_env.prompter().unanswered(), 0);
    tela().mnuFolhaDados->trigger();
}

void TestPaginaFotos::abre(const QString &nrTeste)
{
    tela().mnuFolhaDados->trigger();
    QVERIFY(vaiPara(nrTeste));
    tela().fotos().mnuFotos->trigger();
    QCOMPARE(tela().pgcPadrao->activePage(), static_cast<QWidget *>(&pagina()));
    pagina().recarrega();
}

QString TestPaginaFotos::arquivo(const char *nome, const QByteArray &bytes)
{
    const QString caminho = m_pasta.filePath(QLatin1String(nome));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

QStringList TestPaginaFotos::armazenadas(const QString &coluna)
{
    QSqlQuery q(conferencia());
    q.exec(QStringLiteral("SELECT %1 FROM FOTOTESTEPROD WHERE NRTESTEPROD = '%2' ORDER BY "
                          "NRSEQFOTO")
               .arg(coluna, TesteManual));
    QStringList valores;
    while (q.next())
        valores << q.value(0).toString();
    return valores;
}

void TestPaginaFotos::inclui(const QStringList &arquivos)
{
    m_env.prompter().queueFileNames(arquivos);
    pagina().sbtIncluirFoto->click();
}

void TestPaginaFotos::paginaDepoisDaObservacao()
{
    TfrmTesteProd &t = tela();
    const int obs = t.pgcPadrao->indexOf(t.paginas().tshObservacao);
    QCOMPARE(t.pgcPadrao->indexOf(&pagina()), obs + 1);
    QCOMPARE(t.pgcPadrao->tabText(obs + 1), QStringLiteral("Fotos"));
    QCOMPARE(pagina().objectName(), QStringLiteral("tshFotos"));
    QCOMPARE(pagina().lvwFotos->objectName(), QStringLiteral("lvwFotos"));
    QCOMPARE(t.fotos().mnuFotos->text(), QStringLiteral("&Fotos"));
    const QList<QAction *> itens = t.mnuOperacao->actions();
    QCOMPARE(itens.indexOf(t.fotos().mnuFotos), itens.indexOf(t.paginas().mnuObservacao) + 1);
}

void TestPaginaFotos::incluiVariosArquivos()
{
    abre(TesteManual);
    QCOMPARE(pagina().quantidade(), 0);
    inclui({arquivo("rotulo.jpg", testimages::encoded("jpeg", 800, 600)),
            arquivo("embalagem.png", testimages::encoded("png", 300, 500, Qt::green, true)),
            arquivo("prato.webp", testimages::encoded("webp", 320, 200))});
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(armazenadas(), (QStringList{"image/jpeg", "image/png", "image/webp"}));
    QCOMPARE(armazenadas(QStringLiteral("NRLARGURA")), (QStringList{"800", "300", "320"}));
    QCOMPARE(pagina().quantidade(), 3);
    // Thumbnails of the server's making, at most 256 pixels.
    const QImage miniatura =
        QImage::fromData(pagina().cdsFotos->fieldByName(u"DSMINIATURA").asBytes());
    QVERIFY(!miniatura.isNull());
    QVERIFY(qMax(miniatura.width(), miniatura.height()) <= 256);
    QVERIFY(!pagina().lvwFotos->item(0)->icon().isNull());
    QVERIFY(pagina().lblFotos->text().startsWith(QStringLiteral("3 de 50 fotos")));
}

void TestPaginaFotos::arquivoQueNaoEFoto()
{
    abre(TesteManual);
    // A text renamed .jpg, with a good photo beside it: nothing is sent.
    inclui({arquivo("boa.jpg", testimages::encoded("jpeg", 40, 40)),
            arquivo("falsa.jpg", QByteArray("isto é um texto"))});
    QCOMPARE(m_env.prompter().errors(),
             QStringList{"O arquivo falsa.jpg não é uma foto JPEG, PNG ou WebP."});
    QCOMPARE(armazenadas(), QStringList());
    QCOMPARE(pagina().quantidade(), 0);
}

void TestPaginaFotos::soltaArquivosNaPagina()
{
    abre(TesteManual);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(arquivo("a.png", testimages::encoded("png", 64, 64))),
                  QUrl::fromLocalFile(arquivo("b.jpg", testimages::encoded("jpeg", 64, 32)))});
    QDragEnterEvent entra(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pagina(), &entra);
    QVERIFY(entra.isAccepted());
    QDropEvent solta(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pagina(), &solta);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(armazenadas(), (QStringList{"image/png", "image/jpeg"}));
    QCOMPARE(pagina().quantidade(), 2);
}

void TestPaginaFotos::colaImagem()
{
    abre(TesteManual);
    QImage imagem(120, 90, QImage::Format_RGB32);
    imagem.fill(Qt::magenta);
    QApplication::clipboard()->setImage(imagem);
    pagina().lvwFotos->setFocus();
    QTest::keyClick(pagina().lvwFotos, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(armazenadas(QStringLiteral("NRLARGURA")), QStringList{"120"});
    // Nothing on the clipboard: said so.
    QApplication::clipboard()->clear();
    QTest::keyClick(pagina().lvwFotos, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_env.prompter().errors(),
             QStringList{"A área de transferência não contém uma imagem."});
    QCOMPARE(pagina().quantidade(), 1);
}

void TestPaginaFotos::legendaComF2()
{
    abre(TesteManual);
    inclui({arquivo("c.jpg", testimages::encoded("jpeg", 50, 50))});
    QListWidget &lista = *pagina().lvwFotos;
    lista.setFocus();
    lista.setCurrentRow(0);
    QTest::keyClick(&lista, Qt::Key_F2);
    auto *editor = lista.findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("R"));
    editor->insert(QStringLiteral("ó")); // beyond what keyClicks types
    QTest::keyClicks(editor, QStringLiteral("tulo frontal"));
    QTest::keyClick(editor, Qt::Key_Return);
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(armazenadas(QStringLiteral("DSLEGENDA")), QStringList{"Rótulo frontal"});
    QCOMPARE(lista.item(0)->text(), QStringLiteral("Rótulo frontal"));
}

void TestPaginaFotos::excluiComDel()
{
    abre(TesteManual);
    inclui({arquivo("d.jpg", testimages::encoded("jpeg", 30, 30)),
            arquivo("e.png", testimages::encoded("png", 30, 30))});
    QListWidget &lista = *pagina().lvwFotos;
    lista.setFocus();
    lista.setCurrentRow(0);
    // No keeps it.
    m_env.prompter().queueNo();
    QTest::keyClick(&lista, Qt::Key_Delete);
    QCOMPARE(armazenadas().size(), 2);
    m_env.prompter().queueYes();
    QTest::keyClick(&lista, Qt::Key_Delete);
    QCOMPARE(m_env.prompter().texts(host::ScriptedPrompter::Kind::Confirmation),
             (QStringList{"Confirma a exclusão da foto?", "Confirma a exclusão da foto?"}));
    QCOMPARE(armazenadas(), QStringList{"image/png"});
    QCOMPARE(lista.count(), 1);
}

void TestPaginaFotos::visualizador()
{
    abre(TesteManual);
    inclui({arquivo("f.jpg", testimages::encoded("jpeg", 1600, 1200)),
            arquivo("g.png", testimages::encoded("png", 200, 100))});
    pagina().lvwFotos->setCurrentRow(0);
    QList<int> indices;
    QList<QSize> tamanhos;
    double escalaAjustada = 0, escalaAumentada = 0;
    bool mostrado = false;
    m_env.prompter().queueModal(testsupport::drives<TfrmVisualizaFoto>(
        [&](TfrmVisualizaFoto &v) {
            indices << v.indice();
            tamanhos << v.imagem().size();
            escalaAjustada = v.escala();
            QTest::keyClick(&v, Qt::Key_Plus);
            escalaAumentada = v.escala();
            QTest::keyClick(&v, Qt::Key_Right);
            indices << v.indice();
            tamanhos << v.imagem().size();
            QTest::keyClick(&v, Qt::Key_Right); // the last one stays
            indices << v.indice();
            QTest::keyClick(&v, Qt::Key_Left);
            indices << v.indice();
            QTest::keyClick(&v, Qt::Key_Escape);
        },
        &mostrado));
    QTest::keyClick(pagina().lvwFotos, Qt::Key_Return);
    testsupport::ModuleEnvironment::settle();
    QVERIFY(mostrado);
    QCOMPARE(indices, (QList<int>{0, 1, 1, 0}));
    QCOMPARE(tamanhos, (QList<QSize>{QSize(1600, 1200), QSize(200, 100)}));
    // The big photo is fitted below its size, and + makes it bigger.
    QVERIFY(escalaAjustada < 1.0);
    QVERIFY(escalaAumentada > escalaAjustada);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestPaginaFotos::testeCopiadoSoLeitura()
{
    abre(TesteManual);
    inclui({arquivo("h.jpg", testimages::encoded("jpeg", 60, 40))});
    abre(TesteCopiado);
    QCOMPARE(pagina().quantidade(), 1);
    QVERIFY(pagina().somenteLeitura());
    QVERIFY(!pagina().sbtIncluirFoto->isEnabled());
    QVERIFY(!pagina().sbtExcluirFoto->isEnabled());
    QVERIFY(!pagina().sbtColarFoto->isEnabled());
    QVERIFY(!(pagina().lvwFotos->item(0)->flags() & Qt::ItemIsEditable));
    pagina().lvwFotos->setCurrentRow(0);
    QVERIFY(pagina().sbtVerFoto->isEnabled());
    // Del does nothing there, and the copy has no photo of its own.
    m_env.prompter().clear();
    QTest::keyClick(pagina().lvwFotos, Qt::Key_Delete);
    QCOMPARE(m_env.prompter().prompts().size(), 0);
    QSqlQuery q(conferencia());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM FOTOTESTEPROD WHERE NRTESTEPROD = '%1'")
                       .arg(TesteCopiado)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestPaginaFotos::testeNovoSemFotos()
{
    TfrmTesteProd &t = tela();
    t.sbtIncluir->click();
    QVERIFY(!t.pgcPadrao->isPageEnabled(&pagina()));
    QVERIFY(!t.fotos().mnuFotos->isEnabled());
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QVERIFY(t.pgcPadrao->isPageEnabled(&pagina()));
}

void TestPaginaFotos::exportaPasta()
{
    abre(TesteManual);
    const QByteArray png = testimages::encoded("png", 20, 20);
    inclui({arquivo("i.jpg", testimages::encoded("jpeg", 20, 20)), arquivo("j.png", png)});
    tela().mnuFolhaDados->trigger();
    QTemporaryDir pasta;
    m_env.prompter().queueFileName(pasta.path());
    tela().fotos().mnuExportarFotos->trigger();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The copies of the test are not written again under their own numbers.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files),
             (QStringList{"0000000001-01.jpg", "0000000001-02.png"}));
    QFile escrito(QDir(pasta.path()).filePath(QStringLiteral("0000000001-02.png")));
    QVERIFY(escrito.open(QIODevice::ReadOnly));
    QCOMPARE(escrito.readAll(), png);
    QCOMPARE(m_env.prompter().texts(host::ScriptedPrompter::Kind::Information).value(0),
             QStringLiteral("2 fotos gravadas em %1.").arg(QDir::toNativeSeparators(pasta.path())));
    QCOMPARE(tela().cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(), TesteManual);
}

void TestPaginaFotos::historicoDasFotos()
{
    abre(TesteManual);
    const QByteArray jpeg = testimages::encoded("jpeg", 24, 16);
    inclui({arquivo("k.jpg", jpeg)});
    QStringList linhas;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        data::ClientDataSet &d = *h.cdsHistTeste;
        for (d.first(); !d.eof(); d.next()) {
            QStringList celulas;
            for (const char16_t *campo : {u"IDOPERACAO", u"NMCAMPO", u"DSVALORNOV"})
                celulas << d.fieldByName(campo).displayText();
            linhas << celulas.join(QStringLiteral(" | "));
        }
    }));
    tela().acompanhamento().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(
        linhas.value(0),
        QStringLiteral("Inclusão | Foto | foto 1: 24 x 16, image/jpeg, %1 bytes")
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qsizetype(jpeg.size()))));
}

int main(int argc, char **argv)
{
    if (!testsupport::useOffscreenDisplay(1024, 768))
        return 2;
    return rodaPorBanco<TestPaginaFotos>(argc, argv);
}

#include "tst_paginafotos.moc"
