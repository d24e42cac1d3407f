// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LineListModel.h"

#include "Cp1251.h"

LineListModel::Edit::Edit(LineListModel& model) : model_(model) {
    model_.beginResetModel();
}

LineListModel::Edit::~Edit() {
    model_.endResetModel();
}

QString LineListModel::Row(int row) const {
    return QString::fromStdString(tampel::Cp1251ToUtf8(lines_.Line(static_cast<std::size_t>(row))));
}

QModelIndex LineListModel::index(int row, int column, const QModelIndex& parent) const {
    const bool inside = row >= 0 && static_cast<std::size_t>(row) < lines_.Count() && column == 0 &&
                        !parent.isValid();
    return inside ? createIndex(row, column) : QModelIndex();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.Count());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Row(index.row());
    if (role == Qt::ToolTipRole && toolTip_)
        return toolTip_(index.row(), lines_.Line(static_cast<std::size_t>(index.row())));
    return {};
}
