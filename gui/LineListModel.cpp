// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LineListModel.h"

#include "Cp1251.h"

// Serves the lines of a store to Qt's views, decoding a row anew on each request and caching
// nothing. Reads go through lines_, bound for life to the model's own store or to another's.
// Nothing here watches the store, so a change to it must fall within the lifetime of a Reset, or
// the views go on with stale rows.
LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent), lines_(own_) {}

LineListModel::LineListModel(const tampel::LineStore& lines, RowText rowText, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rowText_(rowText) {}

LineListModel::Reset::Reset(LineListModel& model) : model_(model) {
    model_.beginResetModel();
}

LineListModel::Reset::~Reset() {
    model_.endResetModel();
}

QString LineListModel::Row(int row) const {
    const std::string_view line = lines_.Line(static_cast<std::size_t>(row));
    if (rowText_)
        return QString::fromStdString(tampel::Cp1251ToUtf8(rowText_(line)));
    return QString::fromStdString(tampel::Cp1251ToUtf8(line));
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
    // The row is checked against the present count, as an index may be older than the last change
    // of the store.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Calling an empty std::function would throw, so an unset detail gives an empty value. The
    // function gets the line as stored, not as rowText_ makes it read.
    const auto detail = [this, &index](const RowDetail& of) -> QVariant {
        if (!of)
            return {};
        return of(index.row(), lines_.Line(static_cast<std::size_t>(index.row())));
    };
    switch (role) {
        case Qt::DisplayRole:
            return Row(index.row());
        // A header's leading blanks only place it on screen.
        case Qt::AccessibleTextRole:
            return Row(index.row()).trimmed();
        case Qt::ToolTipRole:
            return detail(toolTip_);
        case Qt::AccessibleDescriptionRole:
            return detail(description_);
        default:
            return {};
    }
}
