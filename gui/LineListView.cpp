// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "LineListView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

// Draws, scrolls and selects rows by arithmetic on the row number, the fixed row height and the
// vertical scroll bar, whose value is the number of the top row. Painting, hit tests and selection
// turn heights into rows through RowAtY, and visualRect turns rows back into pixels. The bar's
// range depends on the row count and the viewport's height, so UpdateScrollRange has to run after
// either changes. Several overrides call QAbstractItemView directly, past QListView, whose
// versions work from a layout that is not kept here.
LineListView::LineListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int LineListView::RowCount() const {
    return model() == nullptr ? 0 : model()->rowCount(rootIndex());
}

int LineListView::TopRow() const {
    return verticalScrollBar()->value();
}

int LineListView::RowsShown() const {
    // A viewport 132 pixels high shows 10 rows, with 2 pixels left over.
    return std::max(1, viewport()->height() / kRowHeight);
}

int LineListView::RowAtY(int y) const {
    // Division rounds toward zero, so -5 / 13 would give the top row itself; every height above
    // the viewport counts as the row just before it. With top row 20, a y of 30 gives row 22 and a
    // y of -5 gives row 19.
    return TopRow() + (y < 0 ? -1 : y / kRowHeight);
}

QModelIndex LineListView::Row(int row) const {
    // Callers may pass a row out of range and get an invalid index back; indexAt relies on this
    // below the last row.
    return row >= 0 && row < RowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    // A row scrolled off the top gets a negative y: row 3 under top row 5 lies at -26.
    return {0, (index.row() - TopRow()) * kRowHeight, viewport()->width(), kRowHeight};
}

QModelIndex LineListView::indexAt(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    return Row(RowAtY(point.y()));
}

int LineListView::verticalOffset() const {
    // Qt expects this offset in pixels, though the bar counts rows.
    return TopRow() * kRowHeight;
}

void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    // Rows may have come since the last layout.
    UpdateScrollRange();
    const int row = index.row();
    const int shown = RowsShown();
    int top = TopRow();
    switch (hint) {
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            top = row - shown + 1;
            break;
        case PositionAtCenter:
            top = row - shown / 2;
            break;
        case EnsureVisible:
            // Scrolls as little as it can: with rows 5 to 14 in view, row 15 makes the top row 6,
            // and a row already in view moves nothing.
            if (row < top)
                top = row;
            else if (row >= top + shown)
                top = row - shown + 1;
            break;
    }
    // The bar clamps the value to its range, so the tops above need no check: row 2 at the bottom
    // of 10 rows asks for -7 and gets 0.
    verticalScrollBar()->setValue(top);
}

// The list needs no layout: geometry is all there is to update.
void LineListView::doItemsLayout() {
    QAbstractItemView::doItemsLayout();
}

// New rows scroll at once, before the next pass of the event loop.
void LineListView::reset() {
    QListView::reset();
    updateGeometries();
}

void LineListView::UpdateScrollRange() {
    const int shown = RowsShown();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // 100 rows with 10 shown give 0 to 90, the last value putting row 99 at the bottom. When all
    // rows fit, the range is 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - shown));
}

void LineListView::updateGeometries() {
    UpdateScrollRange();
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

// The scroll bars count rows; the viewport moves by pixels.
void LineListView::scrollContentsBy(int dx, int dy) {
    QAbstractItemView::scrollContentsBy(dx, dy * kRowHeight);
}

QModelIndex LineListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = RowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return Row(0);
    const int row = current.row();
    // A page is one row short of the rows shown, so a row stays in sight as a landmark, but at
    // least 1, or the page keys would not move in a very low list.
    const int page = std::max(1, RowsShown() - 1);
    switch (cursorAction) {
        case MoveUp:
        case MoveLeft:
        case MovePrevious:
            return Row(std::max(0, row - 1));
        case MoveDown:
        case MoveRight:
        case MoveNext:
            return Row(std::min(count - 1, row + 1));
        case MovePageUp:
            return Row(std::max(0, row - page));
        case MovePageDown:
            return Row(std::min(count - 1, row + page));
        case MoveHome:
            return Row(0);
        case MoveEnd:
            return Row(count - 1);
    }
    return current;
}

