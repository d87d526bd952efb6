/*
 * Loads a list that the server answers in parts. start waits in a nested event loop for the first
 * frame and loads it, so its errors are thrown to the caller; later frames arrive through the
 * event loop and are appended while the screen stays in use. m_firstIn separates the two phases:
 * while it is false, frames are queued for start, and afterwards they are handled on arrival.
 * Later failures have no caller to throw to, so they end in finish and a message, and waitForEnd
 * throws for code that needs the whole list.
 */
#include "data/liststream.h"

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/base/mainwindow.h"
#include "host/base/showavi.h"
#include "host/net/checkresultserv.h"
#include "wire/packetreader.h"
#include "wire/wireerror.h"

#include <QEventLoop>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace data {

namespace {

QString number(qint64 value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value);
}

} // namespace

ListStream::ListStream(QObject *parent) : QObject(parent) {}

ListStream::~ListStream()
{
    // The callbacks given to startStream hold this object, so a running stream is cancelled before
    // it goes away.
    if (loading() && m_net)
        m_net->cancelStream(m_id);
}

QString ListStream::statusText() const
{
    // A total of -1 means the server has not given one, and the "de" part is dropped. With 1200 of
    // 5000 loaded the text reads "Carregando… 1.200 de 5.000".
    const QString of = m_total >= 0 ? tr(" de %1").arg(number(m_total)) : QString();
    switch (m_state) {
    case State::Loading:
        return tr("Carregando… %1%2").arg(number(m_loaded), of);
    case State::Complete:
        return tr("Lista carregada: %1 testes").arg(number(m_loaded));
    case State::Failed:
        return tr("Lista incompleta: %1%2 testes").arg(number(m_loaded), of);
    case State::Cancelled:
        return tr("Lista interrompida: %1%2 testes").arg(number(m_loaded), of);
    case State::Idle:
        break;
    }
    return {};
}

void ListStream::showStatus()
{
    if (QMainWindow *window = host::mainWindow())
        window->statusBar()->showMessage(statusText());
}

void ListStream::cancel()
{
    // Makes the call harmless when nothing is running, so start can call it unconditionally.
    if (!loading())
        return;
    if (m_net)
        m_net->cancelStream(m_id);
    finish(State::Cancelled);
}

void ListStream::start(host::TNetConnection &net, ClientDataSet &dataSet, const QString &method,
                       const QCborArray &args)
{
    // Ends a load still running before its state is reset, or its frames would mix with those of
    // the new one.
    cancel();
    m_net = &net;
    m_dataSet = &dataSet;
    m_method = method;
    m_fields.clear();
    m_loaded = 0;
    m_total = -1;
    m_failure.clear();
    m_firstIn = false;
    m_queue.clear();
    const host::BusyGuard busy(host::AviLoading);
    // Set before startStream, so that a loss reported during that call is not overwritten with
    // Loading.
    m_state = State::Loading;
    m_id = net.startStream(
        method, args, [this](wire::Reply &&frame) { onFrame(std::move(frame)); },
        [this](const QString &reason) { onLost(reason); });

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Limits the wait for the first frame only; zero or less means no limit.
    if (net.timeout() > 0)
        timeout.start(net.timeout());
    m_waiting = &loop;
    // A frame or a loss may already have come in during startStream. Nothing would then be left to
    // quit the loop, so it is entered only when there is still something to wait for.
    if (m_queue.isEmpty() && loading())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = nullptr;

    const QString where = net.address();
    if (m_queue.isEmpty()) {
        // Read before cancel changes the state: still loading means the timer ended the wait,
        // while after a loss onLost has already set Failed.
        const bool timedOut = loading();
        const QString reason = m_failure;
        cancel();
        // cancel leaves a running load as Cancelled; for the caller it is a failure.
        m_state = State::Failed;
        if (timedOut)
            throw host::Error(tr("O servidor de aplicação em %1 não respondeu à chamada de %2 "
                                 "em %3 segundos.")
                                  .arg(where, method)
                                  .arg(net.timeout() / 1000));
        throw host::Error(tr("A conexão com o servidor de aplicação em %1 foi perdida durante a "
                             "chamada de %2: %3.")
                              .arg(where, method, reason));
    }
    loadFirst(m_queue.takeFirst());
    m_firstIn = true;
    // Frames that arrived along with the first one are handled now, in the order they came.
    while (!m_queue.isEmpty() && m_firstIn)
        handle(m_queue.takeFirst());
    if (loading())
        showStatus();
}

