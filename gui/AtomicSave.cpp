#include "AtomicSave.h"

#include <QSaveFile>

#include "Failure.h"

void SaveAtomically(const QString& path, std::string_view bytes, const std::string& shownName) {
    QSaveFile file(path);
    // Unbuffered: a buffered short write (a full disk, a size limit) is not
    // reported, and the commit would put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw tampel::FileStreamError("Cannot create file " + shownName);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit()) {
        throw tampel::FileStreamError("Stream write error");
    }
}
