#pragma once

#include <QListView>

// A list box: one selectable row at a time, rows of one height, and Ctrl+C
// copies the current row.
class LineListView final : public QListView {
public:
    explicit LineListView(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
