#pragma once

#include <QByteArray>

// All bytes of the crystal list file "Tampel.dat" in the current folder.
// Throws FileStreamError "Cannot open file Tampel.dat".
QByteArray ReadCrystalFile();
