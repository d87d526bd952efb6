/*
 * Exercises code that ends an action by exception and asks the user through one replaceable
 * prompter. init installs a scripted prompter before a test and cleanup takes it out again. A test
 * queues its answers first, then calls guarded, prompter() or a message table, and last reads back
 * what was shown. The answer has to be queued before the call that needs it, because a scripted
 * call returns without waiting for a user. The question box test at the end uses the real dialog
 * instead and answers it from a timer.
 */
#include "host/base/abort.h"
#include "host/base/dialogprompter.h"
#include "host/base/scriptedprompter.h"
#include "host/base/tmessages.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

// The abort model, the prompters and the message tables.
class TestAbort : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void guardedOutcomes_data();
    void guardedOutcomes();
    void guardedRunsToTheEnd();
    void mensErroShowsOnceThenAborts();
    void guardedSlotKeepsEventLoop();
    void errorCarriesMessage();
    void confirmationsFromQueue();
    void modalHandlerDrivesDialog();
    void modalHandlersNest();
    void modalGivesActivationBack();
    void modalWithoutHandlerIsRejected();
    void fileNames();
    void installingPrompters();
    void messageTable();
    void missingMessageKey();
    void showMsg();
    void standardTexts();
    void dialogPrompterButtons_data();
    void dialogPrompterButtons();

private:
    // The tests queue answers here and read the recorded prompts back; the code under test reaches
    // the same object through prompter().
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
};

// Qt Test calls this before each test function and before each row of a data-driven one, so queued
// answers and recorded prompts do not carry over.
void TestAbort::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
}

void TestAbort::cleanup()
{
    // The scope was built on a reference to prompts and puts the previous prompter back when it
    // ends, so it must go before the object it refers to.
    delete scope;
    delete prompts;
}

void TestAbort::guardedOutcomes_data()
{
    // The number picks the case of the switch in guardedOutcomes; the list holds the error texts
    // the user should then have seen, empty for the silent abort.
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("silent abort") << 0 << QStringList();
    QTest::newRow("host error") << 1 << QStringList{"Conexão com o servidor perdida."};
    QTest::newRow("other exception") << 2 << QStringList{"Erro inesperado: falhou"};
    QTest::newRow("not an exception") << 3 << QStringList{"Erro inesperado."};
}

void TestAbort::guardedOutcomes()
{
    QFETCH(int, thrown);
    QFETCH(QStringList, errors);
    // guarded turns whatever leaves the lambda into false, an int included. Row 2 throws
    // runtime_error("falhou") and the user reads "Erro inesperado: falhou"; the int carries no
    // text, so row 3 ends at "Erro inesperado."
    const bool completed = guarded([thrown] {
        switch (thrown) {
        case 0:
            // No break is needed, because SilentAbort leaves by throwing. If it returned, control
            // would fall into case 1 and the row would see an error text it does not expect.
            SilentAbort();
        case 1:
            throw Error(QStringLiteral("Conexão com o servidor perdida."));
        case 2:
            throw std::runtime_error("falhou");
        default:
            throw 42;
        }
    });
    QVERIFY(!completed);
    QCOMPARE(prompts->errors(), errors);
    // The total is compared too, so a prompt of another kind beside the expected errors would fail
    // the row.
    QCOMPARE(prompts->prompts().size(), errors.size());
}

void TestAbort::guardedRunsToTheEnd()
{
    int runs = 0;
    QVERIFY(guarded([&runs] { ++runs; }));
    QCOMPARE(runs, 1);
    QVERIFY(prompts->prompts().isEmpty());
}

void TestAbort::mensErroShowsOnceThenAborts()
{
    bool after = false;
    // MensErro shows its text and then throws Abort. guarded must stay quiet about that Abort: a
    // second message here would tell the user the same thing twice.
    QVERIFY(!guarded([&after] {
        MensErro(QStringLiteral("Marca não cadastrada."));
        after = true;
    }));
    QVERIFY(!after);
    QCOMPARE(prompts->errors(), QStringList{"Marca não cadastrada."});
    QCOMPARE(prompts->prompts().size(), 1);
    // Outside guarded the Abort reaches the caller, which is what lets MensErro stop a whole chain
    // of calls.
    QVERIFY_THROWS_EXCEPTION(Abort, MensErro(QStringLiteral("x")));
}

