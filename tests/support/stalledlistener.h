#ifndef STALLEDLISTENER_H
#define STALLEDLISTENER_H

#include <QObject>

class QTcpServer;
class QTcpSocket;

// A listener on 127.0.0.1 that never accepts and whose accept queue is full, so
// a further client's connection attempt stays unanswered (SYN-SENT) until the
// kernel gives up on it, minutes later.
class StalledListener : public QObject
{
    Q_OBJECT

public:
    explicit StalledListener(QObject *parent = nullptr);
    ~StalledListener() override;

    // Listens with a backlog of 0 and fills the queue; false when that failed.
    bool listen();
    quint16 port() const;

private:
    QTcpServer *server;
    QTcpSocket *filler;
};

#endif // STALLEDLISTENER_H
