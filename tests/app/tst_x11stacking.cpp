// Which waiting window a new pop-up goes below, from the window manager's
// stacking list.
#include "x11stacking.h"

#include <QtTest>

class TestX11Stacking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lowestOf_data()
    {
        QTest::addColumn<QList<quint32>>("stacking"); // bottom first
        QTest::addColumn<QList<quint32>>("windows");
        QTest::addColumn<quint32>("lowest");
        QTest::newRow("one waiting") << QList<quint32> { 1, 2, 3 } << QList<quint32> { 2 } << 2u;
        QTest::newRow("box over the rename window") << QList<quint32> { 1, 5, 2, 3, 7 } << QList<quint32> { 7, 2 }
                                                    << 2u;
        QTest::newRow("given bottom first") << QList<quint32> { 1, 2, 3, 7 } << QList<quint32> { 2, 7 } << 2u;
        QTest::newRow("one not listed yet") << QList<quint32> { 1, 6 } << QList<quint32> { 5, 6 } << 6u;
        QTest::newRow("none listed yet") << QList<quint32> { 1 } << QList<quint32> { 5, 6 } << 5u;
        QTest::newRow("no list") << QList<quint32>() << QList<quint32> { 5 } << 5u;
        QTest::newRow("nothing waits") << QList<quint32> { 1, 2 } << QList<quint32>() << 0u;
    }
    void lowestOf()
    {
        QFETCH(QList<quint32>, stacking);
        QFETCH(QList<quint32>, windows);
        QFETCH(quint32, lowest);
        QCOMPARE(X11Stacking::lowestOf(stacking, windows), lowest);
    }
};

QTEST_GUILESS_MAIN(TestX11Stacking)
#include "tst_x11stacking.moc"