void TestAbort::guardedSlotKeepsEventLoop()
{
    QPushButton button;
    int clicks = 0;
    connect(&button, &QPushButton::clicked, &button, [&clicks] {
        // guarded sits inside the slot because Qt does not support exceptions passing through its
        // signal and event code. The abort ends within the click, so the second click still
        // arrives and shows its own error.
        guarded([&clicks] {
            ++clicks;
            MensErro(QStringLiteral("Produto deve ser informado."));
        });
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(prompts->errors().size(), 2);
}

void TestAbort::errorCarriesMessage()
{
    const Error error(QStringLiteral("Exclusão não permitida."));
    QCOMPARE(error.message(), QStringLiteral("Exclusão não permitida."));
    // what() holds the text as UTF-8, so the accented letters survive only when it is read back
    // with fromUtf8.
    QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Exclusão não permitida."));
}

void TestAbort::confirmationsFromQueue()
{
    prompts->queueYes();
    prompts->queueNo();
    // Answers leave the queue in the order they were put in, so "a?" gets the yes and "b?" the no.
    QCOMPARE(prompts->pending(), 2);
    QCOMPARE(prompter().confirmation(QStringLiteral("a?")), mrYes);
    QCOMPARE(prompter().confirmation(QStringLiteral("b?")), mrNo);
    QCOMPARE(prompts->unanswered(), 0);
    // Nothing queued: the cautious answer, and the test can see it was not expected.
    QCOMPARE(prompter().confirmation(QStringLiteral("c?")), mrNo);
    QCOMPARE(prompts->unanswered(), 1);
    // QCOMPARE is a macro; the outer parentheses keep the commas of the list from being taken as
    // further arguments.
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Confirmation), (QStringList{"a?", "b?", "c?"}));
    QVERIFY(!prompts->prompts().last().answered);
}

void TestAbort::modalHandlerDrivesDialog()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Filtro"));
    auto *edit = new QLineEdit(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    bool wasVisible = false;
    // The handler plays the user: it runs while the dialog is shown, types, and presses OK. The
    // click calls accept() at once, so result() is already Accepted when the handler returns it.
    prompts->queueModal([&](QDialog *shown) {
        wasVisible = shown->isVisible();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("00012"));
        QTest::mouseClick(ok, Qt::LeftButton);
        return shown->result();
    });
    QCOMPARE(prompter().runModal(&dialog), int(QDialog::Accepted));
    QVERIFY(wasVisible);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(edit->text(), QStringLiteral("00012"));
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Modal), QStringList{"Filtro"});
    QCOMPARE(prompts->pending(), 0);
}

void TestAbort::modalHandlersNest()
{
    QDialog outer;
    QDialog inner;
    outer.setWindowTitle(QStringLiteral("Filtro"));
    inner.setWindowTitle(QStringLiteral("Lista"));
    // The outer handler takes the first queue entry, and its own runModal call takes the second.
    // The inner answer 5 is told apart from the standard codes, and the outer dialog is accepted
    // only if 5 came back.
    prompts->queueModal([&](QDialog *) {
        const int answer = prompter().runModal(&inner);
        return answer == 5 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    prompts->queueModal([](QDialog *) { return 5; });
    QCOMPARE(prompter().runModal(&outer), int(QDialog::Accepted));
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Modal), (QStringList{"Filtro", "Lista"}));
    // The inner handler never calls done(), so the 5 found here was put into the dialog by the
    // prompter from the handler's return value.
    QCOMPARE(inner.result(), 5);
}

void TestAbort::modalGivesActivationBack()
{
    QWidget window;
    window.show();
    window.activateWindow();
    // The activation checks below mean nothing until the window system has made this window the
    // active one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QDialog outer;
    QDialog inner;
    QWidget *activeInOuter = nullptr;
    QWidget *activeAfterInner = nullptr;
    prompts->queueModal([&](QDialog *) {
        activeInOuter = QApplication::activeWindow();
        prompter().runModal(&inner);
        // Back from the inner dialog, as exec() would leave it.
        activeAfterInner = QApplication::activeWindow();
        return int(QDialog::Accepted);
    });
    prompts->queueModal([](QDialog *) { return int(QDialog::Accepted); });
    prompter().runModal(&outer);
    QCOMPARE(activeInOuter, &outer);
    QCOMPARE(activeAfterInner, &outer);
    QCOMPARE(QApplication::activeWindow(), &window);
}

void TestAbort::modalWithoutHandlerIsRejected()
{
    QDialog dialog;
    // A dialog with no handler must still go through its rejection once, so that code connected to
    // the signal runs, and the call is counted as unanswered.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QCOMPARE(prompter().runModal(&dialog), int(QDialog::Rejected));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(prompts->unanswered(), 1);
}

