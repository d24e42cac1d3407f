// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractListModel>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "LineStore.h"

// A list view's rows, the lines of a line store: the text of a row is made
// and decoded from Windows-1251 only when the view asks for it, so a million
// rows cost no more than their bytes.
class LineListModel final : public QAbstractListModel {
public:
    // How a stored line reads as a row.
    using RowText = std::string (*)(std::string_view line);

    // Rows in a store of the model's own, changed through Edit.
    explicit LineListModel(QObject* parent);
    // A row for each line of `lines`, another's store that outlives the
    // model, read through rowText; the store's owner changes it inside a
    // Reset of the model.
    LineListModel(const tampel::LineStore& lines, RowText rowText, QObject* parent);

    // Tells the views, when it ends, that the rows changed, whether the
    // change ran to its end or failed half-way.
    class Reset {
    public:
        explicit Reset(LineListModel& model);
        ~Reset();
        Reset(const Reset&) = delete;
        Reset& operator=(const Reset&) = delete;

    protected:
        LineListModel& model_;
    };
    // Changes the rows of a model with a store of its own.
    class Edit : public Reset {
    public:
        using Reset::Reset;
        tampel::LineStore& Lines() { return model_.own_; }
    };

    // The stored lines as they stand, for reading.
    const tampel::LineStore& Lines() const { return lines_; }

    // A text about a row, made from its index and its stored Windows-1251
    // line when a view or assistive technology asks for it.
    using RowDetail = std::function<QString(int row, std::string_view line)>;
    // Each row's tooltip; rows have none without one.
    void SetToolTip(RowDetail toolTip) { toolTip_ = std::move(toolTip); }
    // What each row stands for, its accessible description; rows have none
    // without one. A row's accessible name is its text without the blanks
    // that lead or trail it.
    void SetDescription(RowDetail description) { description_ = std::move(description); }

    // The base's index() asks rowCount() and columnCount() first; this one
    // looks at the store only.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString Row(int row) const;

    tampel::LineStore own_;
    const tampel::LineStore& lines_;
    RowText rowText_ = nullptr;
    RowDetail toolTip_;
    RowDetail description_;
};
