#ifndef STORMBENCH_H
#define STORMBENCH_H

// An announcement storm: one list of many new service problems handed to the
// main widget at once, as when a whole server's services fail together.
namespace StormBench {

struct Figures
{
    int changes = 0;
    double maxTurnMs = 0; // longest gap between ticks of a 5 ms probe timer
    double totalMs = 0; // from the list's arrival until every pop-up exists
    double popupRssKib = 0; // resident memory added per pop-up
};

// Call before the application object exists: the offscreen platform unless
// another is set, and a temporary home so the real settings stay untouched.
void prepareEnvironment();

// Needs a QApplication; builds its own main widget with one profile.
Figures run(int changes);

} // namespace StormBench

#endif // STORMBENCH_H
