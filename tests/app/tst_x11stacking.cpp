// Which pop-ups go below which waiting window, from the window manager's
// stacking list.
#include "x11stacking.h"

#include <QtTest>

class TestX11Stacking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planFor_data()
    {
        using Ids = QList<quint32>;
        QTest::addColumn<Ids>("stacking"); // bottom first
        QTest::addColumn<Ids>("popups");
        QTest::addColumn<Ids>("waiting");
        QTest::addColumn<quint32>("sibling");
        QTest::addColumn<Ids>("lowered");
        QTest::newRow("new pop-up over the box") << Ids { 1, 3, 2, 4 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids { 4 };
        QTest::newRow("pop-ups already below") << Ids { 1, 3, 4, 2 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids {};
        QTest::newRow("clicked pop-up raised over the box")
            << Ids { 3, 2, 4 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids { 4 };
        QTest::newRow("box over the rename window: below both")
            << Ids { 1, 5, 2, 4, 7, 3 } << Ids { 3, 4 } << Ids { 7, 2 } << 2u << Ids { 4, 3 };
        QTest::newRow("pop-up not placed yet") << Ids { 1, 3, 2 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids {};
        QTest::newRow("waiting window not placed yet") << Ids { 1, 3 } << Ids { 3 } << Ids { 2 } << 0u << Ids {};
        QTest::newRow("no list") << Ids {} << Ids { 3 } << Ids { 2 } << 0u << Ids {};
    }
    void planFor()
    {
        QFETCH(QList<quint32>, stacking);
        QFETCH(QList<quint32>, popups);
        QFETCH(QList<quint32>, waiting);
        QFETCH(quint32, sibling);
        QFETCH(QList<quint32>, lowered);
        const X11Stacking::Plan plan = X11Stacking::planFor(stacking, popups, waiting);
        QCOMPARE(plan.sibling, sibling);
        QCOMPARE(plan.lowered, lowered);
    }
};

QTEST_GUILESS_MAIN(TestX11Stacking)
#include "tst_x11stacking.moc"
