// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QListView>

// A list box: rows of one height (13 pixels at the design font), one
// selectable row at a time, scrolled a row at a time; Ctrl+C copies the
// current row and F1 shows its tooltip, as the mouse does (and a screen
// reader reads a tooltip that F1 brings up). Every row's place follows from its number, so the view
// keeps nothing per row and a million rows cost it no more than ten.
class LineListView final : public QListView {
public:
    static constexpr int kRowHeight = 13;

    explicit LineListView(QWidget* parent);
    // Puts the current row's text on the clipboard; nothing without one.
    void CopyCurrentRow();
    // Shows the current row's tooltip below it; nothing without one.
    void ShowCurrentToolTip();

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    int RowCount() const;
    int TopRow() const;
    // Rows that fit whole in the viewport, at least one.
    int RowsShown() const;
    // The row at a height in the viewport; may lie past the last row.
    int RowAtY(int y) const;
    // The vertical scroll bar counts the rows that can be scrolled to the top.
    void UpdateScrollRange();
    QModelIndex Row(int row) const;
    void TellAccessibility(QAccessible::Event what, const QModelIndex& index);
};
