#pragma once

#include <QStringList>

namespace mv::watchbench {

// What following the database's changes costs with `n` products (the figures that chose
// the engine's events over checks, performance.md): a check's cost against a full read,
// the idle cost of listening and of checking, the time from another program's commit to
// the product list showing it, and what the triggers add to an import's commit per row.
// The other programs are this program started again (child()). `parts` picks some of
// check, idle, heard, list and import (none: all).
int table(int n, const QStringList& parts = {});

// One part that runs in a process of its own, by its arguments:
//   watch-commit DB PLU     commits a new price for product PLU; prints the commit's start
//                           and end (changeClockNow)
//   watch-import FOLDER     the automatic import of the folder's price list; prints its seconds
//   watch-heard DB [ROUNDS] the time from another program's commit to the watch hearing it,
//                           by events and by checks, on DB (a file or a server's host:path)
int child(const QStringList& args);

// True for the arguments child() takes.
bool isChild(const QStringList& args);

} // namespace mv::watchbench
