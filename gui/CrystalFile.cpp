// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CrystalFile.h"

#include <string>

#include "CrystalList.h"
#include "ListText.h"

QByteArray ReadCrystalFile() {
    const std::string bytes =
        tampel::ReadListFile(tampel::CrystalFileName, tampel::CrystalListByteLimit + 1);
    // Passing the size keeps any NUL bytes in the data; the array copies them, since the string
    // ends with this call.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
