#include "stalledlistener.h"

#include <QTcpServer>
#include <QTcpSocket>

StalledListener::StalledListener(QObject *parent)
    : QObject(parent)
    , server(new QTcpServer(this))
    , filler(new QTcpSocket(this))
{
}

StalledListener::~StalledListener() = default;

bool StalledListener::listen()
{
    server->setListenBacklogSize(0);
    if (!server->listen(QHostAddress::LocalHost, 0))
        return false;
    server->pauseAccepting();
    // With a backlog of 0 the kernel queues one finished handshake; once that
    // one waits, new SYNs are dropped.
    filler->connectToHost(QHostAddress::LocalHost, server->serverPort());
    return filler->waitForConnected(5000);
}

quint16 StalledListener::port() const
{
    return server->serverPort();
}
