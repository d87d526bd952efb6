#pragma once

#include <QObject>

class QSocketNotifier;

namespace server {

// SIGTERM and SIGINT as a Qt signal in the main thread: the handler only writes a byte into a
// socket pair, which the event loop watches.
class ShutdownSignal : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignal(QObject *parent = nullptr);
    ~ShutdownSignal() override;

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace server
