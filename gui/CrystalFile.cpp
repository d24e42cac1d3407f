#include "CrystalFile.h"

#include <QFile>
#include <string>

#include "CrystalList.h"
#include "Failure.h"

QByteArray ReadCrystalFile() {
    QFile file(QString::fromUtf8(tampel::CrystalFileName));
    if (!file.open(QIODevice::ReadOnly)) {
        throw tampel::FileStreamError("Cannot open file " + std::string(tampel::CrystalFileName));
    }
    return file.readAll();
}
