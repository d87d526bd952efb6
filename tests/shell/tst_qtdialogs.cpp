// Qt's print, print preview and page setup dialogs, the printer's properties and the file
// dialogs' kinds of entries, as the clerk sees them once the host has installed the Portuguese
// translations.

#include "qttranslations.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Every text a dialog can show: titles, labels, buttons and their tips, tabs, list entries, and
// its actions' texts and tips (the preview's toolbar), on the pages not turned to as well.
QStringList shownTexts(const QWidget *dialog)
{
    // The title is added by hand because findChildren returns descendants only, not the dialog
    // itself.
    QStringList texts{dialog->windowTitle()};
    // The search is recursive and ignores visibility, which is how pages not turned to are
    // reached. Each widget gives its tip and then the text of the one branch that fits its type;
    // other types give the tip alone.
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        texts << w->toolTip();
        if (const auto *label = qobject_cast<const QLabel *>(w))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            texts << button->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(w))
            texts << group->title();
        else if (const auto *tabs = qobject_cast<const QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (const auto *list = qobject_cast<const QComboBox *>(w))
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
    }
    // Actions are not widgets, so the loop above passes them by even where a tool button shows
    // them.
    for (const QAction *action : dialog->findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    // Mnemonic marks would spoil both checks: '&Imprimir' would not equal 'Imprimir', and 'P&rint'
    // would slip past the English pattern.
    for (QString &text : texts)
        text.remove(u'&');
    return texts;
}

// The English words that give an untranslated dialog away.
const QRegularExpression English(
    QStringLiteral(R"(\b(Print|Printer|Cancel|Properties|Page|Pages|Copies|Options|Paper|)"
                   R"(Orientation|Portrait|Landscape|Margins|Zoom|Next|Previous|First|Last|)"
                   R"(Fit|Setup|Name|Location|Type|Output|File|Collate|Reverse|Advanced|Job)\b)"));

} // namespace

// Builds Qt's dialogs after the host's translations are installed and reads back their texts. A
// table row supplies a factory for the dialog, a button to press if there is one, and the texts to
// find; inPortuguese opens the dialog, collects its texts through shownTexts and checks them both
// for the Portuguese ones and against the English pattern. File kinds are asked of the icon
// provider directly, without a dialog. The translations have to be installed before the first
// dialog is built.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inPortuguese_data();
    void inPortuguese();
    void fileKindsInPortuguese();
};

void TestQtDialogs::initTestCase()
{
    // An empty result means the translations were installed; any other text appears in the failure
    // message.
    QCOMPARE(installQtTranslations(), QString());
}

using MakeDialog = std::function<QDialog *(QPrinter &)>;
// Test table columns store their values by meta type, so the factory type is declared to be
// carried by addColumn and QFETCH.
Q_DECLARE_METATYPE(MakeDialog)

void TestQtDialogs::inPortuguese_data()
{
    // The column holds a factory rather than a dialog, because the dialog needs a printer that
    // lives in the test function. An empty button means the dialog is read as it opens; otherwise
    // the button whose text contains the given string is pressed first.
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("print") << MakeDialog([](QPrinter &p) { return new QPrintDialog(&p); })
                           << QString()
                           << QStringList{"Imprimir",     "Cancelar",  "Impressora",
                                          "Propriedades", "Opções >>", "Arquivo de saída:"};
    // '>>' finds the button 'Opções >>'. Pressing it unfolds the same dialog and the button then
    // reads 'Opções <<', which proves that the texts were taken after the click.
    QTest::newRow("print, options shown")
        << MakeDialog([](QPrinter &p) { return new QPrintDialog(&p); }) << QStringLiteral(">>")
        << QStringList{"Opções <<", "Cópias",      "Intervalo de impressão",
                       "Agrupar",   "Modo de cor", "Impressão em dupla face"};
    // This button brings up a second, modal dialog, and the expected texts are those of that one,
    // not of the print dialog.
    QTest::newRow("printer properties")
        << MakeDialog([](QPrinter &p) { return new QPrintDialog(&p); })
        << QStringLiteral("Propriedades") << QStringList{"Propriedades da impressora",
                                                         "Página",
                                                         "Tamanho da página:",
                                                         "Orientação",
                                                         "Margens",
                                                         "Cancelar"};
    QTest::newRow("page setup") << MakeDialog([](QPrinter &p) { return new QPageSetupDialog(&p); })
                                << QString()
                                << QStringList{"Configuração de página",
                                               "Papel",
                                               "Tamanho da página:",
                                               "Orientação",
                                               "Retrato",
                                               "Paisagem",
                                               "Margens",
                                               "Cancelar"};
    QTest::newRow("preview") << MakeDialog([](QPrinter &p) { return new QPrintPreviewDialog(&p); })
                             << QString() << QStringList{"Visualizar impressão",
                                                         "Próxima página",
                                                         "Página anterior",
                                                         "Ampliar",
                                                         "Reduzir",
                                                         "Ajustar à largura",
                                                         "Imprimir",
                                                         "Configuração da página"};
}

