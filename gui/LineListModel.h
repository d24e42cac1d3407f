// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractListModel>

#include <functional>
#include <string_view>
#include <utility>

#include "LineStore.h"

// A list view's rows, held in a line store: the text of a row is decoded
// from Windows-1251 only when the view asks for it, so a million rows cost
// no more than their bytes.
class LineListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Changes the rows through Edit, which tells the views when it ends,
    // whether the change ran to its end or failed half-way.
    class Edit {
    public:
        explicit Edit(LineListModel& model);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        tampel::LineStore& Lines() { return model_.lines_; }

    private:
        LineListModel& model_;
    };

    // The rows as they stand, for reading.
    const tampel::LineStore& Lines() const { return lines_; }

    // The tooltip of a row, made from its index and its Windows-1251 text
    // when the view asks for it; rows have none without one.
    using ToolTip = std::function<QString(int row, std::string_view line)>;
    void SetToolTip(ToolTip toolTip) { toolTip_ = std::move(toolTip); }

    // The base's index() asks rowCount() and columnCount() first; this one
    // looks at the store only.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString Row(int row) const;

    tampel::LineStore lines_;
    ToolTip toolTip_;
};