void TestAbort::fileNames()
{
    prompts->queueFileName(QStringLiteral("/tmp/relatorio.pdf"));
    QCOMPARE(prompter().saveFileName(QStringLiteral("Salvar"), QStringLiteral("PDF (*.pdf)")),
             QStringLiteral("/tmp/relatorio.pdf"));
    // The one queued name went to the save call. The open call finds nothing, returns an empty
    // name as a cancelled file dialog does, and counts as unanswered.
    QCOMPARE(prompter().openFileName(QStringLiteral("Abrir"), QString()), QString());
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::SaveFile), QStringList{"Salvar"});
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::OpenFile), QStringList{"Abrir"});
    QCOMPARE(prompts->unanswered(), 1);
}

void TestAbort::installingPrompters()
{
    ScriptedPrompter inner;
    {
        ScopedPrompter nested(inner);
        QCOMPARE(&prompter(), &inner);
    }
    QCOMPARE(&prompter(), prompts);
    // A null pointer selects the real dialog prompter. The scripted one is installed again right
    // after, so that cleanup starts from the state init left.
    setPrompter(nullptr);
    QVERIFY(dynamic_cast<DialogPrompter *>(&prompter()));
    setPrompter(prompts);
}

void TestAbort::messageTable()
{
    TMessages messages{{QStringLiteral("CDMARCA_nc"), QStringLiteral("Marca não cadastrada.")}};
    QCOMPARE(messages.Msg(QStringLiteral("CDMARCA_nc")), QStringLiteral("Marca não cadastrada."));
    // Adding a key that exists replaces its text. Keys are case-sensitive, so the lower-case
    // spelling below is not found.
    messages.add(QStringLiteral("CDMARCA_nc"), QStringLiteral("Outra."));
    QCOMPARE(messages.Msg(QStringLiteral("CDMARCA_nc")), QStringLiteral("Outra."));
    QVERIFY(messages.contains(QStringLiteral("CDMARCA_nc")));
    QVERIFY(!messages.contains(QStringLiteral("cdmarca_nc")));
}

void TestAbort::missingMessageKey()
{
    const TMessages messages;
    // The expected warning must be announced before the call that logs it; Qt Test also fails the
    // test if it does not come. The bracketed key is shown in place of the missing text.
    QTest::ignoreMessage(QtWarningMsg, "host: message key 'Forne_Cad' is not in the table");
    QCOMPARE(messages.Msg(QStringLiteral("Forne_Cad")), QStringLiteral("[Forne_Cad]"));
}

void TestAbort::showMsg()
{
    const TMessages messages{{QStringLiteral("Excl_Child"), QStringLiteral("Excluir?")},
                             {QStringLiteral("Ok"), QStringLiteral("Feito.")}};
    prompts->queueYes();
    QCOMPARE(messages.ShowMsg(QStringLiteral("Excl_Child"), MessageKind::Confirmation), mrYes);
    // The single queued yes was used by the call above, so the same question now gets the no of an
    // empty queue.
    QCOMPARE(messages.ShowMsg(QStringLiteral("Excl_Child"), MessageKind::Confirmation), mrNo);
    // Without a kind the text is shown as information. Information and errors return mrOk without
    // taking anything from the queue.
    QCOMPARE(messages.ShowMsg(QStringLiteral("Ok")), mrOk);
    QCOMPARE(messages.ShowMsg(QStringLiteral("Ok"), MessageKind::Error), mrOk);
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Confirmation),
             (QStringList{"Excluir?", "Excluir?"}));
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Information), QStringList{"Feito."});
    QCOMPARE(prompts->errors(), QStringList{"Feito."});
}

void TestAbort::standardTexts()
{
    QCOMPARE(msgMensagensPadroes().Msg(QStringLiteral("Canc")),
             QStringLiteral("Deseja cancelar as alterações?"));
    QCOMPARE(msgMensagensPadroes().Msg(QStringLiteral("Excl")),
             QStringLiteral("Confirma exclusão?"));
}

void TestAbort::dialogPrompterButtons_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << "Sim" << mrYes;
    QTest::newRow("no") << "Não" << mrNo;
    QTest::newRow("escape") << "" << mrNo;
}

// The real prompter's question box, answered from a timer while it runs modally.
void TestAbort::dialogPrompterButtons()
{
    QFETCH(QString, click);
    QFETCH(int, answer);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Qualidade"));
    QStringList buttons;
    QString title;
    // confirmation blocks in its own event loop, so the timer has to be set first; it then fires
    // inside that loop and finds the box as the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        // The empty text of the "escape" row stands for the key press, which must give the same
        // answer as the no button.
        if (click.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == click)
                button->click();
        }
    });
    DialogPrompter real;
    QCOMPARE(real.confirmation(QStringLiteral("Confirma exclusão?")), answer);
    // The order of buttons in a message box differs between platforms, so they are sorted before
    // the comparison.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Não", "Sim"}));
    QCOMPARE(title, QStringLiteral("Qualidade"));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestAbort)
#include "tst_abort.moc"
