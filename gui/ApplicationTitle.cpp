// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ApplicationTitle.h"

QString ApplicationTitle(const QString& programPath) {
    const QString path = programPath.left(255);
    // Without a separator both searches give -1, so slash + 1 is 0 and the whole path counts as
    // the name.
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    QString name = path.mid(slash + 1);
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
}
