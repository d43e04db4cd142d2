#pragma once

#include <QtGlobal>

// The access check in front of a command that removes a whole plant: every
// protected group of the plant must be opened, each distinct password asked
// once (the master code in force is accepted at each question), in the
// order of the plant's groups. True when the plant has no protected group or
// every question was answered rightly; Cancel or a wrong number stops at once.
bool CheckPlantPasswords(qint32 IDImpianto);
