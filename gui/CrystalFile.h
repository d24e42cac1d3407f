#pragma once

#include <QByteArray>

// The bytes of the crystal list file "Tampel.dat" in the current folder, at
// most CrystalListByteLimit + 1 of them: enough to tell a list that is too
// large. Throws FileStreamError "Cannot open file Tampel.dat" (also for a
// FIFO or a device, at once) or StreamReadError "Stream read error".
QByteArray ReadCrystalFile();
