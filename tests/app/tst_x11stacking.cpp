// Which pop-ups go below which waiting window, from the window manager's
// stacking list.
#include "x11stacking.h"

#include <QtTest>

class TestX11Stacking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the stacking list, the program's pop-ups and its waiting windows. planFor
    // takes the waiting window lowest in the list as the sibling, lists the pop-ups above it,
    // bottom first, as lowered, and lists every window under it as below.
    void planFor_data()
    {
        using Ids = QList<quint32>;
        QTest::addColumn<Ids>("stacking"); // bottom first
        QTest::addColumn<Ids>("popups");
        QTest::addColumn<Ids>("waiting");
        QTest::addColumn<quint32>("sibling");
        QTest::addColumn<Ids>("lowered");
        QTest::addColumn<Ids>("below");
        // Pop-up 4 is above box 2, so only it is lowered; windows 1 and 3 are already beneath.
        QTest::newRow("new pop-up over the box")
            << Ids { 1, 3, 2, 4 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids { 4 } << Ids { 1, 3 };
        QTest::newRow("pop-ups already below")
            << Ids { 1, 3, 4, 2 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids {} << Ids { 1, 3, 4 };
        QTest::newRow("clicked pop-up raised over the box")
            << Ids { 3, 2, 4 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids { 4 } << Ids { 3 };
        // Box 2 is lower in the list than window 7, so it is the sibling. Pop-ups 4 and 3 are
        // lowered in list order, even though 3 is above 7.
        QTest::newRow("box over the rename window: below both")
            << Ids { 1, 5, 2, 4, 7, 3 } << Ids { 3, 4 } << Ids { 7, 2 } << 2u << Ids { 4, 3 } << Ids { 1, 5 };
        // Pop-up 4 is not in the list, so it is not lowered.
        QTest::newRow("pop-up not placed yet")
            << Ids { 1, 3, 2 } << Ids { 3, 4 } << Ids { 2 } << 2u << Ids {} << Ids { 1, 3 };
        // With no waiting window in the list, the sibling is 0 and nothing is planned.
        QTest::newRow("waiting window not placed yet")
            << Ids { 1, 3 } << Ids { 3 } << Ids { 2 } << 0u << Ids {} << Ids {};
        QTest::newRow("no list") << Ids {} << Ids { 3 } << Ids { 2 } << 0u << Ids {} << Ids {};
    }
    void planFor()
    {
        QFETCH(QList<quint32>, stacking);
        QFETCH(QList<quint32>, popups);
        QFETCH(QList<quint32>, waiting);
        QFETCH(quint32, sibling);
        QFETCH(QList<quint32>, lowered);
        QFETCH(QList<quint32>, below);
        const X11Stacking::Plan plan = X11Stacking::planFor(stacking, popups, waiting);
        QCOMPARE(plan.sibling, sibling);
        QCOMPARE(plan.lowered, lowered);
        QCOMPARE(plan.below, below);
    }

    // The box 2 waits; the window 1 and the pop-ups 3 and 4
    // were below it when pop-up 5 was asked to go just below it.
    void siblingIgnored_data()
    {
        using Ids = QList<quint32>;
        QTest::addColumn<Ids>("stacking"); // bottom first, as listed afterwards
        QTest::addColumn<Ids>("lowered");
        QTest::addColumn<Ids>("below");
        QTest::addColumn<bool>("ignored");
        const Ids below { 1, 3, 4 };
        QTest::newRow("just below the sibling") << Ids { 1, 3, 4, 5, 2 } << Ids { 5 } << below << false;
        // 5 went under every window that was below the sibling: it was put at the bottom of the
        // layer, not just under 2.
        QTest::newRow("bottom of the layer") << Ids { 5, 1, 3, 4, 2 } << Ids { 5 } << below << true;
        // 5 is above window 1 but under 3 and 4, which were below the sibling, so the request
        // still counts as ignored.
        QTest::newRow("bottom of the layer, over a lower one") << Ids { 1, 5, 3, 4, 2 } << Ids { 5 } << below << true;
        QTest::newRow("not restacked yet") << Ids { 1, 3, 4, 2, 5 } << Ids { 5 } << below << false;
        QTest::newRow("nothing lowered") << Ids { 1, 3, 4, 2 } << Ids {} << below << false;
        // None of the windows that were below remain, so 5 under 2 is taken as placed just below
        // it.
        QTest::newRow("windows below closed since") << Ids { 5, 2 } << Ids { 5 } << below << false;
        QTest::newRow("clicked pop-up 4 put back just below")
            << Ids { 1, 3, 4, 2 } << Ids { 4 } << Ids { 1, 3 } << false;
        QTest::newRow("clicked pop-up 4 put at the bottom")
            << Ids { 4, 1, 3, 2 } << Ids { 4 } << Ids { 1, 3 } << true;
        QTest::newRow("pop-up 3 clicked over the sibling since") << Ids { 1, 4, 5, 2, 3 } << Ids { 5 } << below << false;
        // Without the sibling in the list, the answer is false.
        QTest::newRow("sibling closed since") << Ids { 1, 3, 4, 5 } << Ids { 5 } << below << false;
    }
    void siblingIgnored()
    {
        QFETCH(QList<quint32>, stacking);
        QFETCH(QList<quint32>, lowered);
        QFETCH(QList<quint32>, below);
        QFETCH(bool, ignored);
        // The sibling is 2 in every row.
        QCOMPARE(X11Stacking::siblingIgnored(stacking, 2, lowered, below), ignored);
    }
};

// Only lists of ids are compared, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestX11Stacking)
#include "tst_x11stacking.moc"
