#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;
struct ListContext;

// Sorts the whole list once by one column, ascending or descending. Enter anywhere in the
// dialog sorts, Esc closes without sorting.
class SortWizard : public QDialog
{
    Q_OBJECT
public:
    explicit SortWizard(ListContext &context, QWidget *parent = nullptr);

private:
    void sortList();

    ListContext &context_;
    QComboBox *sortField_;
    QComboBox *sortMethod_;
    QPushButton *sortButton_;
    QPushButton *cancelButton_;
};