// The dialog (or the one its button opens) shows the expected Portuguese texts and none of the
// English words.
void TestQtDialogs::inPortuguese()
{
    QFETCH(MakeDialog, make);
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    // Declared before the dialog so that it is destroyed after it: the dialog works on a pointer
    // to this printer.
    QPrinter printer;
    const std::unique_ptr<QDialog> dialog(make(printer));
    dialog->show();
    // The button search below accepts visible buttons only, so the dialog has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QStringList texts;
    if (button.isEmpty()) {
        texts = shownTexts(dialog.get());
    } else {
        // Buttons are compared without their mnemonic marks. Hidden or disabled ones are passed
        // over, since a click on a disabled button does nothing.
        QAbstractButton *opens = nullptr;
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && b->text().remove(u'&').contains(button))
                opens = b;
        QVERIFY2(opens, qPrintable(button));
        // The properties open a modal dialog of their own: read it while it is up.
        QTimer::singleShot(0, this, [&] {
            // Runs inside the event loop of the modal dialog that click() opens, while click()
            // itself has not yet returned. If the button opens nothing, there is no other modal
            // widget and texts stays empty.
            QWidget *shown = QApplication::activeModalWidget();
            if (shown && shown != dialog.get()) {
                texts = shownTexts(shown);
                // Closing the inner dialog ends its event loop; without this the click below would
                // not come back.
                static_cast<QDialog *>(shown)->reject();
            }
        });
        opens->click();
        // Lets the timer fire now if the click started no event loop of its own. The lambda refers
        // to local variables, so it must not be left pending when the function returns.
        QCoreApplication::processEvents();
        // Nothing was collected from a second dialog, so the button changed this one: read it in
        // its new state.
        if (texts.isEmpty())
            texts = shownTexts(dialog.get());
    }
    dialog->reject();
    // The list is searched for a whole entry, not a part: 'Página anterior' does not satisfy an
    // expected 'Página'.
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text),
                 qPrintable(text + u" não está em: "_qs + texts.join(u" | "_qs)));
    // The pattern takes whole words in their exact case, so 'Print preview' is caught while
    // 'Imprimir' passes.
    for (const QString &text : texts)
        QVERIFY2(!English.match(text).hasMatch(), qPrintable(text));
}

// The kind column of a file dialog's detailed view, which Qt's own catalogue leaves in English.
void TestQtDialogs::fileKindsInPortuguese()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The base provider is enough, as the kind is plain text worked out from the file information
    // and needs no view.
    const QAbstractFileIconProvider kinds;
    QCOMPARE(kinds.type(QFileInfo(dir.path())), u"Pasta"_qs);
    // The root is a directory as well, yet it has to be named as a drive, so the two checks cover
    // separate texts.
    QCOMPARE(kinds.type(QFileInfo(QDir::rootPath())), u"Unidade"_qs);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