void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const int count = RowCount();
    const QRect rows = rect.normalized();
    // RowAtY may give rows before the first or past the last, so both ends are clamped. In an
    // empty list last becomes -1 and nothing is selected.
    const int first = std::max(0, RowAtY(rows.top()));
    const int last = std::min(count - 1, RowAtY(rows.bottom()));
    QItemSelection selection;
    if (first <= last)
        selection.select(Row(first), Row(last));
    // An empty selection is passed on too, since the command may also ask to clear the old one.
    selectionModel()->select(selection, command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int top = TopRow();
    // Taken as an inclusive limit below, this reaches one row past the whole ones and so covers
    // the strip under them. With top row 5 and 10 rows shown, a selection of rows 12 to 20 is cut
    // to 12 to 15: y 91, height 52.
    const int bottom = top + RowsShown();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += QRect(0, (first - top) * kRowHeight, viewport()->width(),
                            (last - first + 1) * kRowHeight);
    }
    return region;
}

void LineListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    // The palette's current group may be the inactive one; an enabled list is given the normal
    // group instead.
    if ((state & QStyle::State_Enabled) != 0)
        option.palette.setCurrentColorGroup(QPalette::Normal);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    // Only rows touching the area to repaint are drawn: with top row 20, heights 26 to 51 mean
    // rows 22 and 23.
    const int first = std::max(0, RowAtY(event->rect().top()));
    // Whole rows only: the strip below them, 2 pixels at the design size,
    // shows more of the next row's text as the scale grows (at 120 DPI the
    // tops of its letters).
    const int last =
        std::min({RowCount() - 1, RowAtY(event->rect().bottom()), TopRow() + RowsShown() - 1});
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = Row(row);
        option.rect = visualRect(index);
        // The option is reused, so each row starts from the view's own state; otherwise one row's
        // selected or focus flag would carry over to the next.
        option.state = state;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void LineListView::CopyCurrentRow() {
    if (currentIndex().isValid())
        QApplication::clipboard()->setText(currentIndex().data().toString());
}

void LineListView::ShowCurrentToolTip() {
    const QModelIndex current = currentIndex();
    // Without a current row the index is invalid and its data empty, so the check below covers
    // that case as well.
    const QString text = current.data(Qt::ToolTipRole).toString();
    if (text.isEmpty())
        return;
    // Below the row, as the mouse's tooltip sits below the pointer.
    const QRect row = visualRect(current);
    // Passing the row's rectangle makes Qt hide the tooltip once the mouse moves out of that row.
    QToolTip::showText(viewport()->mapToGlobal(row.bottomLeft()), text, viewport(), row);
}

void LineListView::keyPressEvent(QKeyEvent* event) {
    // Without a current row both keys go on to the base class, as do the arrow and page keys,
    // which come back through moveCursor.
    if (event->matches(QKeySequence::Copy) && currentIndex().isValid()) {
        CopyCurrentRow();
        return;
    }
    if (event->matches(QKeySequence::HelpContents) && currentIndex().isValid()) {
        ShowCurrentToolTip();
        return;
    }
    QListView::keyPressEvent(event);
}

void LineListView::TellAccessibility(QAccessible::Event what, const QModelIndex& index) {
    if (!QAccessible::isActive() || !index.isValid())
        return;
    QAccessibleEvent event(this, what);
    // The child number is the row number, counted from 0.
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void LineListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A focus event from a list without the focus would draw a screen reader away from the control
    // that has it.
    if (hasFocus())
        TellAccessibility(QAccessible::Focus, current);
    QAbstractItemView::currentChanged(current, previous);
}

void LineListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    // One row at most is selected at a time, so the first index stands for the change; value(0) of
    // an empty list is an invalid index, which TellAccessibility ignores.
    TellAccessibility(QAccessible::SelectionAdd, selected.indexes().value(0));
    TellAccessibility(QAccessible::SelectionRemove, deselected.indexes().value(0));
    QAbstractItemView::selectionChanged(selected, deselected);
}
