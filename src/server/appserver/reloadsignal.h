#pragma once

#include <QObject>

class QSocketNotifier;

namespace server {

// SIGHUP as a Qt signal in the main thread, the service manager's way of asking for a reload: the
// handler only writes a byte into a socket pair, which the event loop watches.
class ReloadSignal : public QObject
{
    Q_OBJECT

public:
    explicit ReloadSignal(QObject *parent = nullptr);
    ~ReloadSignal() override;

signals:
    void received();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace server