// The first frame: the fields and first rows, or the error of the call; a whole answer from a
// server that does not send parts is taken as it is.
void ListStream::loadFirst(wire::Reply &&frame)
{
    const QString where = m_net ? m_net->address() : QString();
    if (!frame.ok) {
        // Settles the state and tells the listeners before CheckResultServ deals with the error.
        finish(State::Failed, frame.errorMessage);
        host::CheckResultServ(
            host::CallResult::failure(m_method, where, frame.errorCode, frame.errorMessage), true,
            host::ResultPlain);
    }
    try {
        m_dataSet->loadPacket(frame.result);
        // Later parts carry rows without field names, so the list from the first part is kept for
        // appendPart. A negative part marks a whole answer, which is complete once loaded.
        if (frame.part >= 0)
            m_fields = wire::readPacketFields(frame.result);
    } catch (const wire::WireError &e) {
        cancel();
        m_state = State::Failed;
        throw host::Error(tr("O servidor de aplicação em %1 respondeu a %2 com dados que não "
                             "podem ser carregados (%3): %4")
                              .arg(where, m_method, m_dataSet->objectName(), e.message()));
    }
    m_loaded = m_dataSet->recordCount();
    if (frame.total >= 0)
        m_total = frame.total;
    if (frame.part < 0)
        finish(State::Complete);
}

void ListStream::onFrame(wire::Reply &&frame)
{
    if (!m_firstIn) {
        // Only stored here: the loading is left to start, where an exception can reach its caller.
        m_queue.append(std::move(frame));
        if (m_waiting)
            m_waiting->quit();
        return;
    }
    handle(std::move(frame));
}

void ListStream::handle(wire::Reply &&frame)
{
    if (!frame.ok) {
        const QString text = host::serverErrorText(host::CallResult::failure(
            m_method, m_net ? m_net->address() : QString(), frame.errorCode, frame.errorMessage));
        finish(State::Failed, text);
        // Shown from the event loop once this handler has returned. With this object as context,
        // the message is dropped if the object is destroyed first.
        QTimer::singleShot(0, this, [text] { host::showError(text); });
        return;
    }
    // The closing frame ends the list and its content is not read as rows.
    if (frame.complete) {
        finish(State::Complete);
        return;
    }
    appendPart(frame);
}

void ListStream::appendPart(const wire::Reply &frame)
{
    if (!m_dataSet) {
        cancel();
        return;
    }
    const int before = m_dataSet->recordCount();
    try {
        m_dataSet->appendPart(frame.result, m_fields);
    } catch (const wire::WireError &e) {
        const QString text = tr("O servidor de aplicação respondeu a %1 com dados que não podem "
                                "ser carregados: %2")
                                 .arg(m_method, e.message());
        // Called before finish, which resets m_id; cancel would end the load as Cancelled instead
        // of Failed.
        if (m_net)
            m_net->cancelStream(m_id);
        finish(State::Failed, text);
        QTimer::singleShot(0, this, [text] { host::showError(text); });
        return;
    }
    // Counts what the part really added: 500 rows before and 700 after add 200.
    m_loaded += m_dataSet->recordCount() - before;
    if (frame.total >= 0)
        m_total = frame.total;
    showStatus();
    emit progress();
}

void ListStream::onLost(const QString &reason)
{
    m_failure = reason;
    // start is still waiting: it finds the queue empty and throws with this reason, so no message
    // is shown here.
    if (!m_firstIn) {
        m_state = State::Failed;
        if (m_waiting)
            m_waiting->quit();
        return;
    }
    const QString text = tr("A conexão com o servidor de aplicação foi perdida durante a chamada "
                            "de %1: %2. A lista está incompleta.")
                             .arg(m_method, reason);
    finish(State::Failed, text);
    QTimer::singleShot(0, this, [text] { host::showError(text); });
}

void ListStream::finish(State state, const QString &failure)
{
    // State, id and reason are set before the signals, so their receivers see the final values. An
    // empty failure keeps the earlier reason. The loop of waitForEnd, if one is running, is woken
    // last.
    m_state = state;
    m_id = -1;
    if (!failure.isEmpty())
        m_failure = failure;
    m_firstIn = true;
    showStatus();
    emit progress();
    emit finished(state == State::Complete);
    if (m_waiting)
        m_waiting->quit();
}

void ListStream::waitForEnd()
{
    if (loading()) {
        const host::BusyGuard busy(host::AviLoading);
        QEventLoop loop;
        m_waiting = &loop;
        // Has no time limit: the loop ends when finish runs, whether by completion, error, loss or
        // cancel.
        if (loading())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_waiting = nullptr;
    }
    // The reason ends in exactly one full stop, added only when it lacks one. A complete list, or
    // one never started, returns without an error.
    if (m_state == State::Failed)
        throw host::Error(tr("A lista de testes não chegou inteira: %1 Confirme o filtro de novo.")
                              .arg(m_failure.endsWith(u'.') ? m_failure : m_failure + u'.'));
    if (m_state == State::Cancelled)
        throw host::Error(tr("A carga da lista de testes foi interrompida. Confirme o filtro de "
                             "novo."));
}

} // namespace data
