#pragma once

#include <QtGlobal>

// The access check in front of every plant-window command that changes,
// removes, copies, exports or prints a group or its plant. The group's
// password is read from the archive at each check, so a password just changed
// in the group editor applies at once. True when the command may go on:
// the group has no password (0), or the number typed is the group's password
// or the master code in force. A wrong number is told with string 247; Cancel
// is silent. Neither number is ever traced.
//
// A group without its main-parameter row raises the loader's ProgramError,
// which the command's handler reports.
bool CheckGroupPassword(qint32 IDGruppo);

// The same check for a command on a whole plant (export, removal): the
// password of every protected group of plant IDImpianto is asked, each
// distinct one once, in the order of the plant's groups. The master code in
// force, typed at any of the questions, opens the whole plant. A wrong
// number is told with string 247 and ends the check; Cancel is silent.
bool CheckPlantPassword(qint32 IDImpianto);
